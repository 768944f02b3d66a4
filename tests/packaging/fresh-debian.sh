#!/usr/bin/env bash
# Installs the Genuvo .deb on a freshly bootstrapped Debian 12 (bookworm) root and checks that it
# works there: dependencies resolve from the mirror, --version/--help without a display, a first
# start under Xvfb as a normal user with an empty home (terms screen, accepted with the keyboard,
# then the menu), the desktop entry, the AppStream file, the genuvo: link handler, and that
# remove + purge leave nothing of ours behind except the learner's data folder.
#
# Run by hand as root (debootstrap, chroot and mounts need it); not part of scripts/test:
#
#   tests/packaging/fresh-debian.sh                  # builds the .deb in build/package if missing
#   tests/packaging/fresh-debian.sh --deb FILE.deb   # checks a given package
#   tests/packaging/fresh-debian.sh --from-source    # builds it first in a second fresh root
#                                                    # (scripts/setup, release preset, cpack)
#
# Options: --root DIR (under /tmp, default /tmp/genuvo-fresh; it is deleted and bootstrapped anew),
# --out DIR (screenshots and logs, default /tmp/genuvo-fresh-out), --mirror URL,
# --keep (leave the root in place for a look; it is unmounted either way). With --from-source the
# .deb is made from a clone of the committed tree in its own fresh root ("<root>-build"), so the
# root that installs it has none of the build packages.
# Needs the network to reach the Debian mirror. Prints one PASS/FAIL line per check and a summary;
# exits 0 only when every check passed.
set -uo pipefail

SRC="$(cd "$(dirname "$0")/../.." && pwd)"
ROOT=/tmp/genuvo-fresh
OUT=/tmp/genuvo-fresh-out
MIRROR=http://deb.debian.org/debian
DEB=
KEEP=0
FROM_SOURCE=0
while [ $# -gt 0 ]; do
  case "$1" in
    --deb) DEB="$2"; shift 2 ;;
    --root) ROOT="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    --mirror) MIRROR="$2"; shift 2 ;;
    --keep) KEEP=1; shift ;;
    --from-source) FROM_SOURCE=1; shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian.sh needs root (debootstrap, chroot, mounts)." >&2
  exit 2
