#!/usr/bin/env python3
"""Kills the headless app (genuvo_crash_player) with SIGKILL at random moments and checks what it
leaves behind: both database files pass PRAGMA integrity_check, preferences.json parses, every
answer, crown, own lesson and preference save the player reported as done is there, and the next
start reaches the menu.

    tests/crash/run.py --build build/default [--kills 200] [--seed 1]

About one start in five is a first start on an empty data folder, killed early (the copy of the
content database); the others go on with the folder of the last kill and are killed during play:
most a few milliseconds after the player starts on an answer, the round-over screen, an own-lesson
insert or a preference save, the rest at a random time. Prints per kill phase
how many kills there were and, at the end, "<n> kills, <d> damaged, <a> answers lost".
Exit status 0 when nothing was damaged or lost.
"""
import argparse
import collections
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


# Phases a kill can aim at, with how long after the phase starts it may fall (seconds).
TARGETS = [("answer", 0.5), ("roundover", 0.05), ("ownlesson", 0.004), ("prefs", 0.004)]


def integrity(path):
    if not os.path.exists(path):
        return "ok"
    try:
        con = sqlite3.connect(path, timeout=10)
        try:
            rows = con.execute("PRAGMA integrity_check").fetchall()
        finally:
            con.close()
    except sqlite3.Error as e:
        return "error: %s" % e
    return "ok" if rows == [("ok",)] else "; ".join(r[0] for r in rows)


def query(path, sql, args=()):
    con = sqlite3.connect(path, timeout=10)
    try:
        return con.execute(sql, args).fetchall()
    finally:
        con.close()


class Reported:
    """What the player said was done, over all runs on one data folder."""

    def __init__(self):
        self.answers = {}   # word -> (right, wrong)
        self.crowns = {}    # lesson -> (bronze, silver, gold)
        self.lessons = set()
        self.pref = 0

    def take(self, line):
        parts = line.split()
        if not parts:
            return
        if parts[0] == "ANSWER":
            self.answers[int(parts[1])] = (int(parts[2]), int(parts[3]))
        elif parts[0] == "CROWN":
            self.crowns[int(parts[1])] = tuple(int(p) for p in parts[2:5])
        elif parts[0] == "OWNLESSON":
            self.lessons.add(int(parts[1]))
        elif parts[0] == "OWNLESSONDELETE":
            self.lessons.discard(int(parts[1]))
        elif parts[0] == "PREF":
            self.pref = max(self.pref, int(parts[1]))


