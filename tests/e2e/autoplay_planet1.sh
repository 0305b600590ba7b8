#!/usr/bin/env bash
# The autoplay agent plays the shipped planet 1 from a new save, headless at the fixed frame time,
# for at most 900 s of game time: the start bubble at its last level, the east close bubble, bridges
# paid from their banks and a bubble grown beyond one, guards met there, and every mission of the
# planet's list ended on the way: it follows their targets, presses the zoom button the goal filter
# leaves open, and catches the fish once the east bubble brings the fishing spot to life; the money
# the missions pay goes on the desk's upgrades, the bag first. The centre bubble's second level
# rescues the HUB worker of the centre island: the agent repairs his house, gives him wood on its
# panel, and he harvests for the HUB. On the way it pays for the wood extractor, and from
# then on emptying it (and the HUB, while a price asks for wood) keeps the agent busy to the bound
# (status 0, no stuck period). Each milestone is listed once, in increasing time, and the level save
# shows the bubbles grown, the missions reached and the extractor unlocked.
# Usage: autoplay_planet1.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
bound=900

"$outpost" --headless --autoplay --seconds $bound --seed 1 --data-dir "$work/user" --report "$work/report.jsonl" \
  >"$work/out.txt" 2>&1
status=$?
[[ $status == 0 ]] || fail "expected the run to reach its bound, got $status: $(tail -20 "$work/out.txt")"
grep -qF "[Autoplay] summary:" "$work/out.txt" || fail "no summary at the end of the log"
grep -qF "UI: click on 'Planet_Aurora/HUBWorkerHouse_1/AffectationUI/" "$work/out.txt" || fail "the HUB worker was never given work"

python3 - "$work/report.jsonl" "$work/user/Save/Level.es3" "$bound" <<'PY' || exit 1
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
bound = float(sys.argv[3])
def fail(why):
    print("FAIL:", why); sys.exit(1)
times = [e["t"] for e in events]
if times != sorted(times): fail("the report's times go backwards")
if events[0]["event"] != "start" or events[-1]["event"] != "end": fail("the report does not run from start to end")
milestones = [e for e in events if e["event"] == "milestone"]
keys = [(e["name"], e.get("structure", e.get("upgrade")), e.get("level", e.get("count"))) if e["name"] != "mission ended" else e["mission"]
        for e in milestones]
if len(keys) != len(set(keys)): fail(f"a milestone is listed twice: {keys}")
# The planet's list up to the east asteroid: the tutorial, the nugget, the centre's second level, the
# wood extractor, the HUB worker's house and job, the HUB, the fish and the east bubble.
missions = ["M01_LearnToMove", "M02_CollectWood", "M03_GrowCenter", "M04_SellWood", "M05_GoToDesk", "M06_UpgradeBag",
            "M07_ZoomOut", "M08_PickNugget", "M09_GrowCenter1", "M14_UnlockWoodExtractor", "M15_TakeFromExtractor",
            "M26_RepairHubHouse", "M27_AssignWorker", "M29_TakeFromHub", "M17_CatchFish", "M17b_OpenEastClose",
            "M23_AsteroidWood"]
expected = {("first payment", None, None), ("bubble level", "CenterBubble", 2), ("bubble level", "CenterBubble", 3),
            ("bubble level", "EastCloseBubble", 1), ("machine unlocked", "Extractor_Wood", None),
            ("structure repaired", "HUBWorkerHouse_1", None)}
ended = [k for k in keys if isinstance(k, str)]
if ended[:len(missions)] != missions: fail(f"missions ended {ended}, expected {missions} in that order first")
keys = [k for k in keys if not isinstance(k, str)]
# What the money buys follows the errands: a bigger bag first, as the labels ask for more than it holds.
upgrades = [k for k in keys if k[0] == "upgrade bought"]
if ("upgrade bought", "Stacking", 1) not in upgrades: fail(f"the bag was not bought at the desk: {upgrades}")
keys = [k for k in keys if k[0] != "upgrade bought"]
if not expected <= set(keys): fail(f"milestones {sorted(keys, key=str)}, expected at least {sorted(expected, key=str)}")
bridges = [k[1] for k in keys if k[0] == "structure repaired" and k[1].endswith("Bridge") and k[1] != "PondBridge"]  # the pond one is built, not paid
beyond = [k[1] for k in keys if k[0] == "bubble level" and k[1] in ("NorthClosebubble", "WestCloseBubble", "EastFarBubble")]
if not bridges or not beyond: fail(f"bridges paid {bridges}, bubbles grown beyond them {beyond}")
if any(e["t"] > bound for e in milestones): fail("a milestone lies past the bound")
end = events[-1]
if end["reason"] != "time" or len(end["where"]) != 2 or end["stuck"] != 0:
    fail(f"the end is not the bound reached without a stuck period: {end}")
held = [e for e in events if e["event"] == "held"]
if len(held) < 10 or not any(sum(e["held"].values()) > 0 for e in held): fail("the carried currency is not reported over time")
values = json.load(open(sys.argv[2]))["values"]
def level(name):
    v = values.get("BubbleSpot_" + name)
    return next(iter(v.values())) if v else 0
for name, want in (("CenterBubble", 3), ("EastCloseBubble", 1)):
    if level(name) < want: fail(f"the level save holds {name} at {level(name)}, not {want}")
for bridge in bridges:
    if values.get("Repairable_" + bridge) != {"int": 1}: fail(f"{bridge} is not saved repaired")
if values.get("Repairable_HUBWorkerHouse_1") != {"int": 1}: fail("the HUB worker's house is not saved repaired")
if values.get("HUBWorkerHouse_Affectation_HUBWorkerHouse_1") != {"int": 0}: fail("the house does not keep the wood it gave its worker")
# He harvests for the HUB, which the agent empties for the bridges' prices: his load or the HUB shows it.
hub = values.get("HubCurrencyHolded_Wood_CurrencyQuantity_HUB", {}).get("int", 0)
load = values.get("HUBWorker_CurrencyQuantity_HUBWorkerHouse_1", {}).get("int", 0)
if hub + load <= 0: fail("neither the HUB nor its worker holds wood in the save")
unsaved = [m for m in missions if values.get("Goal_" + m) != {"bool": True}]
if unsaved: fail(f"the level save does not mark {unsaved} reached")
if values.get("Extractor_Unlocked_Extractor_Wood") != {"int": 1}: fail("the level save does not hold the extractor unlocked")
PY
echo "autoplay_planet1: OK"
