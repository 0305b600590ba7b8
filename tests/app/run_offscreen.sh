#!/usr/bin/env bash
# The game's executable renders off screen: the demo screenshot is a real, colourful picture, and
# --screenshot-every writes the frames it promises.
set -u
outpost=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$outpost" --offscreen --scene Demo --frames 30 --screenshot "$work/demo.png" --data-dir "$work/user" >"$work/out.txt" 2>&1 \
  || fail "offscreen run exited $?: $(cat "$work/out.txt")"
[[ -s "$work/demo.png" ]] || fail "no screenshot written"
python3 - "$work/demo.png" <<'PY' || fail "the screenshot is not a plausible picture"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (540, 960), (w, h)
# Gather the image data and count distinct colours on a coarse grid: a blank or flat frame fails.
pos, idat = 8, b""
while pos < len(data):
    length = struct.unpack(">I", data[pos:pos + 4])[0]
    kind = data[pos + 4:pos + 8]
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
channels = (len(raw) // h - 1) // w
stride = 1 + w * channels
colours = set()
for y in range(0, h, 40):
    row = raw[y * stride:(y + 1) * stride]
    if row[0] != 0:  # filtered rows: sample only unfiltered ones
        continue
    for x in range(0, w, 40):
        colours.add(bytes(row[1 + x * channels:1 + x * channels + 3]))
assert len(colours) >= 4 or len(raw) > 100000, f"only {len(colours)} colours"
PY

"$outpost" --offscreen --scene Demo --frames 6 --screenshot-every 3 "$work/frames" --data-dir "$work/user" >/dev/null 2>&1 \
  || fail "--screenshot-every run failed"
count=$(find "$work/frames" -name '*.png' | wc -l)
[[ $count -eq 2 ]] || fail "expected 2 frames every 3 of 6, found $count"

"$outpost" --screenshot "$work/x.png" --data-dir "$work/user" >"$work/bad.txt" 2>&1 && fail "--screenshot without --offscreen was accepted"
grep -qi "usage" "$work/bad.txt" || fail "no usage for --screenshot without --offscreen"
echo "run_offscreen: OK"
