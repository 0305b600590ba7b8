#!/usr/bin/env bash
# The astronaut walks where the finger drags the virtual joystick: a headless run of the game scene
# on planet 1 with a scripted drag to the right, then one upwards. On the way lies a savable wood
# unit; he picks it up, it flies to him, the carried wood counts it, and the level save remembers
# both the amount and that the unit is gone. A second run on the same save walks the same way and
# finds nothing more to pick up.
# Usage: astronaut_walk.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
user="$work/user"

# Drawable pixels, origin bottom left, on the 540 x 960 headless screen. The start transition ends
# at about 3.6 s of game time; the drags come after it and after the camera move that shows the
# second run's mission (the wood mission, once the first run has walked off the move mission). The
# first drag passes the unit lying 2.5 units to the right of the start spot.
cat >"$work/drag.txt" <<'EOF'
9.0 down 270 300
9.1 move 320 300
9.2 move 400 300
9.9 up 400 300
10.5 down 200 300
10.6 move 200 350
10.7 move 200 430
11.2 up 200 430
EOF

run() {  # run NAME: a bounded headless run from the game scene, dumping the scene at its end
  "$outpost" --headless --scene Game --seconds 13 --data-dir "$user" --input "$work/drag.txt" \
    --dump-scene "$work/$1.json" >"$work/$1.txt" 2>&1 || fail "the $1 run exited $?: $(cat "$work/$1.txt")"
  grep -qF "[FSMManager] START_TRANSITION -> GAME" "$work/$1.txt" || fail "the $1 run never reached GAME: $(cat "$work/$1.txt")"
}

# Reads the dump and the level save; prints "player_x player_z unit_moved unit_hidden wood collected".
inspect() {
  python3 - "$work/$1.json" "$user/Save/Level.es3" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
def find(nodes, path):
    head, *rest = path
    for n in nodes:
        if n.get("name") == head:
            return n if not rest else find(n.get("children", []), rest)
    return None
player = find(dump["objects"], ["Player"])
unit = find(dump["objects"], ["Planet_Aurora", "Wood_Start"])
assert player and unit, "the player or the unit is missing from the dump"
x, _, z = player["position"]
ux, uy, uz = unit["position"]
moved = abs(ux - 2.5) + abs(uy) + abs(uz) > 0.1
model = find(unit.get("children", []), ["Model"])
hidden = model is not None and model.get("active") is False
values = json.load(open(sys.argv[2]))["values"]
def value(key):
    v = values.get(key)
    return next(iter(v.values())) if v else None
print(f"{x:.2f} {z:.2f} {int(moved)} {int(hidden)} {value('Wood')} {value('CurrencyCollected_Planet_Aurora_Wood_Start')}")
PY
}

run first
read -r x z moved hidden wood collected < <(inspect first) || fail "the first run's dump or save cannot be read"
# Right for 0.7 s at full tilt and 5 units per second, then up for 0.6 s.
python3 -c "import sys; sys.exit(not (2.5 < $x < 4.5 and 1.5 < $z < 3.5))" \
  || fail "the player did not walk right then up: he ended at x=$x z=$z"
[[ $moved == 1 ]] || fail "the wood unit never left its place: it did not fly to the player"
[[ $hidden == 1 ]] || fail "the wood unit is still shown after the pick-up"
[[ $wood == 1 ]] || fail "the level save holds Wood=$wood, not the one unit picked up"
[[ $collected == 1 ]] || fail "the level save does not remember the unit as collected ($collected)"

# The same walk on the same save: the unit stays gone and nothing more is counted.
run second
read -r x z moved hidden wood collected < <(inspect second) || fail "the second run's dump or save cannot be read"
[[ $hidden == 1 ]] || fail "the collected unit came back in the second run"
[[ $wood == 1 ]] || fail "the second run changed the carried wood to $wood"
python3 -c "import sys; sys.exit(not (2.5 < $x < 4.5 and 1.5 < $z < 3.5))" \
  || fail "the second run's walk ended elsewhere: x=$x z=$z"
echo "astronaut_walk: OK"