fi
BUILDROOT="$ROOT-build"
case "$ROOT" in
  /|/usr|/usr/*|/home|/root|"$SRC"|"$SRC"/*) echo "refusing to use $ROOT as the fresh root" >&2; exit 2 ;;
esac

PASSED=0
FAILED=0
RESULTS=()
pass() { PASSED=$((PASSED + 1)); RESULTS+=("PASS  $1"); echo "PASS  $1"; }
fail() { FAILED=$((FAILED + 1)); RESULTS+=("FAIL  $1${2:+: $2}"); echo "FAIL  $1${2:+: $2}"; }
WARNED=0
warn() { WARNED=$((WARNED + 1)); RESULTS+=("WARN  $1"); echo "WARN  $1"; }
check() { local name="$1"; shift; if "$@"; then pass "$name"; else fail "$name"; fi; }
note() { echo "----  $*"; }

LEARNER=learner
LHOME=/home/$LEARNER
DATA=$LHOME/.local/share/genuvo
XPID=
APID=

in_root() { chroot "$ROOT" "$@"; }
# Runs a command in the root as the learner, with a login session's environment and nothing else.
as_learner() {
  chroot --userspec=$LEARNER:$LEARNER "$ROOT" env -i HOME=$LHOME USER=$LEARNER LOGNAME=$LEARNER \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/$LEARNER_UID "$@"
}

mounted_under() { grep -q " $1/" /proc/mounts; }
unmount_root() {
  local r="$1" m
  for m in dev/pts dev/shm sys proc; do
    if grep -q " $r/$m " /proc/mounts; then umount "$r/$m" || umount -l "$r/$m"; fi
  done
}
unmount_all() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  sleep 0.5
  unmount_root "$ROOT"; unmount_root "$BUILDROOT"
}
cleanup() {
  unmount_all
  local r
  for r in "$ROOT" "$BUILDROOT"; do
    if [ "$KEEP" -eq 0 ] && [ -d "$r" ] && ! mounted_under "$r"; then rm -rf "$r"; fi
  done
}
# bootstrap_root DIR LOG: a new minimal Debian 12 in DIR with the sources an installation has (the
# release, its updates and the security archive), no services started, proc/sys/pts mounted.
bootstrap_root() {
  local r="$1" log="$2"
  case "$r" in /tmp/?*) ;; *) echo "refusing to bootstrap into '$r' (not under /tmp)" >"$log"; return 1 ;; esac
  unmount_root "$r"
  if mounted_under "$r"; then echo "something is still mounted under $r" >"$log"; return 1; fi
  rm -rf "$r"
  debootstrap --variant=minbase bookworm "$r" "$MIRROR" >"$log" 2>&1 || return 1
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb http://deb.debian.org/debian-security bookworm-security main\n' \
    "$MIRROR" "$MIRROR" >"$r/etc/apt/sources.list"
  cp /etc/resolv.conf "$r/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$r/usr/sbin/policy-rc.d"; chmod +x "$r/usr/sbin/policy-rc.d"
  mount -t proc proc "$r/proc"
  mount -t sysfs -o ro sysfs "$r/sys"
  mount -t tmpfs -o mode=1777 shm "$r/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$r/dev/pts"
  chroot "$r" apt-get update -qq >>"$log" 2>&1
}
trap cleanup EXIT

mkdir -p "$OUT"
rm -f "$OUT"/*.png "$OUT"/*.log "$OUT"/*.txt
export DEBIAN_FRONTEND=noninteractive
if ! command -v debootstrap >/dev/null; then
  apt-get install -y --no-install-recommends debootstrap >/dev/null 2>&1 || { fail "debootstrap available"; exit 1; }
fi

# ---- the package ---------------------------------------------------------------------------
if [ "$FROM_SOURCE" -eq 1 ]; then
  # The committed tree, built as the README says on a fresh system (tests and benchmarks left
  # out to save time; they add build packages only, which scripts/setup installs all the same).
  note "building the package from a clone of $(git -C "$SRC" rev-parse --short HEAD) in a fresh root $BUILDROOT"
  if bootstrap_root "$BUILDROOT" "$OUT/build-debootstrap.log" \
     && git clone -q "$SRC" "$BUILDROOT/src/genuvo" \
     && chroot "$BUILDROOT" bash -c 'cd /src/genuvo && scripts/setup' >"$OUT/build-setup.log" 2>&1; then
    pass "scripts/setup installs the build packages on a fresh Debian 12"
  else
    fail "scripts/setup on a fresh Debian 12" "see $OUT/build-debootstrap.log, $OUT/build-setup.log"; exit 1
  fi
  if chroot "$BUILDROOT" bash -c 'cd /src/genuvo && cmake --preset release -DGENUVO_BUILD_TESTS=OFF -DGENUVO_BUILD_BENCHMARKS=OFF \
       && nice cmake --build --preset release -j4 && cd build/release && cpack -G DEB' >"$OUT/build.log" 2>&1; then
    DEB=$(ls "$BUILDROOT"/src/genuvo/build/release/genuvo_*_amd64.deb 2>/dev/null | head -n1)
    [ -n "$DEB" ] && cp "$DEB" "$OUT/" && DEB="$OUT/$(basename "$DEB")"
  fi
  unmount_root "$BUILDROOT"
elif [ -z "$DEB" ]; then
  DEB=$(ls "$SRC"/build/package/genuvo_*_amd64.deb 2>/dev/null | head -n1)
  if [ -z "$DEB" ]; then
    note "building the package in build/package (release preset)"
    (cd "$SRC" && cmake --preset release -B build/package -DGENUVO_BUILD_TESTS=OFF -DGENUVO_BUILD_BENCHMARKS=OFF \
       && cmake --build build/package -j4 && cd build/package && cpack -G DEB) >"$OUT/build.log" 2>&1
    DEB=$(ls "$SRC"/build/package/genuvo_*_amd64.deb 2>/dev/null | head -n1)
  fi
fi
if [ -z "$DEB" ] || [ ! -f "$DEB" ]; then
  fail "package built" "no .deb (see $OUT/build.log)"
  exit 1
fi
pass "package built: $(basename "$DEB") ($(du -h "$DEB" | cut -f1))"
note "Depends: $(dpkg-deb -f "$DEB" Depends)"
note "Recommends: $(dpkg-deb -f "$DEB" Recommends)"
if dpkg-deb -c "$DEB" | awk '{print $6}' | grep -E '\.(sh|py|cmake)$|/CMakeLists\.txt$'; then
  fail "package holds no build scripts"
else
  pass "package holds no build scripts"
fi

if command -v lintian >/dev/null; then
  lintian "$DEB" >"$OUT/lintian.txt" 2>&1
  if ! grep -q '^E:' "$OUT/lintian.txt"; then
    pass "lintian: no errors ($(grep -c '^W:' "$OUT/lintian.txt") warnings, see $OUT/lintian.txt)"
  else
    fail "lintian" "$(grep '^E:' "$OUT/lintian.txt" | head -n3 | tr '\n' ' ')"
  fi
else
  note "lintian not installed here: its check is left out"
fi

# ---- a fresh Debian 12 ---------------------------------------------------------------------
note "bootstrapping Debian 12 into $ROOT"
if bootstrap_root "$ROOT" "$OUT/debootstrap.log"; then
  pass "fresh Debian 12 root (debootstrap minbase)"
else
  fail "fresh Debian 12 root" "see $OUT/debootstrap.log"; exit 1
fi
# A normal user whose home is empty (no skeleton files either).
in_root useradd -M -d $LHOME -s /bin/bash $LEARNER
mkdir -p "$ROOT$LHOME"; in_root chown $LEARNER:$LEARNER $LHOME; chmod 700 "$ROOT$LHOME"
LEARNER_UID=$(in_root id -u $LEARNER)
mkdir -p "$ROOT/run/user/$LEARNER_UID"; in_root chown $LEARNER:$LEARNER /run/user/$LEARNER_UID
chmod 700 "$ROOT/run/user/$LEARNER_UID"

# ---- install ---------------------------------------------------------------------------------
cp "$DEB" "$ROOT/tmp/"
DEBNAME=$(basename "$DEB")
if in_root apt-get install -y "/tmp/$DEBNAME" >"$OUT/apt-install.log" 2>&1; then
  pass "apt-get install ./$DEBNAME resolves its dependencies from the mirror"
else
  fail "apt-get install ./$DEBNAME" "see $OUT/apt-install.log"; exit 1
fi
note "$(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$OUT/apt-install.log")"
in_root dpkg -L genuvo >"$OUT/files.txt"

missing_libs=$(in_root ldd /usr/bin/genuvo | grep 'not found')
if [ -z "$missing_libs" ]; then pass "every library of /usr/bin/genuvo is there"; else fail "libraries" "$missing_libs"; fi
# The sound module (Qt Multimedia, eSpeak NG) is loaded when the first sound plays: its libraries
# come with the package's dependencies too.
if [ -f "$ROOT/usr/lib/genuvo/genuvo_sound.so" ]; then
  missing_libs=$(in_root ldd /usr/lib/genuvo/genuvo_sound.so | grep 'not found')
  if [ -z "$missing_libs" ]; then pass "every library of the sound module is there"; else fail "sound module libraries" "$missing_libs"; fi
else
  fail "sound module installed" "no /usr/lib/genuvo/genuvo_sound.so"
fi

# Every QML module the views import (their import lines) is installed: the package's Depends
# bring them, not the test tools installed below.
missing_modules=
for m in $(grep -h -E '^import Qt' "$SRC"/src/*/*.qml | awk '{print $2}' | sort -u); do
  [ -f "$ROOT/usr/lib/x86_64-linux-gnu/qt6/qml/${m//.//}/qmldir" ] || missing_modules+="$m "
