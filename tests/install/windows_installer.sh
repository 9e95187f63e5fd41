#!/usr/bin/env bash
# The Windows installer as a user runs it, in a fresh Wine prefix on a private Xvfb: a silent
# install (/S) puts the program under %LOCALAPPDATA%\Programs\Stempelix, the Start-menu and
# "Senden an" entries and the Explorer verb's keys (read with "wine reg query"); the verb's own
# command line starts Stempelix with the file selected (a stamp proves which one); a second start
# through the verb hands its file to the same window and ends; "Aufnahmedatum verwenden" gives a
# JPEG its capture date; the silent uninstall leaves no file, entry or key behind.
#   windows_installer.sh SETUP.EXE
set -u
setup=$1
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }
done
# shellcheck source=fresh_wine_prefix.sh
. "$(dirname "$0")/fresh_wine_prefix.sh"
fail() { echo "FAIL: $*"; exit 1; }

# shellcheck source=private_xvfb.sh
. "$(dirname "$0")/private_xvfb.sh"
start_private_xvfb 1024x768x24 || fail "no display"

DISPLAY= "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -3 "$work/wineboot.log")"
"$wineserver" -w
reg() {  # KEY [VALUE-NAME]: the value's data, or nothing when the key or value is absent
  local args=(/ve)
  [ -n "${2:-}" ] && args=(/v "$2")
  # The console speaks the OEM code page.
  DISPLAY= "$wine" reg query "$1" "${args[@]}" 2>/dev/null | iconv -f CP850 -t UTF-8 | tr -d '\r' | awk -F'    ' '/REG_/ {print $NF; exit}'
}
unix_of() { DISPLAY= "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_app_data=$(DISPLAY= "$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
app_data=$(DISPLAY= "$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
folder=$(unix_of "$local_app_data\\Programs\\Stempelix")
start_menu=$(unix_of "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Stempelix.lnk")
send_to=$(unix_of "$app_data\\Microsoft\\Windows\\SendTo\\Stempelix.lnk")
keys=("HKCU\\Software\\Classes\\*\\shell\\Stempelix" "HKCU\\Software\\Classes\\Directory\\shell\\Stempelix"
      "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stempelix")

# --- Silent install ---------------------------------------------------------------------------
DISPLAY= "$wine" "$setup" /S </dev/null >"$work/setup.log" 2>&1 || fail "the installer failed"
"$wineserver" -w
[ -f "$folder/Stempelix.exe" ] || fail "no Stempelix.exe in $folder"
[ -f "$folder/Stempelix.HLP" ] && [ -f "$folder/Qt6Core.dll" ] && [ -f "$folder/platforms/qwindows.dll" ] \
  || fail "the program folder lacks its help or Qt"
[ -f "$folder/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$start_menu" ] || fail "no Start-menu entry"
[ -f "$send_to" ] || fail "no entry in Senden an"
for root in '*' Directory; do
  key="HKCU\\Software\\Classes\\$root\\shell\\Stempelix"
  [ "$(reg "$key" MUIVerb)" = "Zeit ändern mit Stempelix" ] || fail "$key has no verb Zeit ändern mit Stempelix"
done
verb=$(reg "HKCU\\Software\\Classes\\*\\shell\\Stempelix\\command")
expected_verb="\"$local_app_data\\Programs\\Stempelix\\Stempelix.exe\" \"%1\""
[ "$verb" = "$expected_verb" ] || fail "the verb's command is [$verb], not [$expected_verb]"
uninstall="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stempelix"
[ "$(reg "$uninstall" DisplayName)" = "Stempelix 1.5" ] || fail "no entry in Apps"
[ "$(reg "$uninstall" QuietUninstallString)" = "\"$local_app_data\\Programs\\Stempelix\\Uninstall.exe\" /S" ] \
  || fail "the Apps entry has no silent uninstall"

# --- The verb, as Explorer runs it for each selected file ---------------------------------------
# (Wine's desktop process of the queries above, started without a display, must end first.)
"$wineserver" -w
fotos=$WINEPREFIX/drive_c/Fotos
mkdir -p "$fotos"
printf '\xff\xd8\xff\xe1\x00\x5c\x45\x78\x69\x66\x00\x00\x49\x49\x2a\x00\x08\x00\x00\x00\x01\x00\x69\x87\x04\x00\x01\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x90\x02\x00\x14\x00\x00\x00\x38\x00\x00\x00\x11\x90\x02\x00\x07\x00\x00\x00\x4c\x00\x00\x00\x00\x00\x00\x00\x32\x30\x32\x31\x3a\x30\x36\x3a\x31\x35\x20\x30\x38\x3a\x30\x39\x3a\x31\x30\x00\x2b\x30\x32\x3a\x30\x30\x00\x00\xff\xfe\x00\x06\x74\x65\x73\x74\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x12\x34\x56\x78\xff\xd9' \
  >"$fotos/a-foto.jpg"  # Exif DateTimeOriginal 2021:06:15 08:09:10 +02:00
printf 'zwei' >"$fotos/b.txt"
printf 'drei' >"$fotos/c.txt"
touch -d '2002-03-04 05:06:07' "$fotos"/*
old=$(stat -c %Y "$fotos/b.txt")
# The verb's command line with %1 filled in, as Explorer starts it.
run_verb() {  # FILE-NAME-IN-C:\Fotos
  local command=${verb//%1/C:\\Fotos\\$1} exe
  exe=${command#\"}; exe=${exe%%\"*}
  ( cd "$WINEPREFIX/drive_c" && exec "$wine" "$exe" "C:\\Fotos\\$1" </dev/null >>"$work/program.log" 2>&1 )
}
run_verb b.txt & app=$!
window() {  # waits for a window by name (a minute at most); prints its id
  for _ in $(seq 600); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $app 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
click() {  # WINDOW CLIENT-WIDTH CLIENT-HEIGHT X Y [BUTTON]
  local geometry w h bx by
  geometry=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}')
  w=${geometry%x*} h=${geometry#*x}
  bx=$(( (w - $2) / 2 )) by=$(( h - $3 - (w - $2) / 2 ))
  xdotool mousemove --window "$1" $(( $4 + bx )) $(( $5 + by )) click "${6:-1}"
  sleep 0.4
}
main=$(window "^Stempelix Version 1.5$") || fail "the verb started no window; $(tail -5 "$work/program.log")"
sleep 2
click "$main" 634 394 476 232  # "Zeit und Datum für Dateien ändern"
dialog=$(window "^Zeiteinstellung$") || fail "no dialog Zeiteinstellung"
sleep 0.5
for edit in "88 12" "128 34" "168 56"; do
  read -r x digits <<<"$edit"
  click "$dialog" 269 262 "$x" 208
  xdotool key Home; xdotool type "$digits"; sleep 0.2
done
click "$dialog" 269 262 220 244  # OK
sleep 0.5
chosen=$(date -d "$(date +%F) 12:34:56" +%s)
click "$main" 634 394 476 272  # "Ausgewählte Datei ändern": the file the verb named
sleep 1
[ "$(stat -c %Y "$fotos/b.txt")" = "$chosen" ] || fail "the verb's file b.txt was not the one selected"
[ "$(stat -c %Y "$fotos/c.txt")" = "$old" ] || fail "c.txt was stamped too"

# A second start through the verb hands its file to the running window and ends.
started=$SECONDS
run_verb c.txt; second=$?
[ "$second" = 0 ] || fail "the second start ended with $second"
[ $((SECONDS - started)) -lt 30 ] || fail "the second start did not end"
[ "$(xdotool search --onlyvisible --name '^Stempelix Version 1.5$' | wc -l)" = 1 ] || fail "a second window opened"
sleep 1.5
click "$main" 634 394 476 272  # "Ausgewählte Datei ändern" again: now c.txt
sleep 1
[ "$(stat -c %Y "$fotos/c.txt")" = "$chosen" ] || fail "the window did not take the second start's file"
[ "$(stat -c %Y "$fotos/a-foto.jpg")" = "$old" ] || fail "a-foto.jpg was stamped"

# "Aufnahmedatum verwenden" from the list's menu on the photo, the list's first name.
click "$main" 634 394 200 8 3
sleep 0.5
xdotool key f; sleep 0.3; xdotool key Return  # "Zeitfolge" shares the f: it only highlights
sleep 1.5
captured=$(date -d '2021-06-15 06:09:10 UTC' +%s)
[ "$(stat -c %Y "$fotos/a-foto.jpg")" = "$captured" ] \
  || fail "a-foto.jpg has $(date -d @"$(stat -c %Y "$fotos/a-foto.jpg")" '+%F %T') rather than its capture date"
[ "$(head -c 4 "$fotos/a-foto.jpg" | od -An -tx1 | tr -d ' ')" = ffd8ffe1 ] || fail "the photo changed"

click "$main" 634 394 392 112  # the exit picture
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "the program did not end"
app=""

# --- Silent uninstall ---------------------------------------------------------------------------
DISPLAY= "$wine" "$folder/Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
"$wineserver" -w
[ -e "$folder" ] && fail "the uninstaller left $(find "$folder" | head -5)"
[ -e "$start_menu" ] && fail "the Start-menu entry is left"
[ -e "$send_to" ] && fail "the Senden-an entry is left"
for key in "${keys[@]}"; do
  DISPLAY= "$wine" reg query "$key" >/dev/null 2>&1 && fail "the key $key is left"
done
echo "installed, used and removed"
