#!/usr/bin/env bash
# A finger plays planet 1's tutorial from a new save (tests/e2e/planet1_tutorial.txt, recorded from
# an autoplay run): every tutorial step is saved as reached, the tutorial is marked done, and the
# mission panel already shows the first mission after it. With the remote switch B_NEW_TUTO_V31
# off the planet starts on the classic list's first step instead.
# Usage: tutorial_input.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --headless --scene Game --seconds 62 --input "$here/planet1_tutorial.txt" --content "$2" \
  --data-dir "$work/user" --dump-scene "$work/scene.json" >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -20 "$work/out.txt")"
"$outpost" --headless --scene Game --seconds 10 --remote B_NEW_TUTO_V31=false --content "$2" \
  --data-dir "$work/classic" --dump-scene "$work/classic.json" >"$work/classic.txt" 2>&1 || fail "the classic run exited $?"
python3 - "$work/user/Save" "$work/scene.json" "$work/classic.json" <<'PY' || exit 1
import json, sys
save, scene, classic = sys.argv[1:4]
def fail(why):
    print("FAIL:", why); sys.exit(1)
level = json.load(open(save + "/Level.es3"))["values"]
tutorial = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M04_SellWood", "M05_GoToDesk", "M06_UpgradeBag", "M07_ZoomOut"]
missing = [s for s in tutorial if "Goal_" + s not in level]
if missing: fail(f"tutorial steps not saved as reached: {missing}")
player = json.load(open(save + "/Player.es3"))["values"]
if not player.get("TutoDone", {}).get("bool"): fail("TutoDone is not set in the player file")
def panel_text(path):
    def walk(node):
        if isinstance(node, dict):
            if node.get("name") == "GoalView":
                yield node
            for v in node.values():
                yield from walk(v)
        elif isinstance(node, list):
            for v in node:
                yield from walk(v)
    views = list(walk(json.load(open(path))))
    if not views: fail(f"no mission panel in {path}")
    return json.dumps(views[0])
if "Pick up the gold nugget 0/1" not in panel_text(scene): fail("the panel does not show the nugget mission's text")
if "Collect 0/15" not in panel_text(classic): fail("the classic list does not start on its first step, the wood")
PY
echo "tutorial_input: OK"
