#!/usr/bin/env bash
# The data checker checks planet 1's machines: on a copy of the shipped data where the extractor
# record lost its capacity at one level, the hourly mine's look has fewer materials than levels, its
# widget's text has no "%v", and a second extractor keeps its state under the first one's name, it
# names each problem with the file and the path.
# Usage: check_machines.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/data"
python3 - "$work/data" <<'PY'
import json, sys
root = sys.argv[1]
record_path = root + "/records/LevelUpgrades/Extractor.json"
record = json.load(open(record_path))
record["m_Steps"][2]["m_Values"] = [v for v in record["m_Steps"][2]["m_Values"] if v["m_Upgrade"] != "MACHINE_SPOTS"]
json.dump(record, open(record_path, "w"), indent=1)
mine_path = root + "/templates/machines/machine_hourly.json"
mine = json.load(open(mine_path))
look = next(c for c in mine["children"] if c["name"] == "Look")
look["components"][0]["m_RepairedMaterials"] = ["mat_machine_level_0"]
json.dump(mine, open(mine_path, "w"), indent=1)
ui_path = root + "/templates/machines/machine_hourly_ui.json"
ui = json.load(open(ui_path))
ui["components"][2]["m_DisableTextFormat"] = "+ gold"
json.dump(ui, open(ui_path, "w"), indent=1)
planet_path = root + "/templates/planets/planet_aurora.json"
level = json.load(open(planet_path))
level["children"].append({"name": "Extra", "children": [
    {"name": "Extractor_Wood", "template": "machine_extractor", "position": [-7.8, 0, 5.4]}]})
json.dump(level, open(planet_path, "w"), indent=1)
PY
output=$("$check_exe" "$work/data" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "outpost-check exited with $status, expected 1"
grep -q "Extractor.json: /m_Steps/2/m_Values: no MACHINE_SPOTS value" <<<"$output" || fail "the step without a capacity"
grep -q "planet_aurora.json: .*HourlyMine_Gold/Look: m_RepairedMaterials has 1 materials for the 3 levels of HourlyExtractor" <<<"$output" || fail "the look short of materials"
grep -q "planet_aurora.json: .*HourlyMine_Gold: the hourly widget's m_DisableTextFormat \"+ gold\" has no \"%v\"" <<<"$output" || fail "the text without %v"
grep -q "planet_aurora.json: .*Extra/Extractor_Wood: another machine keeps its state under \"Extractor_Extractor_Wood\"" <<<"$output" || fail "the two machines of one name"
echo "PASS"
