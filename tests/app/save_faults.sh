#!/usr/bin/env bash
# Saves under faults, through the whole game: a play time that is not a number, a planet number at
# the top of the int range, a directory where the backup goes. The game starts, logs what it
# rejected, plays on and writes its saves.
# Usage: save_faults.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
seconds=30

# A save of the format before checksums (still read) with the given values.
write_player() {  # write_player USER VALUES-JSON
  mkdir -p "$1/Save"
  printf '{"format":"oxygen-outpost-save","version":1,"values":%s}\n' "$2" >"$1/Save/Player.es3"
}
save_value() {  # save_value FILE KEY
  python3 - "$1" "$2" <<'PY'
import json, sys
v = json.load(open(sys.argv[1]))["values"].get(sys.argv[2])
print("" if v is None else next(iter(v.values())))
PY
}
run() {  # run USER LOG
  "$outpost" --headless --seconds "$seconds" --data-dir "$1" >"$2" 2>&1 || fail "the run exited $?: $(cat "$2")"
  grep -qF "[FSMManager] START_TRANSITION -> GAME" "$2" || fail "the run never reached GAME: $(cat "$2")"
}

# Play time "nan": logged, counted from 0.
user="$work/nan"
write_player "$user" '{"GameplayStarted":{"bool":true},"GameplayDuration":{"float":"nan"}}'
run "$user" "$work/nan.txt"
grep -qF '"GameplayDuration" in Save/Player.es3 holds nan' "$work/nan.txt" || fail "the bad play time was not logged: $(cat "$work/nan.txt")"
duration=$(save_value "$user/Save/Player.es3" GameplayDuration)
python3 -c "import math,sys; d=float(sys.argv[1]); sys.exit(0 if math.isfinite(d) and 0 < d <= $seconds else 1)" "$duration" ||
  fail "the play time after the run is $duration, not counted up from 0"
echo "ok: play time nan"

# Planet 2147483647: clamped and logged; the game starts (a loop over every planet would not end).
user="$work/level"
write_player "$user" '{"GameplayStarted":{"bool":true},"Level":{"int":2147483647}}'
run "$user" "$work/level.txt"
grep -qF '"Level" in Save/Player.es3 holds 2147483647' "$work/level.txt" || fail "the planet number was not logged: $(cat "$work/level.txt")"
echo "ok: planet 2147483647"

# A directory at the backup's name: kept aside, and the save is written all the same.
user="$work/dir"
write_player "$user" '{"GameplayStarted":{"bool":true},"GameplayDuration":{"float":100}}'
mkdir -p "$user/Save/Player.es3.bak/inside"
run "$user" "$work/dir.txt"
duration=$(save_value "$user/Save/Player.es3" GameplayDuration)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 100 else 1)" "$duration" || fail "Player.es3 was not written: play time $duration"
ls -d "$user"/Save/Player.es3.bak.unreadable-* >/dev/null 2>&1 || fail "the directory was not kept aside: $(ls "$user/Save")"
grep -q '"checksum"' "$user/Save/Player.es3" || fail "the new save has no checksum"
echo "ok: directory at the backup"
