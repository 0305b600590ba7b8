#!/usr/bin/env python3
"""Kills the game with SIGKILL while it buys coin packs, again and again, and checks that every
purchase the store approved was granted exactly once and nothing else was.

Each round plays on the same data folder: the shop is opened and the first coin pack bought every
half second, the store answering by a seeded script of approvals, declines and failures; the game
is killed at a random moment once the buying has begun (between an approval, its grant, the save's
write and the store's finish, as it falls). A last run lets the store deliver what is unfinished.
Then the coins in Player.es3 must equal the start plus 500 for each approved purchase in the
store's history, and the store must hold nothing unfinished.
Usage: purchase_kill.py OUTPOST ROUNDS [--seed S] [--work DIR]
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

START_MONEY = 1000
PACK = 500  # outpost.money1


def buy_script(path):
    lines = ["10.50 tap 480 696"]  # Buttons/Shop
    t = 11.5
    while t < 90:
        lines.append(f"{t:.2f} tap 98 119")  # ShopView/Money1/Buy
        t += 0.5
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_save(user):
    os.makedirs(os.path.join(user, "Save"), exist_ok=True)
    player = {"GameplayStarted": {"bool": True}, "TutoDone": {"bool": True}, "LevelName": {"string": "Planet_Aurora"},
              "Money": {"int": START_MONEY}}
    with open(os.path.join(user, "Save", "Player.es3"), "w") as f:
        json.dump({"format": "oxygen-outpost-save", "version": 1, "values": player}, f)


def stored(user, key):
    with open(os.path.join(user, "Save", "Player.es3")) as f:
        v = json.load(f)["values"].get(key)
    return None if v is None else next(iter(v.values()))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("outpost")
    p.add_argument("rounds", type=int)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--work")
    a = p.parse_args()
    rng = random.Random(a.seed)
    work = a.work or tempfile.mkdtemp(prefix="purchase_kill")
    user = os.path.join(work, "user")
    shutil.rmtree(user, ignore_errors=True)
    write_save(user)
    script = os.path.join(work, "buy.txt")
    buy_script(script)
    failures = 0
    for r in range(a.rounds):
        decisions = ",".join(rng.choice(["approve", "approve", "decline", "fail"]) for _ in range(40))
        log = open(os.path.join(work, f"round{r}.txt"), "w")
        proc = subprocess.Popen([a.outpost, "--headless", "--seconds", "100000", "--data-dir", user, "--input", script,
                                 "--purchases", decisions], stdout=log, stderr=subprocess.STDOUT)
        # Once the first press of the pack's button is logged, a random moment later.
        deadline = time.time() + 120
        path = os.path.join(work, f"round{r}.txt")
        while time.time() < deadline and proc.poll() is None:
            with open(path, errors="replace") as f:
                if "Money1/Buy'" in f.read():
                    break
            time.sleep(0.05)
        time.sleep(rng.uniform(0, 2.5))
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        log.close()
        print(f"round {r}: killed after {decisions.count('approve')} approvals scripted")
    final = subprocess.run([a.outpost, "--headless", "--seconds", "4", "--data-dir", user], capture_output=True, text=True)
    if final.returncode != 0:
        print("FAIL: the last run exited", final.returncode, final.stdout[-500:], final.stderr[-500:])
        return 1
    with open(os.path.join(user, "store_purchases.json")) as f:
        store = json.load(f)
    approved = sum(1 for t in store.get("history", []) if t["product"] == "outpost.money1")
    money = stored(user, "Money")
    expected = START_MONEY + PACK * approved
    if store.get("unfinished"):
        print("FAIL: the store still holds unfinished purchases:", store["unfinished"])
        failures += 1
    if money != expected:
        print(f"FAIL: {approved} purchases approved, the save holds {money} coins, expected {expected}")
        failures += 1
    print(f"{a.rounds} rounds, {approved} purchases approved, {money} coins: {'FAIL' if failures else 'OK'}")
    if not a.work and not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