done
if [ -z "$missing_modules" ]; then
  pass "every QML module the views import is installed ($(grep -h -E '^import Qt' "$SRC"/src/*/*.qml | awk '{print $2}' | sort -u | tr '\n' ' '))"
else
  fail "QML modules missing" "$missing_modules"
fi
check "manual page, changelog and copyright file installed" test -s "$ROOT/usr/share/man/man1/genuvo.1.gz" -a \
  -s "$ROOT/usr/share/doc/genuvo/changelog.gz" -a -s "$ROOT/usr/share/doc/genuvo/copyright"
check "German voice of eSpeak NG installed" test -f "$ROOT/usr/lib/x86_64-linux-gnu/espeak-ng-data/de_dict"

# ---- no display: --version, --help, a wrong option -------------------------------------------
out=$(as_learner genuvo --version 2>"$ROOT/tmp/err"); rc=$?
if [ $rc -eq 0 ] && [ "$out" = "Genuvo $(dpkg-deb -f "$DEB" Version)" ] && [ ! -s "$ROOT/tmp/err" ]; then
  pass "genuvo --version without a display: '$out', exit 0"
else
  fail "genuvo --version" "exit $rc, out '$out', err '$(cat "$ROOT/tmp/err")'"
fi
out=$(as_learner genuvo --help 2>"$ROOT/tmp/err"); rc=$?
if [ $rc -eq 0 ] && grep -q -- '--data-dir' <<<"$out" && [ ! -s "$ROOT/tmp/err" ]; then
  pass "genuvo --help without a display: exit 0, $(wc -l <<<"$out") lines"
