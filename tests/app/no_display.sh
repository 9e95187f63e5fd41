#!/usr/bin/env bash
# Without any display the program says so in plain words and ends; it does not crash.
set -u
exe=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" 2>&1); rc=$?
echo "$out"; echo "exit code $rc"
[ "$rc" -eq 1 ] || exit 1
grep -q "Keine grafische Anzeige gefunden" <<<"$out"
