#!/usr/bin/env bash
# Builds the platform layer and its tests for 64-bit Windows with mingw-w64 and runs them under
# Wine with CTest, in build-windows/. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows
build=build-windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSTEMPELIX_GUI=OFF -DSTEMPELIX_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$(nproc)"

# A Wine prefix of the build's own, and one Wine server kept running for the whole run, so that
# no test pays Wine's start-up. The server's streams go to a file: CTest would otherwise wait for
# the pipes it inherited.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >"$build/wineserver.log" 2>&1
trap '"$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
cmake/wine-run.sh wineboot --init </dev/null >"$build/wineboot.log" 2>&1
cd "$build"
ctest --output-on-failure -j"$(nproc)"
