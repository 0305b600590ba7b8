#!/usr/bin/env bash
# --clock-offset moves the device clock for the whole run, either way: the date the save store
# writes at the quit ("LastDateTime") is the machine's date moved by the offset.
# Usage: clock_offset.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for offset in 0 -31557600 259200.5; do
  user="$work/user$offset"
  before=$(date -u +%s.%N)
  "$outpost" --headless --scene Game --frames 3 --clock-offset "$offset" --data-dir "$user" >"$work/out.txt" 2>&1 \
    || fail "--clock-offset $offset: the run exited $?: $(tail -3 "$work/out.txt")"
  after=$(date -u +%s.%N)
  python3 - "$user/Save/Player.es3" "$offset" "$before" "$after" <<'PY' || fail "--clock-offset $offset: the stored date is wrong"
import datetime, json, sys
values = json.load(open(sys.argv[1]))["values"]
text = values["LastDateTime"]["string"]
stored = datetime.datetime.strptime(text[:26].rstrip("Z"), "%Y-%m-%dT%H:%M:%S.%f").replace(tzinfo=datetime.timezone.utc).timestamp()
offset, before, after = (float(v) for v in sys.argv[2:5])
if not (before + offset - 1 <= stored <= after + offset + 1):
    sys.exit(f"LastDateTime {text} is not between {before + offset} and {after + offset}")
PY
done
echo "clock_offset: OK"
