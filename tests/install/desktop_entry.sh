#!/usr/bin/env bash
# The installed menu entry as desktops read it: GLib's own loader takes it (TryExec names a
# program on the PATH), and `gio launch` with two files starts the program with both, each as
# one argument. Stempelix is never the default for folders: with pcmanfm-qt's entry in the same
# prefix, xdg-mime and GLib name the file manager, and Stempelix is offered for no type at all.
# The context-menu entries of Dolphin, Nemo and the shared file-manager actions format
# (pcmanfm-qt, Caja) are read with GLib's key-file parser, which those file managers use, and
# judged for a table of selections by the rules each format documents.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # the system's, which python3-gi serves
for tool in gio xdg-mime update-desktop-database $python; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }
done
$python -c 'import gi; gi.require_version("Gio", "2.0"); from gi.repository import Gio' 2>/dev/null ||
  { echo "python3-gi with GLib's Gio is not installed"; exit 1; }
fm_entry=/usr/share/applications/pcmanfm-qt.desktop
[ -f "$fm_entry" ] || { echo "pcmanfm-qt is not installed ($fm_entry)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
cp "$fm_entry" "$prefix/share/applications/"
update-desktop-database "$prefix/share/applications"

# A desktop session that sees this prefix only, with no defaults of its own and no user files.
mkdir -p "$work/home" "$work/config" "$work/config-dirs" "$work/data"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config-dirs \
       XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$prefix/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
# A stand-in for the program that writes down the arguments it was started with, one a line,
# found before the installed program: the launch is judged, not the window.
mkdir "$work/stand-in"
cat > "$work/stand-in/Stempelix" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done > "$work/arguments.tmp"
mv "$work/arguments.tmp" "$work/arguments"
EOF
chmod +x "$work/stand-in/Stempelix"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# GLib's loader over the installed program alone.
PATH=$prefix/bin:/usr/bin:/bin $python "$here/desktop_entry.py" entry "$prefix" || failed=1

# `gio launch` of the installed entry with two files of one folder, one with a space and an umlaut.
mkdir -p "$work/Fotos/Urlaub 2026"
a="$work/Fotos/Urlaub 2026/Strand am Meer.jpg" b="$work/Fotos/Urlaub 2026/Düne.jpg"
touch "$a" "$b"
out=$(PATH=$work/stand-in:$prefix/bin:/usr/bin:/bin gio launch \
        "$prefix/share/applications/org.stempelix.Stempelix.desktop" "$a" "$b" 2>&1) || fail "gio launch: $out"
for _ in $(seq 100); do [ -f "$work/arguments" ] && break; sleep 0.1; done
expected=$(printf '%s\n' "$a" "$b")
[ "$(cat "$work/arguments" 2>/dev/null)" = "$expected" ] ||
  fail "gio launch started: $(cat "$work/arguments" 2>/dev/null | tr '\n' '|')"
rm -f "$work/arguments"

# Folders open in the file manager, by xdg-mime's reading and by GLib's.
for desktop in "" X-Generic LXQt; do
  answer=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query default inode/directory)
  [ "$answer" = pcmanfm-qt.desktop ] || fail "xdg-mime (desktop '$desktop') names '$answer' for folders"
done
grep -q stempelix "$prefix/share/applications/mimeinfo.cache" &&
  fail "the MIME cache offers Stempelix: $(grep stempelix "$prefix/share/applications/mimeinfo.cache")"
PATH=$prefix/bin:/usr/bin:/bin $python "$here/desktop_entry.py" folders "$prefix" || failed=1

# The context-menu entries, and what each starts for two selected files.
PATH=$work/stand-in:$prefix/bin:/usr/bin:/bin $python "$here/desktop_entry.py" menus "$prefix" "$work" "$a" "$b" ||
  failed=1

[ "$failed" -eq 0 ] && echo "the menu entry loads, folders stay with the file manager, the context menus are sound"
exit "$failed"