else
  fail "genuvo --help" "exit $rc, err '$(cat "$ROOT/tmp/err")'"
fi
out=$(as_learner genuvo --no-such-option 2>"$ROOT/tmp/err"); rc=$?
if [ $rc -eq 2 ] && [ -z "$out" ] && [ -s "$ROOT/tmp/err" ]; then
  pass "genuvo --no-such-option: exit 2, '$(head -n1 "$ROOT/tmp/err")'"
else
  fail "genuvo --no-such-option" "exit $rc"
fi
if [ -z "$(ls -A "$ROOT$LHOME")" ]; then
  pass "no data folder made by --version/--help"
else
  fail "no data folder made by --version/--help" "$(ls -A "$ROOT$LHOME")"
fi

# ---- a start without X: the offscreen platform, before any test tool is installed ------------
# Finds QML modules, plugins and data the package fails to bring, before Xvfb's dependencies
# could bring them in by chance.
as_learner env QT_QPA_PLATFORM=offscreen genuvo --data-dir /tmp/offscreen-data --verbose \
  --screenshot /tmp/offscreen.png --quit-after 12 >"$OUT/offscreen.log" 2>&1; rc=$?
cp "$ROOT/tmp/offscreen.png" "$OUT/offscreen.png" 2>/dev/null
bad=$(grep -E -i 'is not installed|module .* not found|cannot load library|could not load|failed to load|unavailable|ReferenceError|TypeError|is not a type' "$OUT/offscreen.log" | head -n5)
if [ $rc -eq 0 ] && [ -s "$OUT/offscreen.png" ] && [ -z "$bad" ]; then
  pass "offscreen start: window drawn, no missing module or plugin in the log"
else
  fail "offscreen start" "exit $rc; ${bad:-see $OUT/offscreen.log}"
fi

# ---- test tools (not part of what a learner needs) --------------------------------------------
if in_root apt-get install -y --no-install-recommends xvfb xdotool x11-apps netpbm desktop-file-utils \
     appstream xdg-utils >"$OUT/apt-tools.log" 2>&1; then
  note "test tools installed (xvfb xdotool x11-apps netpbm desktop-file-utils appstream xdg-utils)"
else
  fail "test tools" "see $OUT/apt-tools.log"; exit 1
fi

# ---- desktop integration ----------------------------------------------------------------------
desktop=/usr/share/applications/org.genuvo.Genuvo.desktop
metainfo=/usr/share/metainfo/org.genuvo.Genuvo.metainfo.xml
if in_root desktop-file-validate $desktop >"$OUT/desktop-validate.txt" 2>&1 && [ ! -s "$OUT/desktop-validate.txt" ]; then
  pass "desktop-file-validate $desktop"
else
  fail "desktop-file-validate" "$(head -n3 "$OUT/desktop-validate.txt")"
