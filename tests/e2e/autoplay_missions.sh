#!/usr/bin/env bash
# With the reward claim switched on, a finished mission's reward waits on the mission panel until
# it is tapped: the agent taps the panel, the money arrives once per reward, and the missions go on
# (the tutorial of planet 1 within 75 s of game time, its two rewards claimed: the bubble's and the
# bag's, the last one at the desk it was bought at).
# Usage: autoplay_missions.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --headless --autoplay --seconds 75 --seed 1 --data-dir "$work/user" --report "$work/report.jsonl" \
  --remote B_CLAIM_REWARD_ON_OFF=true >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -20 "$work/out.txt")"
claims=$(grep -cF "UI: click on 'UI/GoalView/Panel'" "$work/out.txt")
[[ $claims == 2 ]] || fail "expected the two rewards so far claimed on the panel, saw $claims taps"
python3 - "$work/report.jsonl" "$work/user/analytics.jsonl" <<'PY' || exit 1
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
ended = [e["mission"] for e in events if e["event"] == "milestone" and e["name"] == "mission ended"]
want = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M04_SellWood", "M05_GoToDesk", "M06_UpgradeBag",
        "M07_ZoomOut"]
if ended != want:
    print("FAIL: missions ended", ended, "expected", want); sys.exit(1)
money = [e["held"]["Money"] for e in events if e["event"] == "held"]
# What the agent spent at the desk, earned by selling and got from the shop's daily reward comes from the
# analytics events of soft currency.
soft = [e for e in map(json.loads, open(sys.argv[2])) if e.get("currency") == "Soft"]
spent = sum(e["amount"] for e in soft if e.get("flow") == "Sink")
sold = sum(e["amount"] for e in soft if e.get("flow") == "Source" and e.get("itemType") == "Selling")
shop = sum(e["amount"] for e in soft if e.get("flow") == "Source" and e.get("itemType") in ("ShopPack", "Subscription"))
if money[-1] - money[0] + spent - sold - shop != 40:
    print("FAIL: the rewards (20 and 20) paid", money[-1] - money[0] + spent - sold - shop, "money:", money, "spent", spent,
          "sold", sold, "shop", shop); sys.exit(1)
PY
echo "autoplay_missions: OK"
