#!/usr/bin/env bash
# The data checker checks each planet's level as a whole: on a copy of the shipped data where
# planet 1 has two bubble spots of one name, a need for a kind the planet does not offer and two
# placed units sharing a save key, it names each problem with the file and the object.
# Usage: check_level.sh OUTPOST_EXE CHECK_EXE DATA_DIR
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
kids = level["children"]
names = [c.get("name") for c in kids]
kids[names.index("SouthCloseBubble")]["name"] = "WestCloseBubble"
# The in-game map's zones name both spots by path, which the repeated name would make ambiguous (an
# error of its own, found before the level is built): they leave both out here.
for c in kids:
    if c.get("name") == "MiniMap":
        for zone in c["children"]:
            for comp in zone["components"]:
                comp["m_AssociatedBubble"] = [b for b in comp["m_AssociatedBubble"]
                                              if not b.endswith(("SouthCloseBubble", "WestCloseBubble"))]
# The missions that name either spot are led to the centre one for the same reason.
for c in kids:
    if c.get("name") == "Missions":
        for step in c["children"]:
            for comp in step["components"]:
                for key, value in comp.items():
                    if value in ("SouthCloseBubble", "WestCloseBubble"):
                        comp[key] = "CenterBubble"
for c in kids:
    if c.get("name") == "CenterBubble":
        for need in c["children"]:
            if need.get("name") == "Need_1":
                need["components"][0]["m_Needs"][0]["m_Data"] = "Diamond"
kids.append({"name": "Wood_Start", "template": "currency_wood_placed", "position": [3, 0, 1]})
json.dump(level, open(path, "w"), indent=1)
PY
output=$("$check_exe" "$work/data" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "outpost-check exited with $status, expected 1"
grep -q "planet_aurora.json: .*WestCloseBubble: bubble spot name 'WestCloseBubble' is used twice" <<<"$output" || fail "the repeated spot name"
grep -q "planet_aurora.json: .*CenterBubble/Need_1: level 1's need is Diamond, which the planet does not offer" <<<"$output" || fail "the unpayable need"
grep -q "planet_aurora.json: .*Wood_Start: another placed unit under 'Planet_Aurora' is also named 'Wood_Start'" <<<"$output" || fail "the shared unit key"
echo "PASS"
