#!/usr/bin/env bash
# One window per session on Linux: the real program on a private Xvfb, started with a file; a
# second start with another file of the folder ends at once with exit code 0 and opens no window,
# and the running window selects that file (a stamp with "Ausgewählte Datei ändern" proves it);
# a start without names opens a window of its own.
set -u
exe=$1
work=$(mktemp -d)
xvfb="" app="" third=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; [ -n "$third" ] && kill $third 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=../install/private_xvfb.sh
. "$(dirname "$0")/../install/private_xvfb.sh"
start_private_xvfb || exit 1
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }
export TZ=Europe/Berlin
mkdir "$work/Fotos"
printf 'eins' >"$work/Fotos/a.txt"
printf 'zwei' >"$work/Fotos/b.txt"
touch -d '2002-03-04 05:06:07' "$work/Fotos"/*
old=$(stat -c %Y "$work/Fotos/a.txt")
windows() { xdotool search --onlyvisible --name "^Stempelix Version 1.5$" 2>/dev/null; }
window() {  # waits for a window by name; prints its id
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
click() {  # WINDOW X Y (client coordinates; no window manager draws a frame here)
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.4
}
( cd "$work" && exec "$exe" Fotos/a.txt ) & app=$!
main=$(window "^Stempelix Version 1.5$") || fail "no main window"
sleep 1

started=$SECONDS
( cd / && exec "$exe" "$work/Fotos/b.txt" ) </dev/null; rc=$?
[ "$rc" = 0 ] || fail "the second start ended with $rc"
[ $((SECONDS - started)) -lt 20 ] || fail "the second start did not end at once"
sleep 1
[ "$(windows | wc -l)" = 1 ] || fail "the second start opened a window"

click "$main" 476 232  # "Zeit und Datum für Dateien ändern"
dialog=$(window "^Zeiteinstellung$") || fail "no dialog Zeiteinstellung"
sleep 0.5
for edit in "88 12" "128 34" "168 56"; do
  read -r x digits <<<"$edit"
  click "$dialog" "$x" 208
  xdotool key Home; xdotool type "$digits"; sleep 0.2
done
click "$dialog" 220 244  # OK
sleep 0.5
click "$main" 476 272  # "Ausgewählte Datei ändern"
sleep 1
chosen=$(date -d "$(date +%F) 12:34:56" +%s)
[ "$(stat -c %Y "$work/Fotos/b.txt")" = "$chosen" ] || fail "the window did not select the second start's b.txt"
[ "$(stat -c %Y "$work/Fotos/a.txt")" = "$old" ] || fail "a.txt was stamped too"

# Without names: a window of its own.
( cd "$work" && exec "$exe" ) & third=$!
for _ in $(seq 300); do [ "$(windows | wc -l)" = 2 ] && break; sleep 0.1; done
[ "$(windows | wc -l)" = 2 ] || fail "a start without names opened no window of its own"
echo "one window took the second start's file"