fi
if in_root appstreamcli validate --no-net --pedantic $metainfo >"$OUT/appstream-validate.txt" 2>&1; then
  pass "appstreamcli validate $metainfo ($(tail -n1 "$OUT/appstream-validate.txt"))"
else
  fail "appstreamcli validate" "$(grep -E '^[EW]:' "$OUT/appstream-validate.txt" | head -n3)"
fi
check "icon at /usr/share/icons/hicolor/scalable/apps/org.genuvo.Genuvo.svg" \
  test -s "$ROOT/usr/share/icons/hicolor/scalable/apps/org.genuvo.Genuvo.svg"
# desktop-file-utils' trigger has built the MIME cache of the desktop entries by now.
handler=$(as_learner xdg-mime query default x-scheme-handler/genuvo 2>/dev/null)
if [ "$handler" = "org.genuvo.Genuvo.desktop" ] \
   && grep -q '^x-scheme-handler/genuvo=.*org.genuvo.Genuvo.desktop' "$ROOT/usr/share/applications/mimeinfo.cache"; then
  pass "genuvo: links open with org.genuvo.Genuvo.desktop (xdg-mime, mimeinfo.cache)"
else
  fail "genuvo: link handler" "xdg-mime says '$handler'"
fi

# ---- first start under Xvfb as the learner with an empty home ---------------------------------
export DISPLAY_NO=:7
snap() { # snap NAME: screenshot of the X screen to $OUT/NAME.png
  chroot "$ROOT" sh -c "xwd -display $DISPLAY_NO -root -silent | xwdtopnm 2>/dev/null | pnmtopng > /tmp/$1.png" \
    && cp "$ROOT/tmp/$1.png" "$OUT/$1.png"
}
xdo() { as_learner env DISPLAY=$DISPLAY_NO xdotool "$@"; }
key() { xdo key --delay 200 "$@"; sleep 0.8; }
# start_app LOG ARGS...: starts genuvo as the learner in the background; APID is genuvo's own id
# (chroot and env replace themselves), so it can be ended by it.
start_app() {
  local log="$1"; shift
  chroot --userspec=$LEARNER:$LEARNER "$ROOT" env -i HOME=$LHOME USER=$LEARNER LOGNAME=$LEARNER \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/$LEARNER_UID \
    DISPLAY=$DISPLAY_NO genuvo "$@" >"$log" 2>&1 &
  APID=$!
  WIN=
  for _ in $(seq 60); do
    WIN=$(xdo search --onlyvisible --name '^Genuvo$' 2>/dev/null | head -n1)
    [ -n "$WIN" ] && break; sleep 0.5
  done
  [ -n "$WIN" ] || return 1
  # No window manager: place the window, and give it the keyboard.
  xdo windowsize "$WIN" 1280 800 windowmove "$WIN" 0 0 mousemove --window "$WIN" 640 20 windowfocus --sync "$WIN" 2>/dev/null
  return 0
}
stop_app() {
  [ -n "$APID" ] || return 0
  kill "$APID" 2>/dev/null
  for _ in $(seq 20); do kill -0 "$APID" 2>/dev/null || break; sleep 0.25; done
  kill -9 "$APID" 2>/dev/null; wait "$APID" 2>/dev/null; APID=
}
qml_trouble() { grep -E -i 'is not installed|module .* not found|cannot load library|failed to load|unavailable|ReferenceError|TypeError|is not a type' "$1" | head -n3; }

chroot "$ROOT" Xvfb $DISPLAY_NO -screen 0 1280x800x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XPID=$!
for _ in $(seq 50); do [ -e "$ROOT/tmp/.X11-unix/X${DISPLAY_NO#:}" ] && break; sleep 0.2; done

if start_app "$OUT/first-start.log"; then pass "window shown under Xvfb"; else fail "window shown under Xvfb"; fi
sleep 6  # the loading screen, then the terms
snap 1-terms
# The terms: Tab to the first toggle, Space, Tab to the second, Space, Enter proceeds.
key Tab space Tab space Return
sleep 6
snap 2-menu
if kill -0 "$APID" 2>/dev/null; then pass "still running after the terms were accepted"; else fail "still running after the terms"; fi
stop_app
if [ ! -s "$OUT/first-start.log" ]; then
  pass "the terminal stays quiet at a normal start"
