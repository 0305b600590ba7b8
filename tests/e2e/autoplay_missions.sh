#!/usr/bin/env bash
# With the reward claim switched on, a finished mission's reward waits on the mission panel until
# it is tapped: the agent taps the panel, the money arrives once per reward, and the missions go on
# (the first five of planet 1 within 75 s of game time).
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
want = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M07_ZoomOut", "M08_PickNugget"]
if ended != want:
    print("FAIL: missions ended", ended, "expected", want); sys.exit(1)
money = [e["held"]["Money"] for e in events if e["event"] == "held"]
# What the agent spent at the desk comes back from the analytics sinks of soft currency.
tracked = list(map(json.loads, open(sys.argv[2])))
spent = sum(e["amount"] for e in tracked if e.get("flow") == "Sink" and e.get("currency") == "Soft")
# The daily reward the agent claims in the shop comes as a shop source.
shop = sum(e["amount"] for e in tracked
           if e.get("flow") == "Source" and e.get("currency") == "Soft" and e.get("itemType") in ("ShopPack", "Subscription"))
if money[-1] - money[0] + spent - shop != 30:
    print("FAIL: the rewards (20 and 10) paid", money[-1] - money[0] + spent - shop, "money:", money, "spent", spent,
          "shop", shop); sys.exit(1)
PY
echo "autoplay_missions: OK"
