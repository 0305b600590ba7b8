#!/usr/bin/env bash
# The game's executable, run headless: a bounded run exits cleanly, writes its log in the data
# folder and dumps the scene on request; bad flags print the usage and fail.
set -u
outpost=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --headless --frames 300 --seed 7 --data-dir "$data/user" >"$data/out.txt" 2>&1 || fail "a 300-frame run exited $?: $(cat "$data/out.txt")"
[[ -s "$data/user/outpost.log" ]] || fail "no log file in the data folder"

"$outpost" --headless --seconds 2 --data-dir "$data/user" --dump-scene "$data/dump.json" >/dev/null 2>&1 || fail "--seconds run failed"
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert isinstance(d.get('objects'), list) and d['objects'], d" "$data/dump.json" \
  || fail "--dump-scene did not write the object tree"

for bad in "--no-such-flag" "--frames -3" "--frames 3 --seconds 2" "--content /no/such/folder"; do
  # shellcheck disable=SC2086
  "$outpost" --headless $bad --data-dir "$data/user" >"$data/bad.txt" 2>&1
  status=$?
  [[ $status -ne 0 ]] || fail "'$bad' was accepted"
  grep -qi "usage" "$data/bad.txt" || fail "'$bad' printed no usage: $(cat "$data/bad.txt")"
done

"$outpost" --headless --frames 1 --scene NoSuchScene --data-dir "$data/user" >"$data/noscene.txt" 2>&1 && fail "an unknown scene was accepted"
grep -q "NoSuchScene" "$data/noscene.txt" || fail "the unknown scene is not named: $(cat "$data/noscene.txt")"
echo "run_headless: OK"
