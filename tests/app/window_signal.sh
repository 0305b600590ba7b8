#!/usr/bin/env bash
# The game in a window on a virtual display: SIGTERM and SIGINT end it after the current frame with
# status 0, the quit hooks store the saves; --seconds bounds a window's game time.
# Usage: window_signal.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
outpost=$1
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill -KILL "$game_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/bootstrap installs it)"
# -displayfd: the server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 640x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "the virtual display did not start: $(cat "$work/xvfb.txt")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
# The X11 client libraries that SDL loads for a window are unloaded again before a sanitized
# build's leak check runs, so what they keep cannot be told apart by library; this test is about
# stopping, and every other test checks leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits up to $2 seconds for the game to exit; its status in $status.
wait_exit() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the game was still running $2 s after the signal"
  wait "$1"
  status=$?
  game_pid=
}

for signal in TERM INT; do
  user="$work/user-$signal"
  "$outpost" --data-dir "$user" >"$work/$signal.txt" 2>&1 &
  game_pid=$!
  # Into the game proper, so that there is progress to store.
  for _ in $(seq 1200); do
    grep -qF "START_TRANSITION -> GAME" "$work/$signal.txt" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || fail "the windowed game ended by itself: $(tail -5 "$work/$signal.txt")"
    sleep 0.1
  done
  grep -qF "START_TRANSITION -> GAME" "$work/$signal.txt" || fail "the game never reached GAME in a window"
  rm -f "$user/Save/Player.es3"  # written again only by the store at the quit
  kill -s "$signal" "$game_pid"
  wait_exit "$game_pid" 20
  [[ $status -eq 0 ]] || fail "SIG$signal ended the window with status $status: $(tail -5 "$work/$signal.txt")"
  [[ -s "$user/Save/Player.es3" ]] || fail "SIG$signal: the saves were not stored at the quit"
  grep -q "frames, .* s of game time" "$work/$signal.txt" || fail "SIG$signal: the run did not end through the quit"
done

"$outpost" --seconds 2 --data-dir "$work/user-bounded" >"$work/bounded.txt" 2>&1 &
game_pid=$!
wait_exit "$game_pid" 120
[[ $status -eq 0 ]] || fail "a windowed --seconds 2 run exited $status: $(tail -5 "$work/bounded.txt")"
seconds=$(sed -n 's/^outpost: .* frames, \([0-9.]*\) s of game time.*/\1/p' "$work/bounded.txt")
python3 -c "import sys; sys.exit(not (2.0 <= float('$seconds') < 3.1))" \
  || fail "a windowed --seconds 2 run lasted ${seconds:-?} s of game time"
echo "window_signal: OK"
