#!/usr/bin/env bash
# The data checker checks planet 1's structures: on a copy of the shipped data where the far-north
# teleporter names itself (so the centre one is not named back) and the pond bridge waits for a
# level its bubble does not have, it names each problem with the file, the object and the field.
# Usage: check_structures.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/data"
planet="$work/data/templates/planets/planet_aurora.json"
python3 - "$planet" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
for c in level["children"]:
    if c.get("name") == "Teleporter_NorthFar":
        c["components"][0]["m_TeleporterTarget"] = "."
    if c.get("name") == "PondBridge":
        c["components"][0]["m_BubbleStepIndex"] = 5
json.dump(level, open(path, "w"), indent=1)
PY
output=$("$check_exe" "$work/data" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "outpost-check exited with $status, expected 1"
grep -q "planet_aurora.json: .*Teleporter_NorthFar: Revivable_Teleporter.m_TeleporterTarget names the teleporter itself" <<<"$output" ||
  fail "the teleporter naming itself"
grep -q "planet_aurora.json: .*Teleporter_Center: Revivable_Teleporter.m_TeleporterTarget is .*Teleporter_NorthFar, which does not name this one back" <<<"$output" ||
  fail "the pair that is not mutual"
grep -q "planet_aurora.json: .*PondBridge: Revivable_NewBridge.m_BubbleStepIndex is 5 but .*CenterBubble has levels 0 to 2" <<<"$output" ||
  fail "the new bridge's level out of range"
"$check_exe" "$data_dir" >/dev/null 2>&1 || fail "the shipped data does not pass"
echo "PASS"
