#!/usr/bin/env bash
# Measures the CPU use of the open, idle app window.
# Usage: benchmarks/idle/measure-idle-cpu.sh [path/to/genuvo] [settle-seconds] [measure-seconds]
# Starts the app offscreen with a fresh data folder, lets it settle (start-up, loading), then reads
# the process's user+system CPU time from /proc over the measuring window and prints the share of
# one core it used.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/default/bin/genuvo}"
settle="${2:-5}"
window="${3:-10}"
data="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data}"
"$bin" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$window"
t1=$(ticks); s1=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
  'BEGIN { cpu = (b - a) / hz; wall = e - s; printf "idle CPU: %.2f%% of one core (%.3f s CPU over %.1f s)\n", 100 * cpu / wall, cpu, wall }'
