#!/usr/bin/env bash
# The game and the data checker find the designer data the same way: the folder named on the
# command line; else the installed copy next to the executable (../share/oxygen-outpost/data); else
# the source tree's data/, whatever the working folder. A folder without data is refused by both.
# Usage: data_lookup.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
check_exe=$2
data_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
scenes() { sed -n 's/.* \([0-9]*\) scenes\{0,1\}: .*/\1/p' <<<"$1"; }

# From another working folder the checker still checks the game's data.
mkdir "$work/elsewhere" "$work/empty"
out=$(cd "$work/elsewhere" && "$check_exe") || fail "outpost-check from another folder exited $?: $out"
source_scenes=$(scenes "$out")
[[ -n $source_scenes && $source_scenes -gt 1 ]] || fail "outpost-check checked no scenes: $out"

# A folder without data is an error for both, naming the folder.
for cmd in "$check_exe $work/empty" "$outpost --headless --frames 1 --data-dir $work/user --content $work/empty"; do
  out=$($cmd 2>&1) && fail "'$cmd' accepted an empty folder: $out"
  grep -qF "$work/empty' holds no designer data" <<<"$out" || fail "'$cmd' did not say why: $out"
done

# The installed layout wins over the source tree: a copy with one scene less is what gets checked.
mkdir -p "$work/root/games" "$work/root/share/oxygen-outpost"
cp "$check_exe" "$work/root/games/"
cp -r "$data_dir" "$work/root/share/oxygen-outpost/data"
rm "$work/root/share/oxygen-outpost/data/scenes/Demo.json"
out=$(cd "$work/elsewhere" && "$work/root/games/$(basename "$check_exe")") || fail "the installed checker exited $?: $out"
[[ $(scenes "$out") -eq $((source_scenes - 1)) ]] || fail "the installed checker did not check the installed data: $out"

# The version.
out=$("$outpost" --version) || fail "--version exited $?"
grep -qE '^outpost [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version printed '$out'"
echo "data lookup: OK"
