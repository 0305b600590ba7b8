#!/usr/bin/env bash
# Buying in the shop, headless: with --purchases approve a coin pack is in Player.es3 at once and
# tracked as bought from the shop; a kill -9 after it takes nothing back and grants nothing twice;
# with decline nothing is granted. The daily reward, with --clock-offset: day 1 claimed, a timer
# under 24 h on the next run, day 2 a day later, and a clock set back never waits more than a day.
# Usage: shop_purchase.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
user="$work/user"
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=
fail() { echo "FAIL: $*"; exit 1; }

# A save past the tutorial with 1000 coins (the format before checksums, still read).
write_saves() {
  rm -rf "$user"; mkdir -p "$user/Save"
  python3 - "$user/Save" <<'PY'
import json, sys
player = {"GameplayStarted": {"bool": True}, "TutoDone": {"bool": True}, "LevelName": {"string": "Planet_Aurora"},
          "Money": {"int": 1000}}
json.dump({"format": "oxygen-outpost-save", "version": 1, "values": player}, open(sys.argv[1] + "/Player.es3", "w"))
PY
}
value() {  # value KEY: the stored value of a player key, or nothing
  python3 -c '
import json, sys
try: v = json.load(open(sys.argv[1]))["values"].get(sys.argv[2])
except Exception: v = None
print("" if v is None else next(iter(v.values())))' "$user/Save/Player.es3" "$1"
}
run() {  # run SECONDS [ARGS...]
  local seconds=$1; shift
  "$outpost" --headless --seconds "$seconds" --data-dir "$user" "$@" >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -3 "$work/out.txt")"
}

# Approved: granted and stored at once, tracked with its trigger.
write_saves
run 14 --input "$here/shop_buy.txt" --purchases approve
grep -q "UI: click on '.*ShopView/Money1/Buy'" "$work/out.txt" || fail "the coin pack's button was not pressed: $(grep 'UI: click' "$work/out.txt")"
[ "$(value Money)" = 1500 ] || fail "after buying 500 coins the save holds $(value Money)"
grep -q '"IAP:Bought:Money1:Shop"' "$user/analytics.jsonl" || fail "no IAP:Bought:Money1:Shop event"
echo "ok: an approved purchase is in the save and tracked"

# Killed two seconds after the grant reached the save: kept, and granted once after a restart.
write_saves
"$outpost" --headless --seconds 100000 --data-dir "$user" --input "$here/shop_buy.txt" --purchases approve >"$work/long.txt" 2>&1 &
pid=$!
for _ in $(seq 600); do [ "$(value Money)" = 1500 ] && break; sleep 0.1; done
[ "$(value Money)" = 1500 ] || fail "the purchase never reached the save: $(tail -3 "$work/long.txt")"
sleep 2
kill -9 $pid; wait $pid 2>/dev/null; pid=
run 4
[ "$(value Money)" = 1500 ] || fail "after a kill and a restart the save holds $(value Money) coins, expected 1500"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert not d["unfinished"], d["unfinished"]' "$user/store_purchases.json" \
  || fail "the store still holds an unfinished purchase"
echo "ok: a kill after the purchase keeps it, granted once"

# Declined: nothing granted, the waiting screen gone.
write_saves
run 14 --input "$here/shop_buy.txt" --purchases decline
[ "$(value Money)" = 1000 ] || fail "a declined purchase changed the coins to $(value Money)"
grep -q "the purchase was cancelled" "$work/out.txt" || fail "the cancellation was not reported"
echo "ok: a declined purchase grants nothing"

# The daily reward across runs, the clock moved with --clock-offset.
write_saves
daily() {  # daily OFFSET: one run that opens the shop and claims if it can
  run 14 --clock-offset "$1" --input "$here/daily_claim.txt"
}
daily 0
[ "$(value DailyReward)" = 1 ] || fail "day 1 was not claimed (index $(value DailyReward))"
[ "$(value Money)" = 1100 ] || fail "day 1 gave $(( $(value Money) - 1000 )) coins, expected 100"
daily 60
grep -q 'Daily reward: next in 2[0-3]:[0-5][0-9]:[0-5][0-9]' "$work/out.txt" || fail "a second run shows no timer under 24:00:00: $(grep 'Daily reward' "$work/out.txt")"
[ "$(value DailyReward)" = 1 ] || fail "a second run the same day claimed again"
daily 86500
[ "$(value DailyReward)" = 2 ] || fail "24 h later day 2 was not claimed (index $(value DailyReward))"
daily -172800
[ "$(value DailyReward)" = 2 ] || fail "with the clock set back the reward was claimable"
grep -q 'Daily reward: next in \(2[0-3]:[0-5][0-9]:[0-5][0-9]\|24:00:00\)' "$work/out.txt" || fail "with the clock set back the timer is not at most 24 h: $(grep 'Daily reward' "$work/out.txt")"
echo "ok: the daily reward"
echo "PASS"
