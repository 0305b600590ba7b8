#!/usr/bin/env bash
# The data checker reports a broken copy of the data folder: one line per problem naming the file
# and the JSON pointer (or line and column), and a non-zero exit status.
# Usage: check_broken.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/data"
mkdir -p "$work/data/scenes"

# Component types with a number field and with an object-path field, from the registry itself, so
# the test follows whatever components the engine and the game register.
types=$("$check_exe" --types)
number_line=$(grep -m1 -E '^component [^ ]+ [^ ]+ (float|double|int)$' <<<"$types")
ref_line=$(grep -m1 -E '^component [^ ]+ [^ ]+ (object path|path of an object with a .*)$' <<<"$types")
if [ -n "$number_line" ]; then
  read -r _ number_type number_field _ <<<"$number_line"
  numbers='{"name": "Numbers", "components": [{"type": "'"$number_type"'", "'"$number_field"'": "not a number"}]}'
  number_error='data/scenes/Game.json: /objects/1/components/0/'"$number_field"': expected a (whole )?number, found "not a number"'
else
  # No component with a number field is registered: an object's own placement has the wrong type.
  numbers='{"name": "Numbers", "position": "not a number"}'
  number_error='data/scenes/Game.json: /objects/1/position: expected a list of 3 numbers [x, y, z], found "not a number"'
fi

objects='{"name": "Level", "components": [{"type": "NoSuchComponent"}]},
    '"$numbers"',
    {"name": "Instance", "template": "no_such_template"}'
expected=(
  'data/scenes/Game.json: /objects/0/components/0/type: unknown component type '"'"'NoSuchComponent'"'"
  "$number_error"
  'data/scenes/Game.json: /objects/2/template: unknown template '"'"'no_such_template'"'"
  'data/scenes/Boot.json: line 3, column 1: malformed JSON'
)
if [ -n "$ref_line" ]; then
  read -r _ ref_type ref_field _ <<<"$ref_line"
  objects="$objects"',
    {"name": "Refs", "components": [{"type": "'"$ref_type"'", "'"$ref_field"'": "Nowhere/Missing"}]}'
  expected+=('data/scenes/Game.json: /objects/3/components/0/'"$ref_field"': no object '"'"'Nowhere/Missing'"'"': the scene has no root object '"'"'Nowhere'"'")
else
  echo "note: no registered component has an object-path field yet; the dangling reference is a template id"
fi

cat >"$work/data/scenes/Game.json" <<JSON
{
  "objects": [
    $objects
  ]
}
JSON
printf '{"objects": [\n  {"name": "Boot",\n]}\n' >"$work/data/scenes/Boot.json"

cd "$work"
output=$("$check_exe" data 2>&1)
status=$?
echo "$output"
fail=0
if [ "$status" -ne 1 ]; then
  echo "FAIL: outpost-check exited with $status on a broken copy, expected 1" >&2
  fail=1
fi
for line in "${expected[@]}"; do
  if ! grep -qE -- "^$(sed 's/[][\.*^$/]/\\&/g' <<<"$line")" <<<"$output"; then
    echo "FAIL: missing: $line" >&2
    fail=1
  fi
done
if ! grep -qE '^outpost-check: .*: [0-9]+ errors?$' <<<"$output"; then
  echo "FAIL: no error summary line" >&2
  fail=1
fi
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
