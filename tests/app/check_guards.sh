#!/usr/bin/env bash
# The data checker checks planet 1's guards: on a copy of the shipped data where the guard template
# lost its life bar, a spot has no volume of its own, a camp guard has no bullet and the camp no gate
# to remove, it names each problem with the file and the object.
# Usage: check_guards.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/data"
python3 - "$work/data" <<'PY'
import json, sys
root = sys.argv[1]
guard_path = root + "/templates/combat/guard.json"
guard = json.load(open(guard_path))
guard["components"][0]["m_LifeBar"] = None
json.dump(guard, open(guard_path, "w"), indent=1)
planet_path = root + "/templates/planets/planet_aurora.json"
level = json.load(open(planet_path))
group = next(c for c in level["children"] if c.get("name") == "Variant_MetalEnemies")
group["children"].append({"name": "EnemySpot_Bare", "position": [25, 0, 3],
                          "components": [{"type": "EnemySpot", "m_EnemyTemplate": "guard"}]})
camp = next(c for c in group["children"] if c.get("name") == "SouthCamp")
camp["components"][0]["m_BlockerTr"] = None
camp_guard = next(c for c in camp["children"] if c.get("name") == "Camp_Enemy_2")
camp_guard["components"] = [{"type": "Enemy", "m_BulletTemplate": None}]
json.dump(level, open(planet_path, "w"), indent=1)
PY
output=$("$check_exe" "$work/data" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$output"; exit 1; }
[ "$status" -eq 1 ] || fail "outpost-check exited with $status, expected 1"
grep -q "planet_aurora.json: .*EnemySpot_EF_1: the guard template 'guard' (.*guard.json) has no life bar (m_LifeBar)" <<<"$output" || fail "the guard without a life bar"
grep -q "planet_aurora.json: .*EnemySpot_Bare: the enemy spot has no trigger volume of its own" <<<"$output" || fail "the spot without a volume"
grep -q "planet_aurora.json: .*SouthCamp/Camp_Enemy_2: the camp guard has no bullet (m_BulletTemplate)" <<<"$output" || fail "the camp guard without a bullet"
grep -q "planet_aurora.json: .*SouthCamp: the group of guards has no blocker to remove (m_BlockerTr)" <<<"$output" || fail "the camp without a gate"
echo "PASS"
