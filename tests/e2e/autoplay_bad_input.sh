#!/usr/bin/env bash
# The agent refuses what it cannot play, and says so: a planet with nothing on it (refused by the
# data check, status 1), a game that never loads a planet (no planet in the data: status 1 too), a report or a
# recording that cannot be written and --report without --autoplay (usage errors, status 2).
# Usage: autoplay_bad_input.sh OUTPOST_EXE DATA_DIR
set -u
outpost=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

expect() {  # expect STATUS TEXT ARGS...: the run exits STATUS and its output holds TEXT
  local want=$1 text=$2
  shift 2
  "$outpost" --headless --seconds 150 --data-dir "$work/user" "$@" >"$work/out.txt" 2>&1
  local got=$?
  [[ $got == "$want" ]] || fail "'$*' exited $got, not $want: $(tail -5 "$work/out.txt")"
  grep -qF -- "$text" "$work/out.txt" || fail "'$*' never said '$text': $(tail -5 "$work/out.txt")"
  rm -rf "$work/user"
}

# Planet 1 swapped for a planet with no resource and no price.
cp -r "$data" "$work/empty"
cat > "$work/empty/templates/planets/planet_empty.json" <<'JSON'
{"name": "Planet_Empty", "components": [{"type": "NavMesh", "m_CellSize": 0.2, "m_AgentRadius": 0.3},
  {"type": "Level", "m_PlayerSpot": "./PlayerSpot", "m_LevelCurrencies": ["Wood"]}],
 "children": [{"name": "Ground", "components": [{"type": "MeshRenderer", "m_Model": "planet_ground_dune"},
    {"type": "NavSurface", "m_Cylinder": true, "m_Center": [0, -0.5, 0], "m_Radius": 8.6, "m_Height": 1}]},
  {"name": "PlayerSpot", "position": [0, 0, 0]}]}
JSON
sed -i 's/"planet_aurora"/"planet_empty"/' "$work/empty/records/Levels/Level_01_Aurora.json"
# A planet without a spaceship could never be left: the data check refuses it before anything
# starts, so the agent's own "planet 1 is empty" answer is no longer reached from shipped-style data.
expect 1 "the planet has no spaceship" --autoplay --content "$work/empty" --report "$work/empty.jsonl"

# No planet at all (an empty planet list, which the data allows): the game never reaches play.
cp -r "$data" "$work/none"
python3 - "$work/none/scenes/Game.json" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
text, n = re.subn(r'"m_Levels": \[[^\]]*\]', '"m_Levels": []', text)
assert n == 1, "no planet list in the game scene"
open(path, "w").write(text)
PY
expect 1 "cannot start: the game did not let the player play" --autoplay --content "$work/none"

# Planet records removed while the game names them: the data is refused before anything starts.
cp -r "$data" "$work/broken"
rm "$work/broken/records/Levels/"*.json
expect 1 "the designer data has errors" --autoplay --content "$work/broken"

expect 2 "--report" --report "$work/r.jsonl"
expect 2 "cannot write the report" --autoplay --report "$work/missing/dir/r.jsonl"
expect 2 "cannot record" --record "$work/missing/dir/session.txt"
echo "autoplay_bad_input: OK"
