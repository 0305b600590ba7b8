#!/usr/bin/env bash
# A scripted tap (--input FILE) reaches the demo overlay's button: the click is logged, the label
# it drives changes (seen in the scene dump) and the frame is rendered. A malformed script is
# refused with its line number; a missing one is a usage error.
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/tap.txt" <<'SCRIPT'
# The demo button is at (190, 530) on the 540 x 960 screen.
0.10 tap 190 530
# A press that slides off the button before lifting is no click.
0.30 down 190 530
0.35 move 20 20
0.40 up 20 20
0.50 tap 190 530
SCRIPT

label_text() {
  python3 - "$1" <<'PY'
import json, sys
def find(nodes, path):
    for n in nodes:
        if n["name"] == path[0]:
            return n if len(path) == 1 else find(n.get("children", []), path[1:])
node = find(json.load(open(sys.argv[1]))["objects"], ["Overlay", "Panel", "Taps"])
print(next(c["m_Text"] for c in node["components"] if c["type"] == "Label"))
PY
}

for mode in --offscreen --headless; do
  extra=()
  [[ $mode == --offscreen ]] && extra=(--screenshot "$work/tapped.png")
  "$outpost" "$mode" --scene Demo --frames 50 --input "$work/tap.txt" --dump-scene "$work/dump.json" --data-dir "$work/user" "${extra[@]}" \
    >"$work/out.txt" 2>&1 || fail "$mode run with --input exited $?: $(cat "$work/out.txt")"
  clicks=$(grep -c "UI: click on 'Overlay/Panel/Button'" "$work/out.txt")
  [[ $clicks -eq 2 ]] || fail "$mode: expected 2 clicks on the button, saw $clicks: $(cat "$work/out.txt")"
  text=$(label_text "$work/dump.json") || fail "$mode: no tap label in the dump"
  [[ $text == "Tapped 2×"* ]] || fail "$mode: the label reads '$text'"
done
[[ -s "$work/tapped.png" ]] || fail "no screenshot of the tapped overlay"

printf '0.1 down 10 10\n0.2 jump 10 10\n' >"$work/bad.txt"
"$outpost" --headless --frames 5 --input "$work/bad.txt" --data-dir "$work/user" >"$work/bad_out.txt" 2>&1 \
  && fail "a malformed input script was accepted"
grep -q "bad.txt:2:" "$work/bad_out.txt" || fail "the error does not name line 2: $(cat "$work/bad_out.txt")"

"$outpost" --headless --frames 5 --input "$work/none.txt" --data-dir "$work/user" >"$work/none_out.txt" 2>&1 \
  && fail "a missing input script was accepted"
grep -qi "usage" "$work/none_out.txt" || fail "no usage for a missing input script"
echo "ui_tap: OK"
