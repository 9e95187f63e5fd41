#!/usr/bin/env bash
# --help and --version print German text on standard output and end with 0, with no display
# needed; an unknown option is refused on standard error with 2.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # expected exit code, expected first line of stdout ("" for none), arguments...
  local rc_want=$1 first=$2; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" >"$work/out" 2>"$work/err"; rc=$?
  [ "$rc" -eq "$rc_want" ] || { echo "FAIL $*: exit code $rc, not $rc_want"; failed=1; }
  [ "$(head -n1 "$work/out")" = "$first" ] || { echo "FAIL $*: stdout begins: $(head -n1 "$work/out")"; failed=1; }
  if [ "$rc_want" -eq 0 ]; then
    [ ! -s "$work/err" ] || { echo "FAIL $*: stderr: $(cat "$work/err")"; failed=1; }
  else
    grep -q "unbekannte Option" "$work/err" || { echo "FAIL $*: stderr: $(cat "$work/err")"; failed=1; }
  fi
}
check 0 "Aufruf: Stempelix [ORDNER | DATEI...]" --help
check 0 "Aufruf: Stempelix [ORDNER | DATEI...]" -h
check 0 "Stempelix Version 1.5" --version
check 2 "" --gibt-es-nicht
grep -q "startet in diesem Ordner" <("$exe" --help) || { echo "FAIL: --help does not describe ORDNER"; failed=1; }
[ "$failed" -eq 0 ] && echo "--help and --version print, unknown options are refused"
exit "$failed"
