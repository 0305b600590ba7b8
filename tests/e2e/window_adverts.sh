#!/usr/bin/env bash
# The advert screen in a real window on a virtual display: the astronaut walks onto the wood chest
# beside planet 1's start and taps its button; the advert screen comes up, and a tap on its close
# button 1.5 s into the countdown pays nothing; the second advert is watched to the end of its
# countdown and pays the chest once. Play stands still while an advert shows (the run's game time
# falls behind its real time by the adverts' length), and the banner strip is up at the end.
# Usage: window_adverts.sh OUTPOST_EXE DATA_DIR (KEEP=1 keeps the run's folder for a look)
set -u
outpost=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  if [[ -n ${KEEP:-} ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/bootstrap installs it)"
# Larger than the game's 540 x 960 window. While recording, the window keeps that size and steps at
# the fixed 1/60 s, so that the walk of the script ends on the chest whatever the machine's speed.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "the virtual display did not start: $(cat "$work/xvfb.txt")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

# The walk and the first tap of the headless wood chest check (its first five events), then the advert's close button
# (centred 155 px above the bottom), then the chest's button again.
sed -n "/^[0-9]/p" "$here/../app/wood_chest.txt" | head -n 5 >"$work/input.txt"
cat >>"$work/input.txt" <<'INPUT'
12.00 tap 270 155
13.50 tap 237 575
INPUT
seconds=24
timeout 300 "$outpost" --seconds "$seconds" --data-dir "$work/user" --content "$data" --input "$work/input.txt" \
  --dump-scene "$work/scene.json" --record "$work/record.txt" >"$work/out.txt" 2>&1
status=$?
[[ $status == 0 ]] || fail "the windowed run ended with status $status: $(tail -5 "$work/out.txt")"
log="$work/user/outpost.log"

[[ $(grep -c "\[Ads\] Showing rewarded video RVChestWood" "$log") == 2 ]] || fail "the chest's advert screen did not come up twice"
grep -qF "UI: click on 'AdManager/Screen/Close'" "$log" || fail "the tap did not reach the advert's close button"
grep -qF "[Ads] RVChestWood closed early" "$log" || fail "the first advert was not closed early"
grep -qF "[Ads] RVChestWood watched to the end" "$log" || fail "the second advert was not watched to the end"
grep -qF "(scripted)" "$log" && fail "a window's adverts were answered by script, not by the advert screen"
wood=$(python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"]; print(v.get("Wood", {}).get("int", 0))' "$work/user/Save/Level.es3")
[[ $wood == 100 ]] || fail "the chest paid $wood wood, not 100 once"

# Play stood still for the 5 s countdown watched out and the 1.5 s of the closed one.
played=$(sed -n 's/^outpost: .* frames, \([0-9.]*\) s of game time.*/\1/p' "$work/out.txt")
python3 -c "import sys; p=float('$played'); sys.exit(not ($seconds - 8 <= p <= $seconds - 5.5))" \
  || fail "the run played ${played:-?} s of its $seconds s: play did not pause for the adverts"

python3 - "$work/scene.json" <<'PY' || fail "the banner strip is not up, or the advert screen is still showing"
import json, sys
scene = json.load(open(sys.argv[1]))
def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    return None
manager = find(scene["objects"], "AdManager")
assert manager, "no AdManager"
banner = find(manager.get("children", []), "Banner")
assert banner and banner["active"], "the banner is hidden"
screen = find(manager.get("children", []), "Screen")
fader = [c for c in screen["components"] if c["type"] == "Fader"][0]
assert fader.get("m_Alpha", 1) == 0, "the advert screen still shows"
PY
echo "window_adverts: OK"
