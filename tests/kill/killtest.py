#!/usr/bin/env python3
"""Kills the game while it plays, again and again, and checks that no progress is lost.

Each round plays on one data folder that carries over from round to round, with an input script
that walks the astronaut around (harvesting, carrying, paying), and ends the game with SIGKILL:
either at a random moment, or at the N-th call of one of the file operations a store makes
(fsync, unlink, link, rename; injected with strace). After each kill it checks that
  - every save file there is parses (JSON, the format tag),
  - the next run starts without a save error in its log and exits 0,
  - no counter went backwards: the planet number, the play time, reached goals, bubble levels,
  - the play time lost is at most the store interval (120 s) plus the play-time refresh (15 s)
    and a margin for the estimate of the game time reached.
Usage: killtest.py OUTPOST ROUNDS [--seed S] [--work DIR]
Prints one line per round and a summary; exits 1 when any round failed.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FILE_OPS = ["fsync", "unlink", "link", "rename"]
STORE_INTERVAL = 120.0
DURATION_REFRESH = 15.0


def play_script(path, seconds):
    """Drags that walk the astronaut in a square around the start bubble, over and over."""
    legs = [(120, 0), (0, 120), (-120, 0), (0, -120), (80, 80), (-80, -80)]
    t, lines = 5.0, []
    while t < seconds:
        for dx, dy in legs:
            lines.append(f"{t:.2f} down 270 300")
            lines.append(f"{t + 0.1:.2f} move {270 + dx // 2} {300 + dy // 2}")
            lines.append(f"{t + 0.2:.2f} move {270 + dx} {300 + dy}")
            lines.append(f"{t + 2.2:.2f} up {270 + dx} {300 + dy}")
            t += 3.0
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def read_save(path):
    """The values of a save file, or raises ValueError when it does not parse."""
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    if not isinstance(doc, dict) or doc.get("format") != "oxygen-outpost-save" or not isinstance(doc.get("values"), dict):
        raise ValueError("not a save file")
    return {k: next(iter(v.values())) for k, v in doc["values"].items()}


def snapshot(user):
    save = os.path.join(user, "Save")
    player = read_save(os.path.join(save, "Player.es3"))
    level = read_save(os.path.join(save, "Level.es3"))
    return player, level


def counters(player, level):
    c = {"Level": player.get("Level", 1), "GameplayDuration": float(player.get("GameplayDuration", 0.0))}
    for k, v in level.items():
        if k.startswith("Goal_") and v is True:
            c[k] = 1
        if k.startswith("BubbleSpot_") and "_Time" not in k and isinstance(v, int):
            c[k] = v
    return c


def compare(before, after):
    """Problems when a counter went backwards (a new planet starts its level file afresh)."""
    problems = []
    if after["Level"] < before["Level"]:
        problems.append(f"planet {before['Level']} -> {after['Level']}")
    if after["GameplayDuration"] + 1e-3 < before["GameplayDuration"]:
        problems.append(f"play time {before['GameplayDuration']:.1f} -> {after['GameplayDuration']:.1f}")
    if after["Level"] == before["Level"]:
        for k, v in before.items():
            if k not in ("Level", "GameplayDuration") and after.get(k, 0) < v:
                problems.append(f"{k} {v} -> {after.get(k, 0)}")
    return problems


class Harness:
    def __init__(self, outpost, work, seed):
        self.outpost = outpost
        self.work = work
        self.user = os.path.join(work, "user")
        self.script = os.path.join(work, "play.txt")
        self.rng = random.Random(seed)
        self.strace = shutil.which("strace")
        if self.strace and subprocess.run([self.strace, "-f", "-qq", "-o", os.devnull, "true"]).returncode != 0:
            self.strace = None  # tracing is not allowed here (a container without ptrace)
        play_script(self.script, 3000)
        self.speed = None  # game seconds per wall second, measured once
        self.last = counters({}, {})

    def command(self, seconds):
        return [self.outpost, "--headless", "--seconds", str(seconds), "--data-dir", self.user, "--input", self.script]

    def calibrate(self):
        started = time.monotonic()
        out = subprocess.run(self.command(20), capture_output=True, text=True)
        if out.returncode != 0:
            raise SystemExit(f"killtest: the first run exited {out.returncode}:\n{out.stdout}{out.stderr}")
        self.speed = 20.0 / max(1e-3, time.monotonic() - started)

    def run_killed(self, kind, n, wall, seconds):
        """Runs until killed (or, for a file operation that never comes, to the end of `seconds` of
        game time); returns (killed, estimated game seconds played)."""
        cmd = self.command(seconds)
        if kind != "random":
            cmd = [self.strace, "-f", "-qq", "-o", os.devnull, "-e", f"trace={kind}",
                   "-e", f"inject={kind}:signal=KILL:when={n}"] + cmd
        started = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            proc.wait(timeout=wall)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        elapsed = time.monotonic() - started
        killed = proc.returncode is not None and proc.returncode < 0
        return killed, min(seconds, elapsed * self.speed)

    def verify_run(self):
        log = os.path.join(self.user, "outpost.log")
        if os.path.exists(log):
            os.remove(log)
        out = subprocess.run([self.outpost, "--headless", "--frames", "2", "--data-dir", self.user],
                             capture_output=True, text=True)
        text = out.stdout + out.stderr
        problems = []
        if out.returncode != 0:
            problems.append(f"the next run exited {out.returncode}")
        for line in text.splitlines():
            if "[SaveManager] Error" in line or "is unreadable" in line:
                problems.append("the next run logged: " + line.strip())
        return problems

    def round(self, kind, n, wall, seconds):
        try:
            before = counters(*snapshot(self.user))
        except (ValueError, UnicodeDecodeError):
            before = self.last  # a damaged save the next run kept: compare with the last good one
        killed, played = self.run_killed(kind, n, wall, seconds)
        problems = []
        try:
            after = counters(*snapshot(self.user))
        except (ValueError, UnicodeDecodeError) as e:
            return [f"a save does not parse: {e}"], played, killed
        problems += compare(before, after)
        self.last = after
        # Play time counts only in GAME, after the boot and the opening move (a few seconds).
        lost = played - (after["GameplayDuration"] - before["GameplayDuration"])
        # The game time reached is estimated from the wall time; the margin covers a machine that
        # ran slower during the round than while the speed was measured.
        allowed = STORE_INTERVAL + DURATION_REFRESH + 10.0 + 0.5 * played
        if after["Level"] == before["Level"] and lost > allowed:
            problems.append(f"lost {lost:.0f} s of play (about {played:.0f} s played, {allowed:.0f} s allowed)")
        problems += self.verify_run()
        return problems, played, killed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outpost")
    parser.add_argument("rounds", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work")
    parser.add_argument("--max-wall", type=float, default=6.0, help="longest random run, wall seconds")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("ROUNDS must be at least 1")
    work = args.work or tempfile.mkdtemp(prefix="outpost_kill_")
    os.makedirs(work, exist_ok=True)
    harness = Harness(args.outpost, work, args.seed)
    if not harness.strace:
        print("killtest: strace is missing or cannot trace here (scripts/bootstrap installs it); only random kills",
              file=sys.stderr)
    harness.calibrate()
    failures = 0
    for i in range(args.rounds):
        if i and i % 10 == 0:
            harness.calibrate()  # the machine's load changes over a long run
        if harness.strace and i % 2 == 1:
            # A short run that quits: its last store (both files: 4 fsyncs, 2 of each other
            # operation) is where the kill lands; a later call number lets the run end.
            kind = FILE_OPS[(i // 2) % len(FILE_OPS)]
            n = 1 + harness.rng.randrange(4 if kind == "fsync" else 2)
            wall, seconds = 300.0, round(harness.rng.uniform(4, 30), 1)
        else:
            kind, n = "random", 0
            wall, seconds = harness.rng.uniform(0.3, args.max_wall), 100000
        problems, played, killed = harness.round(kind, n, wall, seconds)
        what = f"at {kind} #{n}" if kind != "random" else f"after {wall:.1f} s"
        what = ("killed " if killed else "not killed (it ended first) ") + what
        status = "ok" if not problems else "FAIL: " + "; ".join(problems)
        print(f"round {i + 1}: {what} (~{played:.0f} s of game time): {status}", flush=True)
        failures += bool(problems)
    print(f"killtest: {args.rounds} rounds, {failures} failures (work folder {work})")
    if not failures and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