def check(folder, reported):
    """The damage found in the folder (a list of texts) and the number of answers lost."""
    damage = []
    content = os.path.join(folder, "data", "my_database.sqlite")
    stats = os.path.join(folder, "data", "my_stats.sqlite")
    for path in (content, stats):
        result = integrity(path)
        if result != "ok":
            damage.append("%s: %s" % (os.path.basename(path), result))
    prefs_path = os.path.join(folder, "preferences.json")
    prefs = {}
    if os.path.exists(prefs_path):
        try:
            with open(prefs_path, encoding="utf-8") as f:
                prefs = json.load(f)
        except (ValueError, OSError) as e:
            damage.append("preferences.json: %s" % e)
    lost = 0
    if damage:
        return damage, lost
    if reported.answers:
        rows = {w: (r, wr) for w, r, wr in query(stats, "SELECT word_id, right, wrong FROM stats_words")}
        for word, (right, wrong) in reported.answers.items():
            have = rows.get(word)
            if have is None or have[0] < right or have[1] < wrong:
                lost += 1
    if reported.crowns:
        rows = {l: (b, s, g) for l, b, s, g in query(stats, "SELECT lesson_id, bronze, silver, gold FROM stats_lessons")}
        for lesson, crowns in reported.crowns.items():
            have = rows.get(lesson)
            if have is None or any(h < c for h, c in zip(have, crowns)):
                damage.append("crowns of lesson %d: %s, reported %s" % (lesson, have, crowns))
    if reported.lessons:
        ids = {r[0] for r in query(stats, "SELECT id FROM user_lesson")}
        for lesson in reported.lessons - ids:
            damage.append("own lesson %d missing" % lesson)
    if reported.pref:
        value = prefs.get("values", {}).get("crashHarnessCounter", {}).get("int", 0)
        if value < reported.pref:
            damage.append("preference counter %s, reported %d" % (value, reported.pref))
    return damage, lost


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/default", help="build tree with bin/genuvo_crash_player")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true", help="keep the data folders")
    args = ap.parse_args()

    player = os.path.join(args.build, "bin", "genuvo_crash_player")
    packaged = os.path.join(args.build, "share", "genuvo")
    if not os.access(player, os.X_OK):
        sys.exit("no %s: build the tree first" % player)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    runtime = None
    if "XDG_RUNTIME_DIR" not in env:
        runtime = tempfile.mkdtemp(prefix="genuvo-crash-run-")
        env["XDG_RUNTIME_DIR"] = runtime
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="genuvo-crash-")
    folder = None
    reported = None
    phases = collections.Counter()
    damaged = 0
    lost_total = 0
    failed_starts = 0
    for kill in range(args.kills):
        fresh = folder is None or rng.random() < 0.2
        if fresh:
            if folder is not None:
                shutil.rmtree(folder, ignore_errors=True)  # sound: only damaged folders are kept
            folder = os.path.join(work, "data-%03d" % kill)
            reported = Reported()
        seed = args.seed * 100000 + kill
        proc = subprocess.Popen([player, "--data", folder, "--packaged", packaged, "--seed", str(seed)],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        lines = []
        # Most kills of a started app aim at one kind of write: a few milliseconds after the
        # player says it starts on it (the writes themselves take about that long); the rest
        # come at a random time.
        target = None if fresh or rng.random() < 0.3 else rng.choice(TARGETS)
        seen = threading.Event()

        def read():
            for line in proc.stdout:
                lines.append(line.strip())
                if target and line.strip() == "PHASE " + target[0]:
                    seen.set()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        started = time.monotonic()
        if target:
            seen.wait(60)
            time.sleep(rng.uniform(0.0, target[1]))
        else:
            time.sleep(rng.uniform(0.0, 1.5) if fresh else rng.uniform(0.3, 6.0))
        delay = time.monotonic() - started
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        reader.join(5)
        for line in lines:
            reported.take(line)
        phase = "start"
        if "MENU" not in lines:
            phase = "content copy (first start)" if fresh else "start"
        else:
            for line in reversed(lines):
                if line.startswith("PHASE "):
                    phase = line[6:]
                    break
            else:
                phase = "menu"
        phases[phase] += 1

        damage, lost = check(folder, reported)
        # The next start reaches the menu.
        nxt = subprocess.run([player, "--data", folder, "--packaged", packaged, "--check"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True, timeout=180)
        if nxt.returncode != 0 or "MENU" not in nxt.stdout.split():
            damage.append("the next start did not reach the menu (exit %d)" % nxt.returncode)
            failed_starts += 1
        if damage or lost:
            damaged += 1 if damage else 0
            lost_total += lost
            print("kill %d (%s, after %.2f s): %s%s" % (kill + 1, phase, delay, "; ".join(damage),
                                                       (" %d answers lost" % lost) if lost else ""), flush=True)
            shutil.copytree(folder, os.path.join(work, "damaged-%03d" % kill))
            folder = None  # go on with a fresh folder
        elif (kill + 1) % 20 == 0:
            print("%d kills so far" % (kill + 1), flush=True)
    print("kills by phase: " + ", ".join("%s %d" % (p, n) for p, n in sorted(phases.items())))
    print("%d kills, %d damaged, %d answers lost" % (args.kills, damaged, lost_total))
    if runtime:
        shutil.rmtree(runtime, ignore_errors=True)
    if not args.keep and damaged == 0 and lost_total == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("data folders in %s" % work)
    return 0 if damaged == 0 and lost_total == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
