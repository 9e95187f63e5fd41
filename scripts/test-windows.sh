#!/usr/bin/env bash
# Builds Stempelix for 64-bit Windows (scripts/build-windows.sh: Qt from Debian's source, cached,
# then the program and its tests in build-windows/) and runs the tests under Wine with CTest:
# the platform layer's and the Qt-level ones on the offscreen platform, and the real program
# from its zip on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
bash scripts/deps.sh --windows xvfb xauth xdotool x11-utils unzip fonts-liberation fonts-dejavu-core
build=build-windows
# The prefix and its server that the build started: one Wine server for the whole run, so that
# no test pays Wine's start-up. Its streams go to a file: CTest would otherwise wait for the
# pipes it inherited.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -p </dev/null >"$build/wineserver.log" 2>&1
trap '"$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
cd "$build"
ctest --output-on-failure -j"${STEMPELIX_JOBS:-$(nproc)}"
