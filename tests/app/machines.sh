#!/usr/bin/env bash
# Planet 1's machines from a save in which they are unlocked: the wood extractor's stock widget
# counts up at its period to its capacity and the stock is saved; the game closed for a while is
# credited by the offline rule and saved at once, the clock moved ahead of the save credits
# nothing; the hourly gold mine whose filling started five hours back is claimable at once.
# Usage: machines.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
user="$work/user"
mkdir -p "$user/Save"

# Writes the two saves (the format before checksums, still read) with the extractor's stock and the
# last date the game was closed, `$2` seconds before now.
write_saves() {  # write_saves STOCK SECONDS_AGO
  python3 - "$user/Save" "$1" "$2" <<'PY'
import datetime, json, sys
folder, stock, ago = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
now = datetime.datetime.now(datetime.timezone.utc)
iso = lambda d: d.strftime("%Y-%m-%dT%H:%M:%S.%fZ")
level = {"BubbleSpot_CenterBubble": {"int": 2}, "LevelFileLevel": {"int": 1},
         "Extractor_Unlocked_Extractor_Wood": {"int": 1}, "Extractor_CurrencyQuantity_Extractor_Wood": {"int": stock},
         "HourlyExtractor_Unlocked_HourlyMine_Gold": {"int": 1},
         "HourlyExtractor_Time_HourlyMine_Gold": {"datetime": iso(now - datetime.timedelta(hours=5))}}
player = {"GameplayStarted": {"bool": True}, "TutoDone": {"bool": True}, "LevelName": {"string": "Planet_Aurora"},
          "LastDateTime": {"string": iso(now - datetime.timedelta(seconds=ago))}}
for name, values in (("Level.es3", level), ("Player.es3", player)):
    json.dump({"format": "oxygen-outpost-save", "version": 1, "values": values}, open(folder + "/" + name, "w"))
PY
}
stock() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"]["Extractor_CurrencyQuantity_Extractor_Wood"]["int"])' \
    "$user/Save/Level.es3"
}
run() {  # run SECONDS [DUMP]
  local extra=()
  [ $# -gt 1 ] && extra=(--dump-scene "$2")
  "$outpost" --headless --seconds "$1" --data-dir "$user" "${extra[@]}" >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -3 "$work/out.txt")"
}

# Played: one unit every 6 s up to the 5 places.
write_saves 0 0
run 45 "$work/scene.json"
[ "$(stock)" = 5 ] || fail "after 45 s the saved stock is $(stock), expected 5"
python3 - "$work/scene.json" <<'PY' || fail "the widgets do not show the machines' state"
import json, sys
scene = json.load(open(sys.argv[1]))
def find(node, name):
    if node.get("name") == name: return node
    for child in node.get("children", []):
        hit = find(child, name)
        if hit: return hit
def text(node):
    return next((c.get("m_Text") for c in node.get("components", []) if c.get("type") == "Label"), None)
roots = scene["objects"] if isinstance(scene, dict) else scene
extractor = next(filter(None, (find(r, "Extractor_Wood") for r in roots)))
amount = find(extractor, "Amount")
assert text(amount) == "5/5", f"the stock widget reads {text(amount)!r}"
mine = next(filter(None, (find(r, "HourlyMine_Gold") for r in roots)))
assert find(mine, "Claim").get("active", True), "the hourly mine's claim is not shown"
PY
echo "ok: the extractor filled to 5/5 and the mine is claimable"

# Closed for 10 minutes: 600 s / 50 / 6 s = 2 units, credited and saved before anything else.
write_saves 0 600
run 8
[ "$(stock)" = 2 ] || fail "after 10 minutes away the stock is $(stock), expected 2"
# Closed for 2 hours: 24 units, up to the 5 places.
write_saves 1 7200
run 8
[ "$(stock)" = 5 ] || fail "after 2 hours away the stock is $(stock), expected 5"
# The clock 2 hours behind the save: nothing is credited, nothing is taken away.
write_saves 3 -7200
run 8
[ "$(stock)" = 3 ] || fail "with the clock behind the save the stock is $(stock), expected 3"
echo "ok: the offline credit"
echo "PASS"
