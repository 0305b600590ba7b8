#!/usr/bin/env bash
# Pushing the joystick straight into a tree takes the astronaut round it and on: a headless run of
# planet 1 with a scripted drag to the left held for two seconds. "Tree_C_01" stands four units to
# the left of the start spot, dead ahead; its trunk keeps the walker about half a unit from its
# centre.
# Usage: astronaut_slide.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Drawable pixels, origin bottom left, on the 540 x 960 headless screen; the start transition ends
# at about 3.6 s of game time.
cat >"$work/push.txt" <<'SCRIPT'
6.0 down 300 300
6.1 move 250 300
6.2 move 170 300
8.0 up 170 300
SCRIPT

"$outpost" --headless --scene Game --seconds 8.5 --data-dir "$work/user" --input "$work/push.txt" \
  --dump-scene "$work/dump.json" >"$work/run.txt" 2>&1 || fail "the run exited $?: $(tail -5 "$work/run.txt")"
grep -qF "[FSMManager] START_TRANSITION -> GAME" "$work/run.txt" || fail "the run never reached GAME"

read -r x z tree_x tree_z < <(python3 - "$work/dump.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
def find(nodes, path):
    head, *rest = path
    for n in nodes:
        if n.get("name") == head:
            return n if not rest else find(n.get("children", []), rest)
    return None
player = find(dump["objects"], ["Player"])
tree = find(dump["objects"], ["Planet_Aurora", "Resources", "Tree_C_01"])
assert player and tree, "the player or the tree is missing from the dump"
print(player["position"][0], player["position"][2], tree["position"][0], tree["position"][2])
PY
) || fail "the dump cannot be read"
# Stopped dead he would stand at x = -3.55, against the trunk; past it he is a unit beyond it.
python3 -c "import sys; sys.exit(not ($x < $tree_x - 1))" \
  || fail "the astronaut did not get past the tree at x=$tree_x: he ended at x=$x z=$z"
python3 -c "import sys; sys.exit(not (abs($z - $tree_z) < 3))" || fail "he went far out of the way: z=$z"
echo "astronaut_slide: OK"
