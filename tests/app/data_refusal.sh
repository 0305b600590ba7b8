#!/usr/bin/env bash
# The game refuses designer data it cannot build, with the checker's own lines, before it touches
# any save; the checker rejects the same data with the same lines. Each case breaks a copy of data/.
# Usage: data_refusal.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
check=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# case NAME EXPECTED-FRAGMENT: the broken copy is in $work/data
check_case() {
  local name=$1 expected=$2 user="$work/user_$1"
  "$outpost" --headless --seconds 15 --content "$work/data" --data-dir "$user" >"$work/game.txt" 2>&1
  local status=$?
  [[ $status -ne 0 ]] || fail "$name: the game started on broken data: $(cat "$work/game.txt")"
  grep -qF -- "$expected" "$work/game.txt" || fail "$name: the game did not say '$expected': $(cat "$work/game.txt")"
  [[ ! -e "$user/Save" ]] || fail "$name: the game touched the saves before refusing"
  "$check" "$work/data" >"$work/check.txt" 2>&1 && fail "$name: outpost-check accepted the data"
  grep -qF -- "$expected" "$work/check.txt" || fail "$name: outpost-check did not say '$expected': $(cat "$work/check.txt")"
  # One check, one report: every data error line of the game is one of the checker's.
  while IFS= read -r line; do
    grep -qxF -- "$line" "$work/check.txt" || fail "$name: the game reported '$line', the checker did not"
  done < <(grep -E '^[^ ]+\.json: ' "$work/game.txt")
  echo "ok: $name"
}

fresh() { rm -rf "$work/data"; cp -r "$data_dir" "$work/data"; }

fresh
rm "$work/data/records/Levels/Level_03_Frost.json"
check_case "missing record file" "no file Level_03_Frost.json below"

fresh
sed -i 's/"m_LevelTemplate": "planet_aurora"/"m_LevelTemplate": null/' "$work/data/records/Levels/Level_01_Aurora.json"
check_case "null level template" "records/Levels/Level_01_Aurora.json: /m_LevelTemplate: is required"

fresh
sed -i 's/"m_ToolTemplate": "tool_axe"/"m_ToolTemplate": null/' "$work/data/records/Tools/Tool_Axe.json"
check_case "null tool template" "records/Tools/Tool_Axe.json: /m_ToolTemplate: is required"

# edit FILE CODE: runs the Python CODE on the JSON document `d` of FILE (below the copy) and writes it back.
edit() {
  python3 - "$work/data/$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
d = json.load(open(path))
exec(code)
json.dump(d, open(path, "w"))
PY
}

fresh
edit templates/tools/tool_axe.json 'del d["components"]'
check_case "tool template without its component" "records/Tools/Tool_Axe.json: /m_ToolTemplate: the template 'tool_axe' has no tool component on its root object"

fresh
edit templates/tools/tool_axe.json 'd["scale"] = 9.2e18'
check_case "scale beyond any planet" "templates/tools/tool_axe.json: /scale: a scale component of 9.2e+18 is out of range"

fresh
edit records/Models/bubble_spot_base.json 'd["m_Parts"][0]["m_Size"] = [3e38, 1, 1]'
check_case "part size beyond any planet" "records/Models/bubble_spot_base.json: /m_Parts/0/m_Size: value 3e+38 is out of range"

fresh
edit records/Models/bubble_spot_base.json 'd["m_Parts"][0]["m_Color"] = "x"'
check_case "colour name not in the palette" "records/Models/bubble_spot_base.json: /m_Parts/0/m_Color: unknown colour 'x'"

fresh
edit templates/tools/tool_axe.json 'd["children"].append(dict(d["children"][0]))'
check_case "two siblings under a name a path uses" "is ambiguous: 'Axe' has 2 children named 'Model'"

# The real data starts, and the checker accepts it.
"$check" "$data_dir" >"$work/check.txt" 2>&1 || fail "outpost-check rejects data/: $(cat "$work/check.txt")"
