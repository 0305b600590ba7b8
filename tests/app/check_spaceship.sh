#!/usr/bin/env bash
# The data checker makes sure every planet can be left and mapped: on a copy of the shipped data
# where planet 1's spaceship has no steps, planet 2 has no spaceship, planet 3 has no look on the
# map and a ship step that asks for nothing, planet 3's ship leaves out a permanent bonus that is no
# record, and planet 1's in-game map has no extent and a zone without a bubble, it names each problem
# with its file.
# Usage: check_spaceship.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/data"
python3 - "$work/data" <<'PY'
import json, sys
root = sys.argv[1]
aurora = root + "/templates/planets/planet_aurora.json"
level = json.load(open(aurora))
for c in level["children"]:
    if c.get("name") == "SpaceShip_Level_1":
        c["components"] = [{"type": "Revivable_NewSpaceship", "m_Steps": []}]
    if c.get("name") == "MiniMap":
        c["components"][0]["m_Size"] = 0
        c["children"][1]["components"][0]["m_AssociatedBubble"] = []
json.dump(level, open(aurora, "w"), indent=1)
frost_level = root + "/templates/planets/planet_frost.json"
level = json.load(open(frost_level))
for c in level["children"]:
    if c.get("name") == "SpaceShip_Level_3":
        for need in c["children"]:
            if need["name"] == "Need_1":
                need["components"][0]["m_Needs"] = []
        c["components"] = [{"type": "Revivable_NewSpaceship", "m_Steps": [
            {"m_NeedCurrency": "./Need_%d" % i, "m_AliveTransfosContainer": "./Step_%d/Alive" % i,
             "m_DeadTransfosContainer": "./Step_%d/Dead" % i, "m_ExcludedPermaBonuses": ["NoSuchBonus"] if i == 2 else []}
            for i in range(3)]}]
json.dump(level, open(frost_level, "w"), indent=1)
dune = root + "/templates/planets/planet_dune.json"
level = json.load(open(dune))
# The ship goes, with the missions that lead to it.
level["children"] = [c for c in level["children"] if c.get("name") not in ("SpaceShip_Level_2", "Missions")]
for c in level["components"]:
    if c["type"] == "Level":
        c.pop("m_SpaceshipTr", None)
        c.pop("m_GoalSteps", None)
json.dump(level, open(dune, "w"), indent=1)
frost = root + "/records/Levels/Level_03_Frost.json"
record = json.load(open(frost))
record["m_MetaPlanetTemplate"] = None
json.dump(record, open(frost, "w"), indent=1)
PY
output=$("$check_exe" "$work/data" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "outpost-check exited with $status, expected 1"
grep -q "planet_aurora.json: .*SpaceShip_Level_1: Revivable_NewSpaceship.m_Steps is empty" <<<"$output" || fail "the ship without steps"
grep -q "planet_dune.json: .*the planet has no spaceship" <<<"$output" || fail "the planet without a ship"
grep -q "Level_03_Frost.json: /m_MetaPlanetTemplate: the planet has no look on the map" <<<"$output" || fail "the planet without a map look"
grep -q "planet_frost.json: .*SpaceShip_Level_3/Need_1: step 1's need asks for nothing" <<<"$output" || fail "the step that asks for nothing"
grep -q "planet_frost.json: .*SpaceShip_Level_3: Revivable_NewSpaceship.m_Steps/2/m_ExcludedPermaBonuses/0 names 'NoSuchBonus', which is no permanent bonus record" <<<"$output" || fail "the unknown excluded bonus"
grep -q "planet_aurora.json: .*MiniMap: MiniMap.m_Size must be above 0" <<<"$output" || fail "the map without an extent"
grep -q "planet_aurora.json: .*Zone_North: MiniMap_Zone.m_AssociatedBubble is empty" <<<"$output" || fail "the zone without a bubble"
echo "PASS"
