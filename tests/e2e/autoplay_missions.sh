#!/usr/bin/env bash
# With the reward claim switched on, a finished mission's reward waits on the mission panel until
# it is tapped: the agent taps the panel, the money arrives once per reward, and the missions go on
# (the tutorial of planet 1 and the nugget within 75 s of game time, their three rewards claimed: the
# bubble's, the bag's, at the desk it was bought at, and the nugget's).
# Usage: autoplay_missions.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --headless --autoplay --seconds 75 --seed 1 --data-dir "$work/user" --report "$work/report.jsonl" \
  --remote B_CLAIM_REWARD_ON_OFF=true >"$work/out.txt" 2>&1 || fail "the run exited $?: $(tail -20 "$work/out.txt")"
claims=$(grep -cF "UI: click on 'UI/GoalView/Panel'" "$work/out.txt")
[[ $claims == 3 ]] || fail "expected the three rewards so far claimed on the panel, saw $claims taps"
python3 - "$work/report.jsonl" "$work/user/analytics.jsonl" "$work/user/Save/Player.es3" <<'PY' || exit 1
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
ended = [e["mission"] for e in events if e["event"] == "milestone" and e["name"] == "mission ended"]
want = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M04_SellWood", "M05_GoToDesk", "M06_UpgradeBag",
        "M07_ZoomOut", "M08_PickNugget"]
if ended != want:
    print("FAIL: missions ended", ended, "expected", want); sys.exit(1)
# The report samples what is held every 10 s and the run ends between samples: the money at the end is
# the one the player save keeps.
money = [e["held"]["Money"] for e in events if e["event"] == "held"][0]
final = json.load(open(sys.argv[3]))["values"]["Money"]["int"]
# What the agent spent at the desk, earned by selling and got from the shop's daily reward comes from the
# analytics events of soft currency.
soft = [e for e in map(json.loads, open(sys.argv[2])) if e.get("currency") == "Soft"]
spent = sum(e["amount"] for e in soft if e.get("flow") == "Sink")
sold = sum(e["amount"] for e in soft if e.get("flow") == "Source" and e.get("itemType") == "Selling")
shop = sum(e["amount"] for e in soft if e.get("flow") == "Source" and e.get("itemType") in ("ShopPack", "Subscription"))
if final - money + spent - sold - shop != 50:
    print("FAIL: the rewards (20, 20 and 10) paid", final - money + spent - sold - shop, "money:", money, final, "spent", spent,
          "sold", sold, "shop", shop); sys.exit(1)
PY
echo "autoplay_missions: OK"
