#!/usr/bin/env bash
# One seed, one run: two autoplay runs from new saves write the same report byte for byte and end
# in the same scene. The first one records its pointer events (--record); played back with --input
# and no agent, the script reaches exactly the same scene dump, so a recorded session is a test.
# 45 s of game time reach the first payment.
# Usage: autoplay_replay.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
seconds=45

run() {  # run NAME ARGS...: a bounded headless run from a new save, dumping the scene at its end
  local name=$1
  shift
  "$outpost" --headless --seconds $seconds --seed 7 --data-dir "$work/$name" --dump-scene "$work/$name.json" "$@" \
    >"$work/$name.txt" 2>&1 || fail "the $name run exited $?: $(tail -20 "$work/$name.txt")"
}

run first --autoplay --report "$work/first.jsonl" --record "$work/session.txt"
run second --autoplay --report "$work/second.jsonl"
grep -qF '"name":"first payment"' "$work/first.jsonl" || fail "the agent paid nothing in $seconds s: $(cat "$work/first.jsonl")"
cmp -s "$work/first.jsonl" "$work/second.jsonl" || fail "the same seed wrote two reports: $(diff "$work/first.jsonl" "$work/second.jsonl" | head)"
cmp -s "$work/first.json" "$work/second.json" || fail "the same seed ended in two different scenes"

events=$(grep -vc '^#' "$work/session.txt")
(( events > 10 )) || fail "the recording holds $events events"
grep -q ' down ' "$work/session.txt" && grep -q ' move ' "$work/session.txt" && grep -q ' up ' "$work/session.txt" \
  || fail "the recording lacks presses, drags or lifts"
run replay --input "$work/session.txt"
grep -qF "[Autoplay]" "$work/replay.txt" && fail "the replay ran the agent"
cmp -s "$work/first.json" "$work/replay.json" || fail "the replayed script ended in another scene than the recorded run"
echo "autoplay_replay: OK"
