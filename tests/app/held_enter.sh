#!/usr/bin/env bash
# The real program on a private Xvfb: a time chosen, the focus on "Alle Dateien ändern", then
# Enter held down for two seconds, so the server sends its repeats. The files must be stamped
# by one command: one Ctrl+Z gives every file its time from before back.
# Each step waits for what it needs (a window shown or gone, the files stamped or put back), so
# a slow machine takes longer but never sends a key to a window that is not there yet.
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
before=$(times)

# Runs its command every tenth of a second until it succeeds or SECONDS have passed.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-}" | head -1; }
main_window_shown() { win=$(visible "^Stempelix Version 1\.5$"); [ -n "$win" ]; }
dialog_shown() { dialog=$(visible "Zeiteinstellung|[0-9][0-9]\.[0-9][0-9]\.[0-9]{4}" "$win"); [ -n "$dialog" ]; }
dialog_gone() { ! visible "Zeiteinstellung|[0-9][0-9]\.[0-9][0-9]\.[0-9]{4}" "$win" | grep -qx "$dialog"; }
# Every file has a time other than its old one (the command is through its last file).
all_stamped() { ! times | grep -qFxf <(echo "$before"); }
all_back() { [ "$(times)" = "$before" ]; }

( cd "$work/fotos" && exec ${STRACE:-} "$exe" ) & app=$!
win=""
wait_until 60 main_window_shown || { echo "the main window did not come"; exit 1; }
xdotool windowfocus --sync "$win"
# "Zeit und Datum für Dateien ändern" opens the dialog; Enter takes the time it shows. A click
# that came before the window could take it is given again.
dialog=""
for _ in 1 2 3 4; do
  xdotool mousemove --window "$win" 476 232 click 1
  wait_until 15 dialog_shown && break
done
[ -n "$dialog" ] || { echo "the date and time dialog did not come"; exit 1; }
xdotool windowfocus --sync "$dialog" key Return
wait_until 30 dialog_gone || { echo "Enter did not close the date and time dialog"; exit 1; }
# The pointer leaves the window, so no hint comes up over the buttons meanwhile.
xdotool mousemove 1270 1010
xdotool windowfocus --sync "$win"
# The focus moves from the time button along the tab order to "Alle Dateien ändern"; the
# program reads its keys in order, so the Tabs are through before Enter is.
xdotool key Tab Tab Tab Tab
xdotool keydown Return
sleep 2
xdotool keyup Return
wait_until 60 all_stamped || { echo "Enter on the focused button did not stamp every file"; times | head -3; exit 1; }
# Ctrl+Z comes after every repeat of Enter the program read; had one of them stamped again, the
# undo would give the files the first command's time, not their old one.
xdotool key ctrl+z
if ! wait_until 60 all_back; then
  echo "one Ctrl+Z did not give the files their times back: the held key ran the command more than once"
  times | head -3
  exit 1
fi
echo "a held Enter stamped once; one Ctrl+Z put every file back"