else
  fail "quiet terminal" "$(head -c 300 "$OUT/first-start.log")"
fi
check "data folder $DATA made, with the progress database" test -s "$ROOT$DATA/data/my_stats.sqlite"
check "no log file written by the release build without --verbose" test ! -e "$ROOT$DATA/genuvo.log"

# The second start goes straight to the menu (the acceptance was kept). Then, by the mouse at the
# places the 1280x800 window puts them: skip the tutorial, open the settings, scroll to the backup
# part, "Fortschritt sichern ...", and save in Qt's own file dialogue (suggested name, home folder).
# This loads the QML modules only the settings and the file dialogue use.
start_app "$OUT/second-start.log" --verbose
sleep 6
snap 3-second-start
if grep -q 'AGB accepted' "$OUT/second-start.log" && grep -q 'Everything is done loading' "$OUT/second-start.log" \
   && ! grep -q 'AGB not accepted' "$OUT/second-start.log"; then
  pass "terms accepted with the keyboard and kept: the second start loads the menu"
else
  fail "terms accepted with the keyboard" "see $OUT/second-start.log and $OUT/2-menu.png"
fi
click() { xdo mousemove "$1" "$2" sleep 0.4 click 1; sleep "${3:-1.5}"; }
click 640 521                                      # Tutorial überspringen
click 896 32 2                                     # settings
snap 4-settings
xdo mousemove 640 400 sleep 0.3 click --repeat 40 --delay 30 5; sleep 1.5
click 495 446 2.5                                  # Fortschritt sichern ...
snap 5-file-dialogue
for _ in 1 2 3; do                                 # the dialogue's accept button
  click 756 572 0.5
  for _ in $(seq 10); do ls "$ROOT$LHOME"/genuvo-fortschritt-*.genuvo >/dev/null 2>&1 && break 2; sleep 0.5; done
done
stop_app
trouble=$(qml_trouble "$OUT/second-start.log")
if [ -z "$trouble" ]; then
  pass "settings and the backup file dialogue load, no missing QML module (see $OUT/5-file-dialogue.png)"
else
  fail "settings and the backup file dialogue load" "$trouble"
fi
# Qt's own dialogue at times ignores its accept button (and takes no keys: the focus stays in the
# settings behind it); that is reported, not counted as a failure of the package.
if ls "$ROOT$LHOME"/genuvo-fortschritt-*.genuvo >/dev/null 2>&1; then
  pass "progress saved through the dialogue: $(cd "$ROOT$LHOME" && ls genuvo-fortschritt-*.genuvo)"
else
  warn "no backup saved: the file dialogue ignored its accept button (see $OUT/5-file-dialogue.png)"
fi
rm -f "$ROOT$LHOME"/genuvo-fortschritt-*.genuvo

# A shared lesson link opened the way a browser or mail program opens it starts genuvo with it.
LINK='genuvo://ubung?dGllcmUwMSwyNzc3NCwzMDc5OCwzMTQxNyw1MzY3OSw0NTM0OSwxNDY4MCwxNDczLDM0NzQ5LDcwMzcyLDY2NDAy'
as_learner env DISPLAY=$DISPLAY_NO xdg-open "$LINK" >"$OUT/xdg-open.log" 2>&1 &
opener=$!
lpid=
for _ in $(seq 60); do
  for p in $(pgrep -x genuvo); do [ "$(readlink "/proc/$p/root")" = "$ROOT" ] && lpid=$p; done
  [ -n "$lpid" ] && break; sleep 0.25
done
cmdline=$( [ -n "$lpid" ] && tr '\0' ' ' <"/proc/$lpid/cmdline")
sleep 6
snap 6-link
[ -n "$lpid" ] && kill "$lpid" 2>/dev/null
wait "$opener" 2>/dev/null
# The link names the lesson "tiere01"; the imported lesson is in the progress database (or its
# write-ahead log).
if [ "${cmdline#/usr/bin/}" = "genuvo $LINK " ] && cat "$ROOT$DATA"/data/my_stats.sqlite* | grep -a -q tiere01; then
  pass "xdg-open of a genuvo: link starts 'genuvo <link>', the lesson is imported (see $OUT/6-link.png)"
