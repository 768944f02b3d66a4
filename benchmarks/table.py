#!/usr/bin/env python3
"""The benchmark table: every figure with its target and the floor it is compared with, measured
in the same run on this machine. Called by scripts/bench after it has built the release preset;
it can be run on its own against any build:

    benchmarks/table.py --bin build/release/bin [--runs 7]

Whole-process figures (start-up, idle CPU, peak memory, installed size) are measured here from
outside the processes, the app and its floor (floor_window, a minimal Qt Quick window showing one
text) in turn, A B A B ..., so both see the same machine; the menu drawn after loading, the rounds
and the idle round come from bench_window, the app composed as main() composes it with a scripted
learner; the in-process figures come from the
benchmark programs' --table mode, which measure each operation next to its floor in the same way.
Each figure is the median of its runs, the ratio the median of the ratios pair by pair. The
processes get a cache of compiled QML of their own, warmed by one uncounted start of each; "first
start" is the first start in a new data folder (the content copied), not the first after install."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ACCEPTED = '{"format": 1, "values": {"agbAccepted": {"int": 1}}}\n'


def proc_status(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Run:
    """One process, started now, read until a line with `marker`; the wall time to that line and
    the peak resident memory then (VmHWM, KiB). The process is left running until stop()."""

    def __init__(self, args, marker, timeout=60.0):
        self.start = time.perf_counter()
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.line = None
        deadline = self.start + timeout
        for line in self.proc.stdout:
            if line.startswith(marker):
                self.line = line.strip()
                break
            if time.perf_counter() > deadline:
                break
        self.ms = (time.perf_counter() - self.start) * 1000.0
        self.peak_kib = proc_status(self.proc.pid, "VmHWM")
        if self.line is None:
            self.stop()
            raise RuntimeError(f"{args[0]} did not print {marker!r}")

    def wait_for(self, marker, timeout=300.0):
        """Reads on until a line with `marker`; that line becomes the one fields are read from."""
        deadline = time.perf_counter() + timeout
        for line in self.proc.stdout:
            if line.startswith(marker):
                self.line = line.strip()
                return
            if time.perf_counter() > deadline:
                break
        self.stop()
        raise RuntimeError(f"no line {marker!r}")

    def field(self, name):
        for part in self.line.split():
            if part.startswith(name + "="):
                return float(part.split("=", 1)[1])
        return None

    def idle_cpu(self, settle, window):
        """Share of one core the process uses over `window` seconds after `settle` seconds."""
        time.sleep(settle)
        c0, t0 = cpu_seconds(self.proc.pid), time.perf_counter()
        time.sleep(window)
        c1, t1 = cpu_seconds(self.proc.pid), time.perf_counter()
        return 100.0 * (c1 - c0) / (t1 - t0)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


def median(values):
    return statistics.median(values) if values else float("nan")


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, unit, floor_name, floor_value, ratio, target):
        self.rows.append((figure, value, unit, floor_name, floor_value, ratio, target))
        print(f"  {figure}: {value:.3g} {unit} (floor {floor_value:.3g} {unit}, {ratio:.2f}x)", file=sys.stderr, flush=True)

    def print(self, title):
        print(title)
        print()
        print("| figure | measured | target | floor (same run) | ratio |")
        print("|---|---|---|---|---|")
        for figure, value, unit, floor_name, floor_value, ratio, target in self.rows:
            fmt = (lambda v: f"{v:.1f}") if unit in ("ms", "MiB", "%") and value >= 10 else (lambda v: f"{v:.3g}")
            floor_text = f"{floor_name}: {fmt(floor_value)} {unit}" if floor_name else "-"
            ratio_text = f"{ratio:.2f}x" if ratio == ratio and floor_name else "-"
            print(f"| {figure} | {fmt(value)} {unit} | {target} | {floor_text} | {ratio_text} |")


def app_args(bin_dir, data, *extra):
    return [os.path.join(bin_dir, "genuvo"), "--data-dir", data, *extra]


def floor_args(bin_dir, *extra):
    return [os.path.join(bin_dir, "floor_window"), *extra]


def startup(table, bin_dir, runs, work):
    # One start of each first, not counted: the compiled QML lands in the (private) cache, as on
    # a learner's machine after the first start.
    Run(floor_args(bin_dir), "shown").stop()
    Run(app_args(bin_dir, accepted_folder(work, "warmup"), "--report-startup", "--quit-after", "60"), "startup").stop()
    first, warm, floor, ratios_first, ratios_warm = [], [], [], [], []
    peak_app, peak_floor, ratios_peak = [], [], []
    for i in range(runs):
        data = os.path.join(work, f"start{i}")
        os.makedirs(data)
        with open(os.path.join(data, "preferences.json"), "w") as f:
            f.write(ACCEPTED)
        fl = Run(floor_args(bin_dir), "shown"); fl.stop()
        a = Run(app_args(bin_dir, data, "--report-startup", "--quit-after", "60"), "startup"); a.stop()
        fl2 = Run(floor_args(bin_dir), "shown"); fl2.stop()
        w = Run(app_args(bin_dir, data, "--report-startup", "--quit-after", "60"), "startup"); w.stop()
        floor += [fl.ms, fl2.ms]
        first.append(a.ms)
        warm.append(w.ms)
        ratios_first.append(a.ms / fl.ms)
        ratios_warm.append(w.ms / fl2.ms)
        peak_app.append(w.peak_kib / 1024.0)
        peak_floor.append(fl2.peak_kib / 1024.0)
        ratios_peak.append(w.peak_kib / fl2.peak_kib)
    table.add("start-up, first start (content copied), to the loaded menu", median(first), "ms",
              "minimal Qt Quick window", median(floor), median(ratios_first), "<= 5x floor")
    table.add("start-up, warm start, to the loaded menu", median(warm), "ms",
              "minimal Qt Quick window", median(floor), median(ratios_warm), "<= 3x floor")
    table.add("peak memory at the menu (VmHWM)", median(peak_app), "MiB",
              "minimal Qt Quick window", median(peak_floor), median(ratios_peak), "<= 1.5x floor")


def idle(table, bin_dir, work, settle, window):
    data = os.path.join(work, "idle")
    os.makedirs(data)
    with open(os.path.join(data, "preferences.json"), "w") as f:
        f.write(ACCEPTED)
    fl = Run(floor_args(bin_dir, "--stay", str(settle + window + 5)), "shown")
    floor_cpu = fl.idle_cpu(settle, window)
    floor_peak = proc_status(fl.proc.pid, "VmHWM") / 1024.0
    fl.stop()
    a = Run(app_args(bin_dir, data, "--report-startup", "--quit-after", str(settle + window + 30)), "startup")
    app_cpu = a.idle_cpu(settle, window)
    # The peak once the menu has stood a while: the round's view compiled ahead after the menu's
    # first frame and the day's backup made a few seconds later are in it.
    app_peak = proc_status(a.proc.pid, "VmHWM") / 1024.0
    a.stop()
    table.add("idle CPU of the open window at the menu", app_cpu, "%", "minimal Qt Quick window", floor_cpu,
              app_cpu / floor_cpu if floor_cpu > 0 else float("nan"), "<= 1 % of one core")
    table.add(f"peak memory after {settle + window:.0f} s at the menu (round view compiled ahead, daily backup)",
              app_peak, "MiB", "minimal Qt Quick window", floor_peak, app_peak / floor_peak, "figure")


def accepted_folder(work, name):
    data = os.path.join(work, name)
    os.makedirs(data)
    with open(os.path.join(data, "preferences.json"), "w") as f:
        f.write(ACCEPTED)
    return data


def window(table, bin_dir, work, runs, rounds, settle, idle_window):
    """The app in its window, scripted (bench_window): the menu drawn after loading, against the
    minimal window drawing a changed text; then rounds, the peak memory after them and the idle
    CPU in the next round."""
    shown, redrawn, ratios = [], [], []
    data = accepted_folder(work, "window")
    for _ in range(runs):
        fl = Run(floor_args(bin_dir), "shown")
        fl.wait_for("redrawn")
        fl.stop()
        a = Run([os.path.join(bin_dir, "bench_window"), "--data-dir", data, "--rounds", "0", "--stay", "0"], "menu-shown")
        a.stop()
        shown.append(a.field("ms"))
        redrawn.append(fl.field("ms"))
        ratios.append(shown[-1] / redrawn[-1])
    table.add("menu shown after loading (first frame drawn)", median(shown), "ms", "minimal window drawing a changed text",
              median(redrawn), median(ratios), "<= 2 display frames (33 ms)")
    fl = Run(floor_args(bin_dir, "--stay", str(settle + idle_window + 5)), "shown")
    floor_peak = fl.peak_kib / 1024.0
    fl.wait_for("redrawn")
    floor_cpu = fl.idle_cpu(settle, idle_window)
    fl.stop()
    a = Run([os.path.join(bin_dir, "bench_window"), "--data-dir", data, "--rounds", str(rounds), "--stay",
             str(settle + idle_window + 5)], "rounds", timeout=60.0 + 20.0 * rounds)
    peak = a.field("rss-peak-kib") / 1024.0
    a.wait_for("round-shown")
    cpu = a.idle_cpu(settle, idle_window)
    a.stop()
    table.add(f"peak memory after {rounds} rounds (VmHWM)", peak, "MiB", "minimal Qt Quick window", floor_peak,
              peak / floor_peak, "<= 1.5x floor")
    table.add("idle CPU of the open window in a round (no input)", cpu, "%", "minimal Qt Quick window", floor_cpu,
              cpu / floor_cpu if floor_cpu > 0 else float("nan"), "<= 1 % of one core")


def in_process(table, bin_dir, program, *args):
    out = subprocess.run([os.path.join(bin_dir, program), "--table", *args], capture_output=True, text=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    rows = 0
    for line in out.stdout.splitlines():
        if line.startswith("TABLE|"):
            _, figure, ms, floor_name, floor_ms, ratio, target = line.split("|")
            table.add(figure, float(ms), "ms", floor_name, float(floor_ms), float(ratio), target)
            rows += 1
    if rows == 0:
        print(f"{program} --table printed no row:\n{out.stdout}\n{out.stderr}", file=sys.stderr)


def installed_size(table, build_dir, work):
    prefix = os.path.join(work, "install")
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], check=True, capture_output=True)
    total = 0
    for root, _, files in os.walk(prefix):
        for name in files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                total += os.path.getsize(path)
    content = 0
    for root, _, files in os.walk(prefix):
        for name in files:
            if name == "my_database.sqlite":
                content += os.path.getsize(os.path.join(root, name))
    table.add("installed tree (cmake --install)", total / 1048576.0, "MiB", "of it the content database",
              content / 1048576.0, total / content if content else float("nan"), "content + a few MiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--runs", type=int, default=7, help="start-up pairs (default 7)")
    parser.add_argument("--idle-settle", type=float, default=3.0)
    parser.add_argument("--idle-window", type=float, default=10.0)
    parser.add_argument("--rounds", type=int, default=10, help="rounds before the memory figure (default 10)")
    parser.add_argument("--title", default="")
    args = parser.parse_args()
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    os.environ.setdefault("QT_QUICK_BACKEND", "software")
    work = tempfile.mkdtemp(prefix="genuvo-bench-")
    os.environ.setdefault("XDG_RUNTIME_DIR", work)
    # A cache of compiled QML of this run's own: other builds of the app on the machine (tests,
    # other build folders) share the user's cache and would invalidate each other's entries.
    os.environ["XDG_CACHE_HOME"] = os.path.join(work, "cache")
    table = Table()
    sections = [
        ("start-up", lambda: startup(table, args.bin, args.runs, work)),
        ("idle CPU at the menu", lambda: idle(table, args.bin, work, args.idle_settle, args.idle_window)),
        ("the window", lambda: window(table, args.bin, work, max(3, args.runs // 2), args.rounds, args.idle_settle,
                                      args.idle_window)),
        ("one answer", lambda: in_process(table, args.bin, "bench_stores")),
        ("search", lambda: in_process(table, args.bin, "bench_search")),
        ("curriculum", lambda: in_process(table, args.bin, "bench_curriculum")),
        ("frame", lambda: in_process(table, args.bin, "bench_frameloop")),
        ("installed tree", lambda: installed_size(table, os.path.dirname(os.path.abspath(args.bin)), work)),
    ]
    try:
        for name, measure in sections:
            try:
                measure()
            except (RuntimeError, OSError, subprocess.CalledProcessError) as e:
                # The other figures are still worth having; the table says what is missing.
                print(f"{name}: not measured ({e})", file=sys.stderr)
                table.rows.append((f"{name}: NOT MEASURED ({e})", float("nan"), "", "", float("nan"), float("nan"), "-"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    table.print(args.title)


if __name__ == "__main__":
    main()
