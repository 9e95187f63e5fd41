#!/usr/bin/env bash
# The Windows program as a user gets it: the zip unpacked into a fresh Wine prefix, started on a
# private Xvfb in a folder of Wine's drive C:, then driven with xdotool: choose 12:34:56 today in
# "Zeiteinstellung", stamp the selected file, check its time from Linux, Ctrl+Z, check the old time
# is back, close with the exit picture and expect exit code 0.
#   wine_smoke.sh ZIP [SCREENSHOT-FOLDER]
# The private Xvfb picks a free display itself (-displayfd).
set -u
zip=$1 shots=${2:-}
for tool in Xvfb xdotool unzip; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }
done
# shellcheck source=../install/fresh_wine_prefix.sh
. "$(dirname "$0")/../install/fresh_wine_prefix.sh"
fail() { echo "FAIL: $*"; [ -n "$shots" ] && import -window root "$shots/wine-failure.png" 2>/dev/null; exit 1; }

# shellcheck source=../install/private_xvfb.sh
. "$(dirname "$0")/../install/private_xvfb.sh"
start_private_xvfb 1024x768x24 || fail "no display"

# A fresh prefix, made without a display so that wineboot shows no window.
DISPLAY= "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -3 "$work/wineboot.log")"
"$wineserver" -w
c=$WINEPREFIX/drive_c
unzip -q "$zip" -d "$c/Programme" || fail "cannot unpack $zip"
exe=$(find "$c/Programme" -name Stempelix.exe | head -1)
[ -n "$exe" ] || fail "no Stempelix.exe in $zip"

fotos=$c/Fotos
mkdir -p "$fotos"
printf 'eins' >"$fotos/Ärger.txt"
printf 'zwei' >"$fotos/Zebra.txt"
touch -d '2002-03-04 05:06:07' "$fotos/Ärger.txt" "$fotos/Zebra.txt"
old=$(stat -c %Y "$fotos/Ärger.txt")

( cd "$fotos" && exec "$wine" "$exe" </dev/null >"$work/program.log" 2>&1 ) & app=$!
window() {  # waits for a window by name; prints its id
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $app 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Clicks at a point of a window's client area (Qt's coordinates). Wine draws the frame of some
# windows itself, inside their X window: its width is told by the X window's size beside the
# client size the program gives the window.
click() {  # WINDOW CLIENT-WIDTH CLIENT-HEIGHT X Y
  local geometry w h bx by
  geometry=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}')
  w=${geometry%x*} h=${geometry#*x}
  bx=$(( (w - $2) / 2 )) by=$(( h - $3 - (w - $2) / 2 ))
  xdotool mousemove --window "$1" $(( $4 + bx )) $(( $5 + by )) click 1
  sleep 0.4
}
main=$(window "^Stempelix Version 1.5$") || fail "no main window; $(tail -5 "$work/program.log")"
sleep 2
[ -n "$shots" ] && import -window root "$shots/wine-main.png"

click "$main" 634 394 476 232  # "Zeit und Datum für Dateien ändern"
dialog=$(window "^Zeiteinstellung$") || fail "no dialog Zeiteinstellung"
sleep 0.5
for edit in "88 12" "128 34" "168 56"; do  # hours, minutes, seconds
  read -r x digits <<<"$edit"
  click "$dialog" 269 262 "$x" 208
  xdotool key Home; xdotool type "$digits"; sleep 0.2
done
[ -n "$shots" ] && import -window root "$shots/wine-dialog.png"
click "$dialog" 269 262 220 244  # OK
sleep 0.5

click "$main" 634 394 200 8  # the first file: Ärger.txt sorts before Zebra.txt
click "$main" 634 394 476 272  # "Ausgewählte Datei ändern"
sleep 1
[ -n "$shots" ] && import -window root "$shots/wine-stamped.png"
expected=$(date -d "$(date +%F) 12:34:56" +%s)
got=$(stat -c %Y "$fotos/Ärger.txt")
[ "$got" = "$expected" ] || fail "Ärger.txt has $(date -d @"$got" '+%F %T') after the stamp, not $(date -d @"$expected" '+%F %T')"
[ "$(stat -c %Y "$fotos/Zebra.txt")" = "$old" ] || fail "Zebra.txt was stamped too"
[ "$(cat "$fotos/Ärger.txt")" = eins ] || fail "the contents changed"

xdotool key ctrl+z; sleep 1  # the main window has the keyboard since the click
[ "$(stat -c %Y "$fotos/Ärger.txt")" = "$old" ] || fail "Ctrl+Z did not bring back the old time"

click "$main" 634 394 392 112  # the exit picture
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "the program did not end after the exit picture was clicked"
wait $app; rc=$?
app=""
echo "exit code $rc"
[ "$rc" -eq 0 ]