else
  fail "xdg-open of a genuvo: link" "started: '${cmdline:-nothing}'; see $OUT/xdg-open.log"
fi
kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; XPID=
note "the home after the starts: $(cd "$ROOT$LHOME" && find . -mindepth 1 -maxdepth 2 | sort | tr '\n' ' ')"

# ---- remove, then install again and purge -----------------------------------------------------------
# After a remove dpkg keeps the package as "deinstall ok config-files" (rc) while it has a
# maintainer script for the purge (cpack's ldconfig call for the sound module under /usr/lib);
# only "install ok installed" means it is still there.
if in_root apt-get remove -y genuvo >"$OUT/apt-remove.log" 2>&1 \
   && ! in_root dpkg-query -W -f='${Status}' genuvo 2>/dev/null | grep -qx 'install ok installed'; then
  pass "apt-get remove genuvo"
else
  fail "apt-get remove genuvo"
fi
left=$(while read -r f; do if [ -f "$ROOT$f" ] || [ -L "$ROOT$f" ]; then echo "$f"; fi; done <"$OUT/files.txt")
if [ -z "$left" ]; then pass "every packaged file is gone after remove"; else fail "files left after remove" "$(head -n3 <<<"$left")"; fi
check "the learner's data stays after remove" test -s "$ROOT$DATA/data/my_stats.sqlite"
in_root apt-get install -y "/tmp/$DEBNAME" >"$OUT/apt-reinstall.log" 2>&1
if in_root apt-get purge -y genuvo >"$OUT/apt-purge.log" 2>&1 \
   && [ -z "$(in_root dpkg-query -W -f='${Status}' genuvo 2>/dev/null)" ]; then
  pass "apt-get purge genuvo (installed again first): dpkg keeps no record"
else
  fail "apt-get purge genuvo" "see $OUT/apt-purge.log"
fi
# Anything named after us, or a desktop/icon/mime cache still naming us, outside the learner's
# home; in the home, anything beside the data folder and the caches (Qt's compiled QML, shaders).
stray=$( (find "$ROOT" -xdev -iname '*genuvo*' -not -path "$ROOT/tmp/*" -not -path "$ROOT/var/tmp/*" \
            -not -path "$ROOT/run/user/*" -not -path "$ROOT$LHOME/*" 2>/dev/null
          grep -rl -i genuvo "$ROOT/usr/share/applications" "$ROOT/usr/share/icons" "$ROOT/usr/share/mime" \
            "$ROOT/usr/share/metainfo" "$ROOT/var/lib/dpkg/info" "$ROOT/etc" 2>/dev/null) | sed "s|^$ROOT||" | sort -u)
if [ -z "$stray" ]; then
  pass "nothing of ours left outside the learner's home after purge"
else
  fail "left after purge" "$(tr '\n' ' ' <<<"$stray")"
fi
home_extra=$(cd "$ROOT$LHOME" && find . -mindepth 1 -maxdepth 3 -not -path './.local' -not -path './.local/share' \
               -not -path './.local/share/genuvo' -not -path './.local/share/genuvo/*' -not -path './.cache' -not -path './.cache/*')
if [ -z "$home_extra" ]; then
  pass "in the home only the data folder (and caches: $(cd "$ROOT$LHOME" && ls .cache 2>/dev/null | tr '\n' ' '))"
else
  fail "in the home beside the data folder" "$(tr '\n' ' ' <<<"$home_extra")"
fi
check "the learner's data stays after purge" test -s "$ROOT$DATA/data/my_stats.sqlite"

# ---- summary ------------------------------------------------------------------------------------
echo
echo "== fresh Debian 12: $PASSED passed, $FAILED failed, $WARNED warnings ($(date -u '+%Y-%m-%d %H:%M UTC'))"
for r in "${RESULTS[@]}"; do echo "   $r"; done
echo "   screenshots and logs: $OUT"
[ "$FAILED" -eq 0 ]
