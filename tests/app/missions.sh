#!/usr/bin/env bash
# Planet 1's mission track in whole runs: a new save starts at "Mission 1" and reports it; walking
# with the joystick finishes it, saves it and moves the panel to the wood mission; a save with three
# missions reached resumes at "Mission 7"; the classic list runs when the tutorial switch is off,
# and a tap on the panel replays the camera move and is remembered.
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The panel's mission number and text in a scene dump.
panel() {
  python3 - "$1" <<'PY'
import json, sys
def find(nodes, path):
    for n in nodes:
        if n["name"] == path[0]:
            return n if len(path) == 1 else find(n.get("children", []), path[1:])
def text(path):
    node = find(json.load(open(sys.argv[1]))["objects"], path)
    return next(c["m_Text"] for c in node["components"] if c["type"] == "Label")
print(text(["UI", "GoalView", "Panel", "Number", "Text"]) + " | " + text(["UI", "GoalView", "Panel", "Text"]))
PY
}
saved() { grep -A1 "\"$2\"" "$1" | grep -q '"bool": true'; }

# Play starts about 8 s in (loading, then the opening camera move). Walk up for two seconds.
cat >"$work/walk.txt" <<'SCRIPT'
9.00 down 270 300
9.10 move 270 360
9.20 move 270 420
11.30 move 270 420
11.40 up 270 420
SCRIPT
"$outpost" --headless --seconds 13 --data-dir "$work/a" --input "$work/walk.txt" --dump-scene "$work/a.json" >"$work/a.txt" 2>&1 \
  || fail "walk run exited $?: $(tail -5 "$work/a.txt")"
shown=$(panel "$work/a.json")
[[ $shown == "Mission 2 | Collect 0/15 "* ]] || fail "after walking the panel shows '$shown'"
saved "$work/a/Save/Level.es3" Goal_M01_LearnToMove || fail "the move mission is not saved: $(cat "$work/a/Save/Level.es3")"
# The mission events only (the tracker sends others too, such as "GameplayStarted").
events=$(python3 -c 'import json,sys; print(" ".join(e["event"] + str(e.get("levelId", "")) for e in map(json.loads, open(sys.argv[1])) if e["event"].startswith("Level")))' "$work/a/analytics.jsonl")
[[ $events == "LevelStarted1 LevelCompleted LevelStarted2" ]] || fail "analytics: $events"

# A save where the first six missions are reached.
mkdir -p "$work/b/Save"
cat >"$work/b/Save/Level.es3" <<'SAVE'
{"format": "oxygen-outpost-save", "version": 1, "values": {"LevelFileLevel": {"int": 1},
 "Goal_M01_LearnToMove": {"bool": true}, "Goal_M02_CollectWood": {"bool": true}, "Goal_M03_GrowCenter": {"bool": true},
 "Goal_M04_SellWood": {"bool": true}, "Goal_M05_GoToDesk": {"bool": true}, "Goal_M06_UpgradeBag": {"bool": true}}}
SAVE
"$outpost" --headless --seconds 9 --data-dir "$work/b" --dump-scene "$work/b.json" >"$work/b.txt" 2>&1 || fail "resume run exited $?"
shown=$(panel "$work/b.json")
[[ $shown == "Mission 7 | Zoom out"* ]] || fail "the resumed save shows '$shown'"

# The zoom mission covers the screen but the zoom button: a tap on it there ends the mission.
echo "10.0 tap 386 902" >"$work/zoom.txt"
"$outpost" --headless --seconds 12 --data-dir "$work/b" --input "$work/zoom.txt" --dump-scene "$work/b2.json" >"$work/b2.txt" 2>&1 \
  || fail "zoom run exited $?"
grep -q "UI: click on 'UI/GoalFilterView/Hole/Button'" "$work/b2.txt" || fail "the tap missed the filter's hole: $(grep 'UI: click' "$work/b2.txt")"
shown=$(panel "$work/b2.json")
[[ $shown == "Mission 8 | Pick up the gold nugget 0/1 "* ]] || fail "after zooming out the panel shows '$shown'"

# The classic list starts with the wood mission and pans to the trees; a tap once the move is over
# replays it.
cat >"$work/tap.txt" <<'SCRIPT'
15.00 tap 270 800
SCRIPT
"$outpost" --headless --seconds 16 --remote B_NEW_TUTO_V31=false --data-dir "$work/c" --input "$work/tap.txt" \
  --dump-scene "$work/c.json" >"$work/c.txt" 2>&1 || fail "classic run exited $?"
shown=$(panel "$work/c.json")
[[ $shown == "Mission 1 | Collect 0/15 "* ]] || fail "the classic list shows '$shown'"
grep -q "UI: click on 'UI/GoalView/Panel'" "$work/c.txt" || fail "the tap missed the panel: $(grep 'UI: click' "$work/c.txt")"
saved "$work/c/Save/Player.es3" UsedPanCam || fail "the replay is not remembered"
grep -q '"Goal:UsedPanCam"' "$work/c/analytics.jsonl" || fail "the replay is not reported"
echo "missions: OK"
