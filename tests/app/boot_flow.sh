#!/usr/bin/env bash
# The boot flow of the game: the boot scene loads the game scene behind its loading bar; the game
# waits for the remote configuration, migrates the save, loads planet 1 and reaches GAME; quitting
# stores the play time, and a second run adds to it. A corrupted player file is kept aside, named
# in the log, and the game still boots. An offscreen frame taken during boot shows the loading bar.
# Usage: boot_flow.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
user="$work/user"
# The game scene is prepared on a worker thread while headless frames run as fast as they can, so
# a slow machine spends more game time on the loading screen; 30 seconds leave room for that.
seconds=30

# The game time (seconds) at which the log says the phase changed to $2.
phase_time() { sed -n "s/.*\[FSMManager\] [A-Z_]* -> $2 at \([0-9.]*\) s.*/\1/p" "$1" | head -n1; }
# A typed value of the save file $1 under key $2.
save_value() {
  python3 - "$1" "$2" <<'PY'
import json, sys
v = json.load(open(sys.argv[1]))["values"].get(sys.argv[2])
print("" if v is None else next(iter(v.values())))
PY
}

run() {  # run LOG: a bounded headless run from the boot scene
  "$outpost" --headless --seconds "$seconds" --data-dir "$user" >"$1" 2>&1 || fail "the run exited $?: $(cat "$1")"
}

# First run: a fresh install.
run "$work/first.txt"
for line in "MorvelCompact is" "[ManageVersions] Fresh install detected" "[LoadingScreen] The game scene is loaded" \
            "[FSMManager] INITIALIZE -> LOADING" "[FSMManager] LOADING -> START_TRANSITION" "[FSMManager] START_TRANSITION -> GAME"; do
  grep -qF -- "$line" "$work/first.txt" || fail "the first run never logged '$line': $(cat "$work/first.txt")"
done
player="$user/Save/Player.es3"
[[ -s $player ]] || fail "no Player.es3 after quitting"
[[ $(save_value "$player" Version) != "" ]] || fail "no Version in the save"
[[ $(save_value "$player" GameplayStarted) == "True" ]] || fail "GameplayStarted is not true"
[[ $(save_value "$player" LevelName) == "Planet_Aurora" ]] || fail "planet 1 was not loaded: $(save_value "$player" LevelName)"
game_at=$(phase_time "$work/first.txt" GAME)
first=$(save_value "$player" GameplayDuration)
python3 -c "import sys; played = $seconds - $game_at; sys.exit(abs($first - played) > 0.2)" \
  || fail "GameplayDuration $first is not the $seconds - $game_at s played in GAME"

# Second run: the play time grows by the time played in GAME this time.
run "$work/second.txt"
grep -qF "[ManageVersions] Fresh install detected" "$work/second.txt" && fail "the second run took the save for a fresh install"
game_at=$(phase_time "$work/second.txt" GAME)
second=$(save_value "$player" GameplayDuration)
python3 -c "import sys; sys.exit(abs($second - $first - ($seconds - $game_at)) > 0.2)" \
  || fail "the second run's GameplayDuration $second does not add $seconds - $game_at s to $first"

# A corrupted player file (and its backup) is set aside with its bytes intact, and the log says so.
head -c 40 /dev/urandom >"$work/garbage"
printf '{"format": "oxygen-outpost-save", "values": {"GameplayDura' >>"$work/garbage"
cp "$work/garbage" "$player"
cp "$work/garbage" "$player.bak"
run "$work/corrupt.txt"
grep -q "\[SaveManager\] Error when" "$work/corrupt.txt" || fail "the corrupted save is not reported: $(cat "$work/corrupt.txt")"
grep -qF "[FSMManager] START_TRANSITION -> GAME" "$work/corrupt.txt" || fail "the game did not start after the corrupted save"
kept=0
for f in "$user"/Save/*; do cmp -s "$f" "$work/garbage" && [[ $f != "$player" ]] && kept=1; done
[[ $kept -eq 1 ]] || fail "the corrupted bytes were not kept aside: $(ls "$user/Save")"
cmp -s "$player" "$work/garbage" && fail "Player.es3 still holds the corrupted bytes"

# An offscreen frame during boot shows the loading bar: its green fill has started from the left
# and its dark track is still visible on the right.
"$outpost" --offscreen --scene Boot --frames 150 --screenshot "$work/boot.png" --data-dir "$work/shot" >"$work/shot.txt" 2>&1 \
  || fail "the offscreen boot run exited $?: $(cat "$work/shot.txt")"
python3 - "$work/boot.png" <<'PY' || fail "the boot screenshot shows no loading bar"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", data[16:24])
color_type = data[25]
channels = {2: 3, 6: 4}[color_type]
pos, idat = 8, b""
while pos < len(data):
    length = struct.unpack(">I", data[pos:pos + 4])[0]
    if data[pos + 4:pos + 8] == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
stride = w * channels
rows, prev = [], bytearray(stride)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
def px(x, y_from_bottom):
    line = rows[h - 1 - y_from_bottom]
    return tuple(line[x * channels:x * channels + 3])
def greenish(p): return p[1] > 150 and p[1] > p[0] + 40 and p[1] > p[2] + 40
# The bar: 400 x 36 units centred 190 units above the bottom of the 540 x 960 screen.
y = 190
left = [px(x, y) for x in range(80, 110)]
right = [px(x, y) for x in range(440, 460)]
assert any(greenish(p) for p in left), left[:3]
assert not any(greenish(p) for p in right), right[:3]
PY
echo "boot_flow: OK"
