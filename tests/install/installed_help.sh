#!/usr/bin/env bash
# The installed program, started from another directory, finds its help under share/stempelix/
# and not in the current directory, which holds a help file of its own as a decoy. With the
# installed help removed, the help window says that none was found; the decoy is still ignored.
# The main window carries the class that the installed menu entry names (StartupWMClass), whether
# started as Stempelix or through its lower-case link.
set -u
build=$1
for tool in Xvfb xdotool xprop; do command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }; done
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
mkdir "$work/anderswo"
printf '<html><head><title>Falsche Hilfe aus dem aktuellen Verzeichnis</title></head><body>x</body></html>\n' \
  > "$work/anderswo/Stempelix.HLP"

# shellcheck source=private_xvfb.sh
. "$(dirname "$0")/private_xvfb.sh"
start_private_xvfb || exit 1
wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/org.stempelix.Stempelix.desktop")

# Starts the installed program (bin/$1, default Stempelix) in anderswo/, clicks "Hilfe" until a
# help window shows and prints that window's caption.
help_caption() {
  ( cd "$work/anderswo" && exec "$prefix/bin/${1:-Stempelix}" ) & local app=$!
  local main caption=""
  main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Stempelix Version 1\.5$' | head -1)
  if [ -n "$main" ]; then
    # WM_CLASS(STRING) = "instance", "class"
    if [ "$(xprop -id "$main" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')" != "$wmclass" ]; then
      echo "started as ${1:-Stempelix}, the main window's class is not $wmclass: $(xprop -id "$main" WM_CLASS)" >&2
      main=""
    fi
  fi
  if [ -n "$main" ]; then
    for _ in $(seq 30); do
      xdotool mousemove --window "$main" 528 352 click 1
      sleep 0.5
      local win
      win=$(xdotool search --onlyvisible --name 'Hilfe' | grep -vx "$main" | head -1)
      [ -n "$win" ] && { caption=$(xdotool getwindowname "$win"); break; }
    done
  fi
  kill $app 2>/dev/null; wait $app 2>/dev/null
  echo "$caption"
}

failed=0
caption=$(help_caption)
echo "with the installed help: '$caption'"
[ "$caption" = "Stempelix – Hilfe" ] || failed=1

caption=$(help_caption stempelix)
echo "started as stempelix: '$caption'"
[ "$caption" = "Stempelix – Hilfe" ] || failed=1

rm "$prefix/share/stempelix/Stempelix.HLP"
caption=$(help_caption)
echo "without it: '$caption'"
[ "$caption" = "Stempelix – Hilfe nicht gefunden" ] || failed=1
exit $failed
