#!/usr/bin/env bash
# Measures the start-up of the real app offscreen, from process start to the moment the loading
# sequence reports "Everything is done loading!", for the two cases that matter:
#   first start   an empty data folder: the dictionary is copied into it, the user database made
#   second start  the same folder again: the working copy is kept
# The terms are marked as accepted beforehand, so no input is needed. Prints the median and the
# worst of RUNS runs of each (wall clock from spawning the process, and the app's own figure from
# main() on), and the frames the sequence took.
#
#   benchmarks/startup/measure-startup.sh [path/to/genuvo] [RUNS]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-$here/build/default/bin/genuvo}"
runs="${2:-7}"
[ -x "$app" ] || { echo "no app at $app (build it first: cmake --build --preset default)" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run in the given data folder: prints "<wall ms> <app ms> <frames>".
one_run() {
  local data="$1" fifo="$work/out" start end line
  rm -f "$fifo"; mkfifo "$fifo"
  start=$(date +%s%N)
  "$app" --data-dir "$data" --report-startup --quit-after 10 >"$fifo" 2>/dev/null &
  local pid=$!
  line=""
  while IFS= read -r l; do
    case "$l" in startup*) line="$l"; break ;; esac
  done <"$fifo"
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$line" ] || { echo "the app did not report its start-up" >&2; exit 1; }
  local ms=${line#*ms=}; ms=${ms%% *}
  local frames=${line#*frames=}
  echo "$(( (end - start) / 1000 )) $ms $frames" | awk '{ printf "%.1f %s %s\n", $1 / 1000, $2, $3 }'
}

accepted_prefs() {
  mkdir -p "$1"
  printf '{"format": 1, "values": {"agbAccepted": {"int": 1}}}\n' >"$1/preferences.json"
}

summary() { # label, file of "wall app frames" lines
  sort -n "$2" | awk -v label="$1" '
    { wall[NR] = $1; appms[NR] = $2; frames[NR] = $3 }
    END {
      m = int((NR + 1) / 2)
      maxw = 0; for (i = 1; i <= NR; i++) if (wall[i] > maxw) maxw = wall[i]
      printf "%-13s median %7.1f ms   worst %7.1f ms   (in the app from main(): median %s ms)   frames %s   runs %d\n",
             label, wall[m], maxw, appms[m], frames[m], NR
    }'
}

: >"$work/first"; : >"$work/second"
for i in $(seq "$runs"); do
  data="$work/data$i"
  accepted_prefs "$data"
  one_run "$data" >>"$work/first"
  one_run "$data" >>"$work/second"
done
echo "start-up of $app (content: $(du -h "$(dirname "$app")/../share/genuvo/my_database.sqlite" 2>/dev/null | cut -f1))"
summary "first start" "$work/first"
summary "second start" "$work/second"
