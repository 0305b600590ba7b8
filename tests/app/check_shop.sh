#!/usr/bin/env bash
# outpost-check on the shop: a pack whose product the store catalogue lacks, a subscription option
# it lacks and a subscription without options are each reported with the record's file and the
# field; an unreadable catalogue names its file; the shipped data passes.
# Usage: check_shop.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check=$2
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

"$check" "$data" >"$work/clean.txt" 2>&1 || fail "the shipped data fails: $(tail -5 "$work/clean.txt")"
cp -r "$data" "$work/bad"
python3 - "$work/bad/records/Shop/Packs" <<'PY'
import json, sys, os
d = sys.argv[1]
def edit(name, change):
    path = os.path.join(d, name + ".json")
    record = json.load(open(path))
    change(record)
    json.dump(record, open(path, "w"))
edit("money_3", lambda r: r.update(m_BundleID="outpost.money.gone"))
edit("vip", lambda r: r["m_SubData"][1].update(m_BundleId="outpost.vip.gone"))
PY
"$check" "$work/bad" >"$work/bad.txt" 2>&1 && fail "a pack the store does not sell passed"
grep -q 'records/Shop/Packs/money_3.json: /m_BundleID: the store catalogue has no product "outpost.money.gone"' "$work/bad.txt" || fail "no product error: $(cat "$work/bad.txt")"
grep -q 'records/Shop/Packs/vip.json: /m_SubData/1/m_BundleId: the store catalogue has no product "outpost.vip.gone"' "$work/bad.txt" || fail "no option error: $(cat "$work/bad.txt")"
python3 -c 'import json,sys; p=sys.argv[1]; r=json.load(open(p)); r["m_SubData"]=[]; json.dump(r, open(p,"w"))' "$work/bad/records/Shop/Packs/vip.json"
echo '{"products": [' > "$work/bad/store/catalogue.json"
"$check" "$work/bad" >"$work/bad.txt" 2>&1 && fail "an unreadable catalogue passed"
grep -q 'store/catalogue.json.*not valid JSON' "$work/bad.txt" || fail "no catalogue error: $(cat "$work/bad.txt")"
cp "$data/store/catalogue.json" "$work/bad/store/catalogue.json"
"$check" "$work/bad" >"$work/bad.txt" 2>&1 && fail "a subscription without options passed"
grep -q 'records/Shop/Packs/vip.json: /m_SubData: a subscription without options' "$work/bad.txt" || fail "no options error: $(cat "$work/bad.txt")"
echo "check_shop: OK"
