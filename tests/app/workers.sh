#!/usr/bin/env bash
# Planet 1's east worker from a save in which the east bubble has grown and his house is repaired
# (the saves are written below; nothing else of the planet is played): he was rescued by the saved
# bubble, so he starts at home, and within 40 s he has cut wood and laid it in his house's zone,
# which the dump shows and the level save counts. The game closed for 1000 s credits two units at
# the next start, the clock moved behind the save credits nothing.
# Usage: workers.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
user="$work/user"
mkdir -p "$user/Save"
key=WorkerHouse_CurrencyQuantity_WorkerHouse_East_Zone

# The two saves (the format before checksums, still read): the zone holding `$1` units, the game
# last closed `$2` seconds before now.
write_saves() {  # write_saves UNITS SECONDS_AGO
  python3 - "$user/Save" "$1" "$2" "$key" <<'PY'
import datetime, json, sys
folder, units, ago, key = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
now = datetime.datetime.now(datetime.timezone.utc)
iso = lambda d: d.strftime("%Y-%m-%dT%H:%M:%S.%fZ")
level = {"BubbleSpot_CenterBubble": {"int": 1}, "BubbleSpot_EastCloseBubble": {"int": 1}, "LevelFileLevel": {"int": 1},
         "Repairable_WorkerHouse_East": {"int": 1}, key: {"int": units}}
player = {"GameplayStarted": {"bool": True}, "TutoDone": {"bool": True}, "LevelName": {"string": "Planet_Aurora"},
          "LastDateTime": {"string": iso(now - datetime.timedelta(seconds=ago))}}
for name, values in (("Level.es3", level), ("Player.es3", player)):
    json.dump({"format": "oxygen-outpost-save", "version": 1, "values": values}, open(folder + "/" + name, "w"))
PY
}
units() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"][sys.argv[2]]["int"])' "$user/Save/Level.es3" "$key"
}
run() {  # run SECONDS [DUMP]
  local extra=()
  [ $# -gt 1 ] && extra=(--dump-scene "$2")
  "$outpost" --headless --seconds "$1" --data-dir "$user" "${extra[@]}" >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -3 "$work/out.txt")"
}

write_saves 0 0
run 40 "$work/scene.json"
[ "$(units)" -ge 2 ] || fail "after 40 s the house zone's saved count is $(units), expected at least 2"
python3 - "$work/scene.json" <<'PY' || fail "the dump does not show the worker rescued and his wood in the zone"
import json, sys
scene = json.load(open(sys.argv[1]))
def find(node, name):
    if node.get("name") == name: return node
    for child in node.get("children", []):
        hit = find(child, name)
        if hit: return hit
roots = scene["objects"] if isinstance(scene, dict) else scene
worker = next(filter(None, (find(r, "Worker_East") for r in roots)))
wreck = find(worker, "Wreck")
assert wreck and wreck.get("active") is False, "the stranded worker's wreck is still shown"
assert worker["position"] != [16.0, 0.0, 1.0], "he never left the spot where he was stranded"
zone = find(next(filter(None, (find(r, "WorkerHouse_East") for r in roots))), "Zone")
units = [c for c in zone.get("children", []) if any(k["type"] == "Currency" for k in c.get("components", []))]
assert len(units) >= 2, f"the zone holds {len(units)} units"
PY
echo "ok: the rescued worker filled his zone with $(units) units"

# Closed for 1000 s: two units, credited at the start (the few seconds of play bring none of his own yet).
write_saves 1 1000
run 8
[ "$(units)" = 3 ] || fail "after 1000 s away the zone holds $(units), expected 3"
# The clock two hours behind the save: nothing credited, nothing taken away.
write_saves 1 -7200
run 8
[ "$(units)" = 1 ] || fail "with the clock behind the save the zone holds $(units), expected 1"
echo "ok: the offline credit"
echo "PASS"
