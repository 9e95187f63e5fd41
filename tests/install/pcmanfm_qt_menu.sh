#!/usr/bin/env bash
# pcmanfm-qt's own context menu offers the installed "Zeit ändern mit Stempelix", driven as a user
# drives it with the keyboard on a private Xvfb: Ctrl+A selects, the menu key opens the menu, the
# arrow keys walk to the entry, Enter starts it. A stand-in for the program, found first on the
# PATH, writes down the arguments it was started with: two photos selected start Stempelix with
# both, a single folder with that folder. Which entry is ours is not read off the screen: each
# try walks up a number of steps from the bottom of the menu in a fresh pcmanfm-qt, first 3
# (below ours pcmanfm-qt 1.2 has "Compress" and "Properties"), then the others, until the
# stand-in has been started.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in pcmanfm-qt xdotool; do command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }; done
work=$(mktemp -d)
xvfb=""
fm=""
bus=""
trap '[ -n "$fm" ] && kill $fm 2>/dev/null; [ -n "$bus" ] && kill $bus 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
# shellcheck source=private_xvfb.sh
. "$here/private_xvfb.sh"
start_private_xvfb || exit 1

mkdir -p "$work/stand-in" "$work/home" "$work/Fotos/Urlaub 2026" "$work/Ordner/Briefe"
cat > "$work/stand-in/Stempelix" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done > "$work/arguments.tmp"
mv "$work/arguments.tmp" "$work/arguments"
EOF
chmod +x "$work/stand-in/Stempelix"
touch "$work/Fotos/Urlaub 2026/Strand.jpg" "$work/Fotos/Urlaub 2026/Düne.jpg"
# A session of its own: the file manager reads this prefix's actions and keeps its settings here.
# It needs a session bus (without one it takes itself for a second instance and ends at once):
# a private one, so that it is no second instance of one already running either.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_DATA_DIRS=$prefix/share:/usr/share PATH=$work/stand-in:$prefix/bin:$PATH
unset XDG_CURRENT_DESKTOP
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is not installed"; exit 1; }
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus-address" 4>"$work/bus-pid"
bus=$(cat "$work/bus-pid")
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus-address")

# Opens `folder` in pcmanfm-qt, selects all it shows, opens the context menu and goes `steps` up
# from its bottom, then Enter. Prints the arguments the stand-in was started with, if any.
try_entry() {
  local folder=$1 steps=$2 win
  rm -f "$work/arguments"
  pcmanfm-qt "$folder" >/dev/null 2>&1 & fm=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(basename "$folder")\$" | head -1)
  if [ -n "$win" ]; then
    xdotool windowfocus --sync "$win" 2>/dev/null
    sleep 1  # the view reads the folder after the window shows
    xdotool key ctrl+a
    sleep 0.3
    xdotool key Menu
    sleep 0.8
    for _ in $(seq "$steps"); do xdotool key Up; sleep 0.1; done
    [ -n "${SHOT:-}" ] && command -v import >/dev/null && import -window root "$SHOT"  # to look at by hand
    xdotool key Return
    for _ in $(seq 30); do [ -f "$work/arguments" ] && break; sleep 0.1; done
  fi
  kill $fm 2>/dev/null; wait $fm 2>/dev/null; fm=""
  cat "$work/arguments" 2>/dev/null
}

# Walks up the menu until the entry starts the stand-in; prints what it was started with.
find_entry() {
  local got
  for steps in 3 1 2 4 5; do
    got=$(try_entry "$1" "$steps")
    if [ -n "$got" ]; then
      echo "  (the entry is $steps up from the bottom of the menu)" >&2
      echo "$got"
      return
    fi
  done
}

failed=0
got=$(find_entry "$work/Fotos/Urlaub 2026")
expected=$(printf '%s\n' "$work/Fotos/Urlaub 2026/Düne.jpg" "$work/Fotos/Urlaub 2026/Strand.jpg")
echo "two photos selected: $(echo "$got" | tr '\n' '|')"
[ "$(echo "$got" | sort)" = "$(echo "$expected" | sort)" ] || { echo "FAIL: not started with both photos"; failed=1; }

got=$(find_entry "$work/Ordner")
echo "one folder selected: $(echo "$got" | tr '\n' '|')"
[ "$got" = "$work/Ordner/Briefe" ] || { echo "FAIL: not started with the folder"; failed=1; }
exit $failed
