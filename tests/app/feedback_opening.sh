#!/usr/bin/env bash
# What a player hears and feels in planet 1's opening, from the heard-and-felt log of a headless
# run of the shipped input script: the first planet's music, footsteps, the axe's blows, a pop per
# unit picked up and paid, the bubble growing, light vibrations never closer than their interval.
# Analytics has the gameplay start, the bubble's checkpoint and the wood collected; the return
# reminders are on the notification channel and the next run replaces them. With the remote
# effects switch off, only the music is heard.
# Usage: feedback_opening.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
user="$work/user"

"$outpost" --headless --seconds 45 --data-dir "$user" --input "$root/tests/e2e/planet1_opening.txt" \
  --feedback-log "$work/felt.jsonl" >"$work/out.txt" 2>&1 || fail "the opening run exited $?: $(tail -5 "$work/out.txt")"
cp "$user/notifications.json" "$work/first_reminders.json" || fail "no reminders were scheduled"

python3 - "$work/felt.jsonl" "$user/analytics.jsonl" "$user/notifications.json" <<'PY' || exit 1
import json, sys
felt = [json.loads(l) for l in open(sys.argv[1])]
sounds = [e["sound"] for e in felt if "sound" in e]
def need(cond, what):
    if not cond:
        print("FAIL:", what); sys.exit(1)
for key in ("MainLoop_1", "Walk", "HitWood", "BubbleInflate"):
    need(key in sounds, f"no '{key}' was heard: {sorted(set(sounds))}")
need(sounds.count("Pop") >= 30, f"{sounds.count('Pop')} pops for 15 units picked up and 15 paid")
light = [e["time"] for e in felt if e.get("vibration") == "light"]
need(len(light) >= 30, f"only {len(light)} light vibrations")
gaps = [b - a for a, b in zip(light, light[1:])]
need(min(gaps) >= 0.1 - 0.002, f"two light vibrations {min(gaps):.3f} s apart")
events = [json.loads(l) for l in open(sys.argv[2])]
need(any(e["event"] == "GameplayStarted" for e in events), "no GameplayStarted")
need(any(e.get("name", "").startswith("Checkpoint:Level_1:CenterBubble") for e in events), "no bubble checkpoint")
need(any(e["event"] == "ResourceEvent" and e["itemType"] == "Collect" and e["itemId"] == "Wood" for e in events),
     "no wood Collect event")
pending = json.load(open(sys.argv[3]))["pending"]
need(len(pending) == 3 and all(n["channel"] == "Android_channel" for n in pending), f"reminders: {pending}")
PY

"$outpost" --headless --seconds 12 --data-dir "$user" --remote B_SFX_IMPLEMENTATION=false \
  --input "$root/tests/e2e/planet1_opening.txt" --feedback-log "$work/quiet.jsonl" >"$work/quiet.txt" 2>&1 \
  || fail "the quiet run exited $?"
python3 - "$work/quiet.jsonl" "$user/notifications.json" "$work/first_reminders.json" <<'PY' || exit 1
import json, sys
sounds = {json.loads(l).get("sound") for l in open(sys.argv[1])} - {None}
if sounds != {"MainLoop_1"}:
    print("FAIL: with effects off the run heard", sorted(sounds)); sys.exit(1)
now, before = json.load(open(sys.argv[2]))["pending"], json.load(open(sys.argv[3]))["pending"]
if len(now) != 3 or {n["id"] for n in now} & {n["id"] for n in before}:
    print("FAIL: the second run did not replace the reminders:", now); sys.exit(1)
PY
echo "ok"
