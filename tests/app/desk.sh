#!/usr/bin/env bash
# The upgrade desk on planet 1, played headless through the pointer: a new save starts with the
# opening values of the upgrade records; with 100 money, walking onto the desk opens its upgrade
# tab and a tap on the bag row buys "Stacking" level 1 (saved, paid, reported to analytics, shown on
# the bag counter), and the next run keeps it; the top bar's desk button opens the sell tab only, where
# selling everything turns carried wood into money at its price.
# Usage: desk.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

# The astronaut walks left from the start spot onto the desk's zone and stops; the view opens on the
# upgrade tab, whose first row is the bag.
cat >"$work/buy.txt" <<'IN'
18.0  down 270 200
18.05 move 200 200
18.1  move 150 205
19.15 up   150 205
20.5  tap  423 575
IN
mkdir -p "$work/buy/Save"
echo '{"format": "oxygen-outpost-save", "values": {"Money": {"int": 100}}, "version": 1}' >"$work/buy/Save/Player.es3"
"$outpost" --headless --seconds 22 --data-dir "$work/buy" --content "$data" --input "$work/buy.txt" \
  --dump-scene "$work/buy.json" >"$work/buy.log" 2>&1 || fail "the buying run failed: $(tail -5 "$work/buy.log")"
grep -qF "UI: click on 'UI/DeskView/Panel/Upgrade/Rows/Upgrade_Stacking/Buy'" "$work/buy.log" || fail "the tap did not reach the bag row"
"$outpost" --headless --seconds 12 --data-dir "$work/buy" --content "$data" --dump-scene "$work/again.json" \
  >"$work/again.log" 2>&1 || fail "the second run failed"

# A new save, where the top bar's desk button is tapped.
echo "18.5 tap 474 270" >"$work/tap.txt"
"$outpost" --headless --seconds 20 --data-dir "$work/new" --content "$data" --input "$work/tap.txt" \
  --dump-scene "$work/new.json" >"$work/new.log" 2>&1 || fail "the new-save run failed"
grep -qF "UI: click on 'UI/ProgressionView/Buttons/Desk'" "$work/new.log" || fail "the desk button was not tapped"

# A planet file carrying 10 wood: the desk button's sell tab, then "sell all".
printf '18.5 tap 474 270\n19.2 tap 150 90\n' >"$work/sell.txt"
mkdir -p "$work/sell/Save"
echo '{"format": "oxygen-outpost-save", "values": {"Wood": {"int": 10}}, "version": 1}' >"$work/sell/Save/Level.es3"
"$outpost" --headless --seconds 23 --data-dir "$work/sell" --content "$data" --input "$work/sell.txt" \
  >"$work/sell.log" 2>&1 || fail "the selling run failed"
grep -qF "UI: click on 'UI/DeskView/Panel/Sell/SellAll'" "$work/sell.log" || fail "the sell-all button was not tapped"

python3 - "$work" "$data" <<'PY' || exit 1
import json, os, sys
work, data = sys.argv[1], sys.argv[2]
def fail(why):
    print("FAIL:", why); sys.exit(1)
records = {}
for name in os.listdir(os.path.join(data, "records", "Upgrades")):
    r = json.load(open(os.path.join(data, "records", "Upgrades", name)))
    records[r["m_SaveKey"]] = r
def value(key, level): return records[key]["m_Steps"][level]["m_Value"]
def price(key, level): return records[key]["m_Steps"][level]["m_Amount"]
def root(dump, name): return next(o for o in dump["objects"] if o["name"] == name)
def child(node, *path):
    for name in path:
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node
def component(node, kind): return next(c for c in node["components"] if c["type"] == kind)
def capacity(dump): return component(child(root(dump, "Player"), "Stack"), "PlayerStack")["m_MaxCapacity"]
def counter(dump):
    bag = child(root(dump, "Player"), "PlayerUI", "Bag")
    return next(component(c, "Label")["m_Text"] for c in bag["children"] if any(k["type"] == "Label" for k in c["components"]))

new = json.load(open(os.path.join(work, "new.json")))
player = component(root(new, "Player"), "Player")
if player["m_Speed"] != value("Speed", 0): fail(f"speed {player['m_Speed']}, the record says {value('Speed', 0)}")
if player["m_LifeBase"] != value("Life", 0): fail(f"oxygen {player['m_LifeBase']}, the record says {value('Life', 0)}")
if capacity(new) != value("Stacking", 0): fail(f"bag {capacity(new)}, the record says {value('Stacking', 0)}")
if player["m_GrindHitCount"] != value("Grinding", 0) or player["m_FirePower"] != value("FireRate", 0): fail("tool or fire power")
view = child(root(new, "UI"), "DeskView")
panel = child(view, "Panel")
if not child(panel, "Sell").get("active", True) or child(panel, "Upgrade").get("active", True) \
   or child(panel, "Tabs", "Sell").get("active", True) or child(panel, "Tabs", "Upgrade").get("active", True):
    fail("the desk button should show the sell tab only")

saved = json.load(open(os.path.join(work, "buy", "Save", "Player.es3")))["values"]
if saved.get("Stacking") != {"int": 1}: fail(f"Stacking saved as {saved.get('Stacking')}")
if saved.get("Money") != {"int": 100 - price("Stacking", 1)}: fail(f"Money saved as {saved.get('Money')}")
events = [json.loads(l) for l in open(os.path.join(work, "buy", "analytics.jsonl"))]
if not any(e.get("event") == "DesignEvent" and e.get("name") == "Upgrade:Stacking:Money:1" for e in events): fail("no upgrade event")
if not any(e.get("event") == "ResourceEvent" and e.get("flow") == "Sink" and e.get("itemType") == "PlayerUpgrade"
           and e.get("itemId") == "Stacking" and e.get("amount") == price("Stacking", 1) for e in events): fail("no sink event")
wood = json.load(open(os.path.join(data, "records", "Currencies", "Wood.json")))
sold = json.load(open(os.path.join(work, "sell", "Save", "Player.es3")))["values"]
carried = json.load(open(os.path.join(work, "sell", "Save", "Level.es3")))["values"]
if carried.get("Wood") != {"int": 0}: fail(f"wood left after selling everything: {carried.get('Wood')}")
if sold.get("Money") != {"int": 10 * wood["m_SellingPrice"]}: fail(f"10 wood sold for {sold.get('Money')}")
bought = json.load(open(os.path.join(work, "buy.json")))
for dump, what in ((bought, "after the purchase"), (json.load(open(os.path.join(work, "again.json"))), "in the next run")):
    if capacity(dump) != value("Stacking", 1): fail(f"bag {capacity(dump)} {what}")
    if not counter(dump).endswith("/" + str(int(value("Stacking", 1)))): fail(f"the bag counter reads {counter(dump)} {what}")
PY
echo "PASS"
