#!/usr/bin/env bash
# The real program on a private Xvfb: a time chosen, the focus on "Alle Dateien ändern", then
# Enter held down for two seconds, so the server sends its repeats. The files must be stamped
# by one command: one Ctrl+Z gives every file its time from before back.
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
work=$(mktemp -d)
trap 'kill $app 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
app=""
. "$here/../install/private_xvfb.sh"
start_private_xvfb || exit 1
mkdir "$work/fotos"
for i in $(seq -w 1 12); do
  echo "$i" > "$work/fotos/bild$i.jpg"
  touch -m -d "2002-03-04 05:06:07.123456789" "$work/fotos/bild$i.jpg"
done
times() { stat -c '%n %y' "$work"/fotos/*; }
# Runs the command given until it succeeds, at most about five seconds.
wait_until() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; "$@"; }
before=$(times)
( cd "$work/fotos" && exec ${STRACE:-} "$exe" ) & app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name "^Stempelix Version 1.5$" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the main window did not come"; exit 1; }
xdotool windowfocus --sync "$win"
# "Zeit und Datum für Dateien ändern" opens the dialog; Enter takes the time it shows.
xdotool mousemove --window "$win" 476 232 click 1
dialog=""
for _ in $(seq 50); do
  dialog=$(xdotool search --name "Zeiteinstellung|[0-9][0-9]\.[0-9][0-9]\.[0-9]{4}" 2>/dev/null | grep -v "^$win$" | head -1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "the date and time dialog did not come"; exit 1; }
xdotool windowfocus --sync "$dialog" key Return
dialog_gone() { ! xdotool search --onlyvisible --name "Zeiteinstellung|[0-9][0-9]\.[0-9][0-9]\.[0-9]{4}" 2>/dev/null | grep -qv "^$win$"; }
wait_until dialog_gone
xdotool windowfocus --sync "$win"
# The focus moves from the time button along the tab order to "Alle Dateien ändern".
xdotool key Tab Tab Tab Tab
sleep 0.3
xdotool keydown Return
sleep 2
xdotool keyup Return
changed() { [ "$(times)" != "$before" ]; }
wait_until changed
stamped=$(times)
[ "$stamped" != "$before" ] || { echo "Enter on the focused button stamped nothing"; exit 1; }
xdotool key ctrl+z
back() { [ "$(times)" = "$before" ]; }
wait_until back
after=$(times)
if [ "$after" != "$before" ]; then
  echo "one Ctrl+Z did not give the files their times back: the held key ran the command more than once"
  echo "$after" | head -3
  exit 1
fi
echo "a held Enter stamped once; one Ctrl+Z put every file back"
