#!/usr/bin/env bash
# Planet 1's structures in whole-game runs from the fixture saves under tests/fixtures: paying
# EastBridge with the carried wood lifts its blocker and the astronaut walks on to the east far
# island (without the wood he stops at the channel); stopping on the repaired centre teleporter puts
# him on the far north pad (with that pad still in the fog he stays where he stopped).
# Usage: bridge_teleporter.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
data=$3
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

run() {  # run NAME FIXTURE SECONDS [PYTHON EDIT OF THE LEVEL VALUES]
  local name=$1 fixture=$2 seconds=$3 edit=${4:-}
  mkdir -p "$work/$name"
  cp -r "$fixtures/$fixture/Save" "$work/$name/"
  if [[ -n $edit ]]; then
    python3 - "$work/$name/Save/Level.es3" "$edit" <<'PY'
import json, sys
path, edit = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
values = doc["values"]
exec(edit)
json.dump(doc, open(path, "w"))
PY
  fi
  "$outpost" --headless --scene Game --seconds "$seconds" --content "$data" --data-dir "$work/$name" \
    --input "$fixtures/$fixture/input.txt" --dump-scene "$work/$name.json" >"$work/$name.log" 2>&1 ||
    fail "the $name run failed: $(tail -5 "$work/$name.log")"
}
# facts NAME: the player's position, EastBridge's blocker, the north pad, the saved repair.
facts() {
  python3 - "$work/$1.json" "$work/$1/Save/Level.es3" <<'PY'
import json, sys
scene, level = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))["values"]
def walk(o, path=""):
    path += "/" + o.get("name", "")
    yield path, o
    for c in o.get("children", []):
        yield from walk(c, path)
found = {}
for root in scene["objects"]:
    for path, o in walk(root):
        found[path] = o
player = found["/Player"]["position"]
blocker = found["/Planet_Aurora/EastBridge/Blocker"]["components"][0]
pad = found["/Planet_Aurora/Teleporter_NorthFar"]["position"]
print(player[0], player[2], "enabled" if blocker.get("enabled", True) else "disabled",
      pad[0], pad[2], level.get("Repairable_EastBridge", {}).get("int", 0))
PY
}

run bridge east_bridge 20
read -r x z blocker _ _ repaired <<<"$(facts bridge)"
[[ $repaired == 1 ]] || fail "Save/Level.es3 does not hold Repairable_EastBridge = 1"
[[ $blocker == disabled ]] || fail "EastBridge's blocker is still enabled"
python3 -c "import sys; sys.exit(0 if float('$x') > 21 else 1)" || fail "the astronaut stopped at x=$x, not beyond the bridge (21)"

run nowood east_bridge 20 'values["Wood"] = {"int": 0}'
read -r x z blocker _ _ repaired <<<"$(facts nowood)"
[[ $repaired == 0 && $blocker == enabled ]] || fail "without wood the bridge was repaired"
python3 -c "import sys; sys.exit(0 if float('$x') < 17 else 1)" || fail "without the bridge the astronaut crossed to x=$x"

run teleport teleporter 15
read -r x z _ px pz _ <<<"$(facts teleport)"
python3 -c "import sys; sys.exit(0 if abs($x - $px) < 0.3 and abs($z - $pz) < 0.3 else 1)" ||
  fail "the astronaut is at ($x, $z), not on Teleporter_NorthFar ($px, $pz)"

run foggy teleporter 15 'del values["BubbleSpot_NorthFarBubble"]'
read -r x z _ px pz _ <<<"$(facts foggy)"
python3 -c "import sys; sys.exit(0 if abs($z - 11.6) < 1.5 else 1)" || fail "with the far pad in the fog the astronaut went to ($x, $z)"
echo "bridge_teleporter: OK"
