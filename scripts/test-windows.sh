#!/usr/bin/env bash
# Builds Stempelix for 64-bit Windows (scripts/build-windows.sh: Qt from Debian's source, cached,
# then the program and its tests in build-windows/) and runs the tests under Wine with CTest:
# the platform layer's and the Qt-level ones on the offscreen platform, and the real program
# from its zip in a fresh Wine prefix on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows xvfb xauth xdotool x11-utils unzip fonts-liberation fonts-dejavu-core
build=build-windows
# A Wine prefix of the build's own, and one Wine server kept running for the whole build and
# test run, so that no test pays Wine's start-up. Its streams go to a file: CTest would otherwise
# wait for the pipes it inherited.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -p </dev/null >"$build/wineserver.log" 2>&1 || true  # fails when one runs already
trap '"$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
STEMPELIX_WINE_SERVER=kept bash scripts/build-windows.sh
cd "$build"
ctest --output-on-failure -j"${STEMPELIX_JOBS:-$(nproc)}"
