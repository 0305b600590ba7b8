#!/usr/bin/env bash
# The game's executable, run headless: a bounded run exits cleanly, writes its log in the data
# folder and dumps the scene on request; bad flags are a one-line usage error with status 2.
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

# A bad flag is one line of usage error pointing to --help, and status 2; numbers are finite and
# within their range (a NaN or a huge count used to run for ever).
for bad in "--no-such-flag" "--frames -3" "--frames 3 --seconds 2" "--content /no/such/folder" \
           "--seconds nan" "--seconds 1e30" "--seconds -1" "--clock-offset inf"; do
  # shellcheck disable=SC2086
  timeout 60 "$outpost" --headless $bad --data-dir "$data/user" >"$data/bad.txt" 2>&1
  status=$?
  [[ $status -eq 2 ]] || fail "'$bad' exited $status, not 2 (a usage error)"
  grep -qi "usage" "$data/bad.txt" || fail "'$bad' printed no usage: $(cat "$data/bad.txt")"
  grep -qF -- "--help" "$data/bad.txt" || fail "'$bad' does not point to --help: $(cat "$data/bad.txt")"
  [[ $(wc -l <"$data/bad.txt") -eq 1 ]] || fail "'$bad' printed more than one line: $(cat "$data/bad.txt")"
done

"$outpost" --headless --frames 1 --scene NoSuchScene --data-dir "$data/user" >"$data/noscene.txt" 2>&1 && fail "an unknown scene was accepted"
grep -q "NoSuchScene" "$data/noscene.txt" || fail "the unknown scene is not named: $(cat "$data/noscene.txt")"
echo "run_headless: OK"
