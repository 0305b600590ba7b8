#!/usr/bin/env bash
# The data checker on planet 1's missions: a list entry that is no mission, a mission name used
# twice, a reference to the wrong kind of object, a text with a placeholder the kind never fills, a
# step listed twice, a kill list longer than its amount and a begin condition no earlier step meets
# are each named with the file and the place.
# Usage: check_missions.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies of the data: broken references (and a name that makes a path ambiguous) stop the level from
# being built, so the checks of the built level run on a copy whose references are sound.
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
for copy in refs level names; do
  cp -r "$3" "$work/$copy"
  python3 - "$work/$copy/templates/planets/planet_aurora.json" "$copy" <<'PY'
import json, sys
path, copy = sys.argv[1], sys.argv[2]
planet = json.load(open(path))
level = next(c for c in planet["components"] if c["type"] == "Level")
missions = next(c for c in planet["children"] if c["name"] == "Missions")["children"]
steps = {m["name"]: m for m in missions}
if copy == "refs":
    entry = len(level["m_GoalSteps"])
    level["m_GoalSteps"].append("Resources/Tree_C_01")
    open(path + ".entry", "w").write(str(entry))
    steps["M03_GrowCenter"]["components"][0]["m_BubbleSpot"] = "Resources/Tree_C_02"
elif copy == "names":
    for key in ("m_GoalSteps", "m_SmallBubbleTuto"):
        level[key].remove("Missions/M17_CatchFish")
    steps["M17_CatchFish"]["name"] = "M02_CollectWood"
else:
    steps["M08_PickNugget"]["components"][0]["m_Wording"] = "Pick %v of %v %v"
    level["m_GoalSteps"].append("Missions/M02_CollectWood")
    steps["M34_DefeatCamp"]["components"][0]["m_Amount"] = 2
    condition = next(c for c in steps["M23_AsteroidWood"]["components"] if c["type"] == "GoalCondition_Revived")
    condition["m_Revivable"] = "SouthFarBubble"
json.dump(planet, open(path, "w"), indent=1)
PY
done
output=$("$check_exe" "$work/refs" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "outpost-check exited with $status on the broken references, expected 1"
entry=$(cat "$work/refs/templates/planets/planet_aurora.json.entry")
grep -q "planet_aurora.json: /components/1/m_GoalSteps/$entry: .*Tree_C_01.*has no GoalStep" <<<"$output" || fail "the list entry that is no mission"
grep -q "planet_aurora.json: .*/m_BubbleSpot: .*Tree_C_02.*has no BubbleSpot" <<<"$output" || fail "the reference of the wrong kind"
output=$("$check_exe" "$work/names" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "outpost-check exited with $status on the repeated name, expected 1"
# Two missions of one name: the paths that name it are ambiguous, and the checker says so where
# the lists use it.
grep -q "planet_aurora.json: /components/1/m_GoalSteps/0: object path 'Missions/M02_CollectWood' is ambiguous: .* 2 children named 'M02_CollectWood'" <<<"$output" || fail "the repeated name"
output=$("$check_exe" "$work/level" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "outpost-check exited with $status on the level, expected 1"
grep -q "planet_aurora.json: .*M08_PickNugget: the text holds 3 \"%v\" but this kind fills in 2" <<<"$output" || fail "the unfilled placeholder"
grep -q "planet_aurora.json: Planet_Aurora: Level.m_GoalSteps\[[0-9]*\] lists M02_CollectWood again" <<<"$output" || fail "the step listed twice"
grep -q "planet_aurora.json: .*M34_DefeatCamp: m_Amount is 2 but m_Enemies lists 3 enemies" <<<"$output" || fail "the kill list"
grep -q "planet_aurora.json: .*M23_AsteroidWood: m_BeginConditions/0 waits for SouthFarBubble, which no step before Level.m_SmallBubbleTuto" <<<"$output" || fail "the begin condition no step meets"
echo "PASS"
