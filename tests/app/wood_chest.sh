#!/usr/bin/env bash
# The wood chest beside planet 1's start, paid with a rewarded video: with the adverts answering
# "closed early" then "watched", the first tap pays nothing and the second pays the chest once; the
# suggested video and the "RV" resource event reach analytics. With a short spot delay the chest
# comes back and pays again; with no advert fill nothing is paid.
# Usage: wood_chest.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

wood() {  # wood DIR: the wood the level file holds
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"]; print(v.get("Wood", {}).get("int", 0))' "$1/Save/Level.es3"
}
run() {  # run NAME SECONDS ARGS...
  local name=$1 seconds=$2
  shift 2
  "$outpost" --headless --seconds "$seconds" --data-dir "$work/$name" --content "$data" --input "$here/wood_chest.txt" "$@" \
    >"$work/$name.log" 2>&1 || fail "the $name run failed: $(tail -5 "$work/$name.log")"
}

run once 13 --ads close,watch
[[ $(grep -c "UI: click on 'Planet_Aurora/BonusSpot_WoodChest/Bonus_RV_Chest_Wood/Button/Panel'" "$work/once.log") == 2 ]] ||
  fail "the two taps did not reach the chest's button"
grep -qF "RVChestWood closed early" "$work/once.log" || fail "the first advert was not closed early"
grep -qF "RVChestWood watched to the end" "$work/once.log" || fail "the second advert was not watched"
[[ $(wood "$work/once") == 100 ]] || fail "the chest paid $(wood "$work/once") wood, not 100 once"
grep -q '"event":"SuggestedRewardedAd","placement":"RVChestWood"' "$work/once/analytics.jsonl" || fail "no suggested video in analytics"
grep -q '"itemId":"Wood","itemType":"RV"' "$work/once/analytics.jsonl" || fail "no RV resource event in analytics"

# The chest is offered again RV_SPOT_DELAY seconds after it was taken.
cat "$here/wood_chest.txt" >"$work/again.txt"
echo "16.00 tap 237 575" >>"$work/again.txt"
"$outpost" --headless --seconds 17 --data-dir "$work/again" --content "$data" --input "$work/again.txt" --ads close,watch \
  --remote F_RV_SPOT_DELAY=3 >"$work/again.log" 2>&1 || fail "the second run failed"
[[ $(wood "$work/again") == 200 ]] || fail "the chest offered again paid $(wood "$work/again") wood in all, not 200"

run nofill 13 --no-ad-fill
[[ $(wood "$work/nofill") == 0 ]] || fail "without advert fill the chest paid $(wood "$work/nofill") wood"
echo "wood_chest: OK"
