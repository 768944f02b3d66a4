#!/usr/bin/env bash
# Measures the CPU use of the open, idle app window, in two states: the first screen with the
# terms dialogue (a fresh data folder) and the screen after loading (terms accepted beforehand).
# Usage: benchmarks/idle/measure-idle-cpu.sh [path/to/genuvo] [settle-seconds] [measure-seconds]
# Starts the app offscreen, lets it settle (start-up, loading), then reads the process's
# user+system CPU time from /proc over the measuring window and prints the share of one core.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/default/bin/genuvo}"
settle="${2:-5}"
window="${3:-10}"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work}"
hz=$(getconf CLK_TCK)

measure() { # label, data folder
  "$bin" --data-dir "$2" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  local t0 t1 s0 s1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
  sleep "$window"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  awk -v l="$1" -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
    'BEGIN { cpu = (b - a) / hz; wall = e - s; printf "idle CPU, %-14s %.2f%% of one core (%.3f s CPU over %.1f s)\n", l ":", 100 * cpu / wall, cpu, wall }'
}

measure "terms dialogue" "$work/fresh"
mkdir -p "$work/accepted"
printf '{"format": 1, "values": {"agbAccepted": {"int": 1}}}\n' >"$work/accepted/preferences.json"
measure "after loading" "$work/accepted"
