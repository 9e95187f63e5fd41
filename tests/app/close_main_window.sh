#!/usr/bin/env bash
# Starts the real program on a private Xvfb, closes its main window as a close box does, and
# expects the process to end by itself with exit code 0.
set -u
exe=$1 closer=$2
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=../install/private_xvfb.sh
. "$(dirname "$0")/../install/private_xvfb.sh"
start_private_xvfb || exit 1
touch "$work/brief.txt"
( cd "$work" && exec "$exe" ) & app=$!
"$closer" "Stempelix Version 1.5" 30 || { kill $app 2>/dev/null; exit 1; }
# On a loaded machine the first close may come while the program is still starting up; ask
# again, as a user would click the close box again, until the window is gone.
for _ in $(seq 15); do
  for _ in $(seq 20); do kill -0 $app 2>/dev/null || break 2; sleep 0.1; done
  "$closer" "Stempelix Version 1.5" 0 >/dev/null 2>&1
done
if kill -0 $app 2>/dev/null; then
  echo "the program did not end after its main window was closed"; kill $app; exit 1
fi
wait $app; rc=$?
echo "exit code $rc"
[ "$rc" -eq 0 ]
