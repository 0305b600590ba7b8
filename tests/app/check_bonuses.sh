#!/usr/bin/env bash
# outpost-check on the bonus records: a pickup without a Bonus, a chest without a resource and an
# unknown key are each reported with the record's file and the field, and so are a permanent bonus
# that takes another's key and a free-level bonus without its upgrade; the shipped records pass.
# Usage: check_bonuses.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check=$2
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

"$check" "$data" >"$work/clean.txt" 2>&1 || fail "the shipped data fails: $(tail -5 "$work/clean.txt")"
cp -r "$data" "$work/bad"
python3 - "$work/bad/records/Bonuses" <<'PY'
import json, sys, os
d = sys.argv[1]
def edit(name, change):
    path = os.path.join(d, name + ".json")
    record = json.load(open(path))
    change(record)
    json.dump(record, open(path, "w"))
edit("RV_Suit", lambda r: r.update(m_Template="bonus_line"))       # a template without a Bonus
edit("RV_Chest_Gold", lambda r: r.pop("m_CurrencyData"))           # a chest without a resource
edit("RV_Hoverboard", lambda r: r.update(m_BonusKey="Hoverbord"))  # a key nothing listens to
d = os.path.join(d, "..", "PermaBonuses")
edit("PermaBonus_UpgradeSpeed", lambda r: r.update(m_BonusKey="PermaBonus_Chest"))  # the chest's key
edit("PermaBonus_UpgradeLife", lambda r: r.pop("m_UpgradeData"))                    # free levels of nothing
PY
"$check" "$work/bad" >"$work/bad.txt" 2>&1 && fail "the broken bonus records passed"
grep -q "records/Bonuses/RV_Suit.json: /m_Template: the pickup 'bonus_line' has no Bonus" "$work/bad.txt" || fail "no pickup error: $(cat "$work/bad.txt")"
grep -q "records/Bonuses/RV_Chest_Gold.json: /m_CurrencyData: a chest without a resource" "$work/bad.txt" || fail "no chest error: $(cat "$work/bad.txt")"
grep -q "records/Bonuses/RV_Hoverboard.json: /m_BonusKey: unknown bonus key \"Hoverbord\"" "$work/bad.txt" || fail "no key error: $(cat "$work/bad.txt")"
grep -q "records/PermaBonuses/PermaBonus_UpgradeSpeed.json: /m_BonusKey: the key \"PermaBonus_Chest\" is already the key of PermaBonus_Chest" "$work/bad.txt" || fail "no shared key error: $(cat "$work/bad.txt")"
grep -q "records/PermaBonuses/PermaBonus_UpgradeLife.json: /m_UpgradeData: an upgrade bonus names no upgrade" "$work/bad.txt" || fail "no upgrade error: $(cat "$work/bad.txt")"
echo "check_bonuses: OK"
