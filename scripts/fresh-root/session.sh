#!/usr/bin/env bash
# Runs inside the fresh Debian root (see ../fresh-root-check.sh), in a D-Bus session of its own:
# a private Xvfb with the accessibility bus, two photos in ~/Bilder, then what a new user of the
# installed package tries. Each check prints "OK: …" or "FEHLT: …" and leaves a screenshot in
# $1; the exit status is the number of checks that failed.
set -u
results=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$results"
failed=0
ok() { echo "OK: $*"; }
missing() { echo "FEHLT: $*"; failed=$((failed + 1)); }
shot() { import -window root "$results/$1.png" 2>/dev/null; }
shown() { /usr/bin/python3 "$here/selection.py" 2>/dev/null; }

fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 & xvfb=$!
read -r n < "$fifo"; rm -f "$fifo"
export DISPLAY=":$n" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
sleep 1
trap 'kill $bus $xvfb 2>/dev/null' EXIT

mkdir -p ~/Bilder ~/Start
convert -size 320x240 xc:skyblue ~/Bilder/Strand.jpg
convert -size 320x240 xc:khaki ~/Bilder/Düne.jpg
convert -size 320x240 xc:gray ~/Bilder/Hafen.jpg

# Waits for Stempelix's window and for what it shows to settle; prints what it shows.
stempelix_shows() {
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Stempelix Version' | head -1)
  [ -n "$window" ] || return
  sleep 2
  shown
}
# Ends the Stempelix whose window shows now, by its own process id.
end_stempelix() {
  local window pid
  window=$(xdotool search --onlyvisible --name '^Stempelix Version' | head -1)
  [ -n "$window" ] || return
  pid=$(xdotool getwindowpid "$window")
  [ -n "$pid" ] && kill "$pid" && sleep 1
}

echo "== Ordner öffnen: xdg-mime und xdg-open"
answer=$(xdg-mime query default inode/directory)
echo "xdg-mime query default inode/directory: $answer"
case "$answer" in
  *[Ss]tempelix*) missing "Stempelix ist Standard für Ordner" ;;
  pcmanfm-qt.desktop) ok "Ordner öffnet der Dateimanager" ;;
  *) missing "Ordner öffnet $answer" ;;
esac

echo "== gio launch des Menüeintrags mit zwei Fotos"
gio launch /usr/share/applications/org.stempelix.Stempelix.desktop ~/Bilder/Strand.jpg ~/Bilder/Düne.jpg
seen=$(stempelix_shows)
echo "$seen"
shot gio-launch
echo "$seen" | grep -qx "Dateiliste: Düne.jpg Strand.jpg" && ok "gio launch: beide ausgewählt" ||
  missing "gio launch: nicht beide ausgewählt"
end_stempelix

echo "== Kontextmenü von pcmanfm-qt auf zwei Fotos"
rm -f ~/Bilder/Hafen.jpg
found=""
for steps in 3 1 2 4 5; do
  pcmanfm-qt ~/Bilder >/dev/null 2>&1 & fm=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bilder$' | head -1)
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 1
  xdotool key ctrl+a; sleep 0.3; xdotool key Menu; sleep 0.8
  for _ in $(seq "$steps"); do xdotool key Up; sleep 0.1; done
  shot "pcmanfm-qt-menu-$steps"
  xdotool key Return
  seen=$(stempelix_shows)
  kill $fm 2>/dev/null; wait $fm 2>/dev/null
  if [ -n "$seen" ]; then
    found=$steps
    echo "$seen"
    shot pcmanfm-qt-started
    end_stempelix
    break
  fi
done
if [ -n "$found" ]; then
  echo "the entry is $found up from the bottom: $results/pcmanfm-qt-menu-$found.png"
  echo "$seen" | grep -qx "Dateiliste: Düne.jpg Strand.jpg" && ok "Kontextmenü: beide ausgewählt" ||
    missing "Kontextmenü: nicht beide ausgewählt"
else
  missing "kein Eintrag im Kontextmenü startet Stempelix"
fi

echo "== Ein Foto aus pcmanfm-qt auf die Dateiliste ziehen"
(cd ~/Start && exec Stempelix) >/dev/null 2>&1 &
stempelix_shows >/dev/null
pcmanfm-qt ~/Bilder >/dev/null 2>&1 & fm=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bilder$' | head -1)
xdotool windowmove "$window" 660 0
sleep 1
# The first icon of pcmanfm-qt's icon view, and the middle of Stempelix's file list.
from_x=865 from_y=160 to_x=263 to_y=183
xdotool mousemove $from_x $from_y click 1; sleep 0.5
xdotool mousemove $from_x $from_y mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((from_x - i * 3)) $((from_y + i)); sleep 0.03; done
for i in $(seq 1 20); do
  xdotool mousemove $((from_x - 60 + (to_x - from_x + 60) * i / 20)) $((from_y + 20 + (to_y - from_y - 20) * i / 20))
  sleep 0.05
done
sleep 0.5; xdotool mousemove $((to_x + 2)) $((to_y + 2)); sleep 0.5
xdotool mouseup 1
sleep 2
seen=$(shown)
echo "$seen"
shot drag-and-drop
first=$(LC_ALL=C.UTF-8 ls ~/Bilder | head -1)
echo "$seen" | grep -qx "Verzeichnisbaum: Bilder" && echo "$seen" | grep -q "^Dateiliste: ." &&
  ok "Ziehen: Liste zeigt Bilder, ausgewählt: $(echo "$seen" | sed -n 's/^Dateiliste: //p')" ||
  missing "Ziehen: die Liste ist nicht zu den Bildern gewechselt (erstes Symbol: $first)"
[ -f ~/Bilder/Strand.jpg ] && [ -f ~/Bilder/Düne.jpg ] && ok "Ziehen: die Fotos liegen noch in Bilder" ||
  missing "Ziehen: ein Foto fehlt in Bilder"
kill $fm 2>/dev/null
end_stempelix
exit $failed
