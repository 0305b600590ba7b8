#!/usr/bin/env bash
# The asteroid of planet 1: with its first one 5 s into play it crosses the screen carrying wood
# the start bubble still needs; a tap on it plays a rewarded video and, watched, gives its pack
# (110 wood at the opening's progression) once; a tap beside it does nothing; without advert fill
# it cannot be tapped.
# Usage: asteroid.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

wood() {
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"]; print(v.get("Wood", {}).get("int", 0))' "$1/Save/Level.es3"
}
run() {  # run NAME X Y ARGS...: a tap at 16.98 s where the asteroid then is (125, 615) or elsewhere
  local name=$1 x=$2 y=$3
  shift 3
  echo "16.98 tap $x $y" >"$work/$name.txt"
  "$outpost" --headless --seconds 18 --data-dir "$work/$name" --content "$data" --input "$work/$name.txt" \
    --remote F_RV_ASTEROIDS_STARTDELAY=5 "$@" >"$work/$name.log" 2>&1 || fail "the $name run failed: $(tail -5 "$work/$name.log")"
  grep -qF "Asteroid Asteroid_Wood with 110 Wood" "$work/$name/outpost.log" || fail "no wood asteroid in the $name run"
}

run hit 125 615
[[ $(wood "$work/hit") == 110 ]] || fail "the tapped asteroid gave $(wood "$work/hit") wood, not 110"
grep -qF "Asteroid_Wood watched to the end" "$work/hit/outpost.log" || fail "no video for the asteroid"
grep -q '"event":"SuggestedRewardedAd","placement":"Asteroid_Wood"' "$work/hit/analytics.jsonl" || fail "the asteroid was not suggested"

run miss 470 150
[[ $(wood "$work/miss") == 0 ]] || fail "a tap beside the asteroid gave $(wood "$work/miss") wood"
run nofill 125 615 --no-ad-fill
[[ $(wood "$work/nofill") == 0 ]] || fail "without advert fill the asteroid gave $(wood "$work/nofill") wood"
echo "asteroid: OK"
