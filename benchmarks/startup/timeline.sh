#!/usr/bin/env bash
# Where the start-up time goes: one first start (an empty data folder, the dictionary copied) and
# one warm start (the same folder again) of the app offscreen, each printed as a timeline of
# milliseconds since main() began: the app's log lines (also in a release build, whose log is
# otherwise off), Qt's messages, and the milestones (application object, fonts, QML engine,
# window, each screen built and its view made, each frame drawn until the menu is on screen).
# The compiled QML goes to a cache of this run's own, warmed by one start first, as on a
# learner's machine after the first start; QML files the cache cannot serve show as
# "Checksum mismatch ..." lines (qt.qml.diskcache).
#
#   benchmarks/startup/timeline.sh [path/to/genuvo]      (default: build/release/bin/genuvo)
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-$here/build/release/bin/genuvo}"
[ -x "$app" ] || { echo "no app at $app (build it first: cmake --build --preset release)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work"
export QT_LOGGING_RULES="qt.qml.diskcache.debug=true"

accepted() {
  mkdir -p "$1"
  printf '{"format": 1, "values": {"agbAccepted": {"int": 1}}}\n' >"$1/preferences.json"
}

run() { # label, data folder
  echo "== $1"
  GENUVO_STARTUP_TIMELINE=1 "$app" --data-dir "$2" --report-startup --quit-after 1 2>&1 >/dev/null | grep '^\['
}

accepted "$work/warmup"
GENUVO_STARTUP_TIMELINE=1 "$app" --data-dir "$work/warmup" --report-startup --quit-after 1 >/dev/null 2>&1
accepted "$work/data"
run "first start (content copied)" "$work/data"
run "warm start" "$work/data"
