#!/usr/bin/env bash
# With the bubble countdowns switched on, a paid level waits for its countdown and is claimed with
# the button over the bubble: the agent waits by it without counting the wait as stuck, presses the
# button through the interface, closes the rating request that pops up in front ("Not now"), and
# grows the centre's levels and the east close bubble, then pays bridges and grows a bubble beyond
# one, within 900 s of game time. The zoom mission starts
# once the claimed level has grown and holds the astronaut under the goal filter: the agent presses
# the zoom button the filter leaves open and plays on. With the bigger bag bought at the desk every
# mission of the list ends, the asteroid's too; the machines of the centre island then keep it busy to
# the bound (status 0, no stuck period).
# Usage: autoplay_countdowns.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --headless --autoplay --seconds 900 --seed 1 --data-dir "$work/user" --report "$work/report.jsonl" \
  --remote B_OFFLINE_TIMER_BUBBLES_P1=true >"$work/out.txt" 2>&1
status=$?
[[ $status == 0 ]] || fail "expected the run to reach its bound, got $status: $(tail -20 "$work/out.txt")"
for button in Planet_Aurora/CenterBubble/BubbleSpotTimer/Container/Button Planet_Aurora/EastCloseBubble/BubbleSpotTimer/Container/Button \
  UI/GoalFilterView/Hole/Button; do
  grep -qF "UI: click on '$button'" "$work/out.txt" || fail "the agent never pressed $button"
done
grep -qF "UI: click on 'UI/RatePopUpView/Panel/NotNow'" "$work/out.txt" || fail "the rating request was not closed"
grep -qF "UI: click on 'UI/SettingsView" "$work/out.txt" && fail "the agent played with the settings"
python3 - "$work/report.jsonl" <<'PY' || exit 1
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
levels = {(e["structure"], e["level"]) for e in events if e["event"] == "milestone" and e["name"] == "bubble level"}
want = {("CenterBubble", 2), ("CenterBubble", 3), ("EastCloseBubble", 1)}
if not want <= levels:
    print("FAIL: bubble levels", sorted(levels), "expected at least", sorted(want)); sys.exit(1)
bridges = {e["structure"] for e in events if e["event"] == "milestone" and e["name"] == "structure repaired"
           and e["structure"].endswith("Bridge")}
beyond = {"NorthClosebubble", "WestCloseBubble", "EastFarBubble"} & {spot for spot, level in levels}
if not bridges or not beyond:
    print("FAIL: bridges paid", sorted(bridges), "and bubbles grown beyond them", sorted(beyond)); sys.exit(1)
last = max(e["t"] for e in events if e["event"] == "milestone")
first_stuck = min((e["t"] for e in events if e["event"] == "stuck"), default=1e9)
if first_stuck < last:
    print("FAIL: a wait for a countdown was taken for being stuck"); sys.exit(1)
ended = [e["mission"] for e in events if e["event"] == "milestone" and e["name"] == "mission ended"]
# With the bag bought at the desk there is room for the asteroid's wood: the list ends in order up
# to the east asteroid.
want = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M04_SellWood", "M05_GoToDesk", "M06_UpgradeBag",
        "M07_ZoomOut", "M08_PickNugget", "M09_GrowCenter1", "M14_UnlockWoodExtractor", "M15_TakeFromExtractor",
        "M26_RepairHubHouse", "M27_AssignWorker", "M29_TakeFromHub", "M17_CatchFish", "M17b_OpenEastClose",
        "M23_AsteroidWood"]
if ended[:len(want)] != want:
    print("FAIL: missions ended", ended, "expected", want); sys.exit(1)
stuck = [e["why"] for e in events if e["event"] == "stuck"]
if stuck:
    print("FAIL: stuck while the machines had work:", stuck); sys.exit(1)
PY
echo "autoplay_countdowns: OK"
