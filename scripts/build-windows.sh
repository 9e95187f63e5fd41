#!/usr/bin/env bash
# Builds Stempelix for 64-bit Windows with mingw-w64: first Qt's qtbase from Debian's own qt6-base
# source (once; the result is cached outside the checkout, keyed by Qt version and configuration),
# then the program and its tests against it in build-windows/.
#   --qt-only   stop after Qt is built (or found in the cache); print its folder
#   --libs-only stop after Qt and the photo libraries (exiv2 with zlib and expat) are built
# STEMPELIX_JOBS sets the parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STEMPELIX_JOBS:-$(nproc)}
qt_only=0
libs_only=0
[ "${1:-}" = "--qt-only" ] && qt_only=1
[ "${1:-}" = "--libs-only" ] && libs_only=1

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The host Qt gives the tools (moc, rcc, uic) and must be the very version whose source is built.
bash scripts/deps.sh --windows qt6-base-dev qt6-base-dev-tools qt6-translations-l10n dpkg-dev ninja-build perl xz-utils nsis

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
host_cmake_dir=$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6HostInfo$')")

# --- Qt for Windows --------------------------------------------------------------------------

# The cross toolchain Qt is built with: shared DLLs against mingw-w64's posix runtime. It is the
# program's own toolchain file's base without its comments; its text is part of the caches' keys.
qt_toolchain=$(grep -v '^#' cmake/mingw-w64-x86_64-base.cmake)
# Only the modules the program does not use are left out; every Widgets and Gui feature keeps its
# default, so new widgets in the program need no new Qt. The third-party libraries are Qt's own
# copies: mingw-w64 builds of them would be further DLLs to find and ship.
qt_settings=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  # With direct2d off, the Windows platform plugin does not link with DirectWrite 3.
  -DFEATURE_directwrite3=OFF
  # Debian's source leaves out the tablet header (wintab.h).
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF
  # Kept: freetype (Wine's font engine) and with it the offscreen platform that the build and
  # the tests run under Wine.
  -DFEATURE_freetype=ON
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
)
config_hash=$( (printf '%s\n' "$qt_toolchain" "${qt_settings[@]}") | sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/stempelix
qt_prefix=$cache_root/qt-$qt_version-$config_hash
qt_work=$qt_prefix.work

# Adds a source entry for the Debian archive that the host Qt came from, when apt knows none.
ensure_qt_source_entry() {
  [ -n "$(apt-cache showsrc qt6-base 2>/dev/null | grep -m1 '^Package:')" ] && return 0
  local origin uri dist suite component keyring=""
  origin=$(apt-cache policy qt6-base-dev | awk -v v="$qt_binary_version" '
      { ver = ($1 == "***") ? $2 : $1 }
      found && $2 ~ /^[a-z]+:\/\// { print $2, $3; exit }
      found && $2 !~ /^\// { exit }
      ver == v { found = 1 }')
  [ -n "$origin" ] || { echo "No Debian archive found that provides qt6-base-dev" >&2; exit 1; }
  read -r uri dist <<<"$origin"
  suite=${dist%%/*}
  component=${dist#*/}
  [ "$component" = "$dist" ] && component=main
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] \
    && keyring=" [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
  echo "Adding a deb-src entry: $uri $suite $component"
  echo "deb-src$keyring $uri $suite $component" \
    | $sudo tee /etc/apt/sources.list.d/stempelix-deb-src.list >/dev/null
  $sudo apt-get update -qq
}

build_qt() {
  qt_binary_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  ensure_qt_source_entry
  rm -rf "$qt_work" "$qt_prefix"
  mkdir -p "$qt_work"
  printf '%s\n' "$qt_toolchain" >"$qt_work/toolchain.cmake"
  local started=$SECONDS
  (cd "$qt_work" && apt-get source -qq "qt6-base=$qt_version" >fetch.log 2>&1) \
    || { cat "$qt_work/fetch.log" >&2; exit 1; }
  local src
  src=$(find "$qt_work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
  echo "Qt $qt_version for Windows: configuring (log in $qt_work)"
  cmake -S "$src" -B "$qt_work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        "${qt_settings[@]}" >"$qt_work/configure.log" 2>&1 \
    || { tail -40 "$qt_work/configure.log" >&2; exit 1; }
  local configured=$SECONDS
  echo "Qt for Windows: building with $jobs jobs"
  cmake --build "$qt_work/build" -j"$jobs" >"$qt_work/build.log" 2>&1 \
    || { grep -m20 -B2 -A8 'error' "$qt_work/build.log" >&2; tail -20 "$qt_work/build.log" >&2; exit 1; }
  local built=$SECONDS
  cmake --install "$qt_work/build" --strip >"$qt_work/install.log" 2>&1 \
    || { tail -40 "$qt_work/install.log" >&2; exit 1; }
  echo "Qt for Windows: fetch+configure $((configured - started)) s, build $((built - configured)) s" \
       "with $jobs jobs, $(du -sm "$qt_prefix" | cut -f1) MB installed"
  touch "$qt_prefix/.complete"
  rm -rf "$qt_work"
}

# --- exiv2 for Windows, with zlib and expat --------------------------------------------------

# The capture date's reader and the two libraries it needs, each from Debian's own source
# package, built as static libraries into one prefix beside Qt. Only what reading metadata from
# memory needs is built: no command-line tool, samples, translations, network or video support.
newest_source_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' \
    | { v=""; while read -r c; do
          if [ -z "$v" ] || dpkg --compare-versions "$c" gt "$v"; then v=$c; fi
        done; echo "$v"; }
}
exiv2_settings=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DEXIV2_ENABLE_XMP=ON
  -DEXIV2_ENABLE_PNG=ON
  -DEXIV2_ENABLE_BMFF=ON
  -DEXIV2_ENABLE_NLS=OFF
  -DEXIV2_ENABLE_VIDEO=OFF
  -DEXIV2_ENABLE_WEBREADY=OFF
  -DEXIV2_ENABLE_CURL=OFF
  -DEXIV2_ENABLE_SSH=OFF
  -DEXIV2_ENABLE_WIN_UNICODE=OFF
  -DEXIV2_BUILD_SAMPLES=OFF
  -DEXIV2_BUILD_EXIV2_COMMAND=OFF
  -DEXIV2_BUILD_UNIT_TESTS=OFF
  -DEXIV2_BUILD_DOC=OFF
  -DEXIV2_TEAM_WARNINGS_AS_ERRORS=OFF
  # expat is static: its header must not ask for DLL imports.
  -DCMAKE_CXX_FLAGS=-DXML_STATIC
  -DCMAKE_C_FLAGS=-DXML_STATIC
)
expat_settings=(
  -DCMAKE_BUILD_TYPE=Release
  -DEXPAT_SHARED_LIBS=OFF
  -DEXPAT_BUILD_TOOLS=OFF
  -DEXPAT_BUILD_EXAMPLES=OFF
  -DEXPAT_BUILD_TESTS=OFF
  -DEXPAT_BUILD_DOCS=OFF
  -DEXPAT_BUILD_FUZZERS=OFF
  -DEXPAT_BUILD_PKGCONFIG=OFF
)

# Fetches the source of Debian package $1 (version $2) into the work folder; prints its folder.
fetch_source() {
  (cd "$libs_work" && apt-get source -qq "$1=$2" >"fetch-$1.log" 2>&1) \
    || { cat "$libs_work/fetch-$1.log" >&2; exit 1; }
  find "$libs_work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1
}

build_libs() {
  rm -rf "$libs_work" "$libs_prefix"
  mkdir -p "$libs_work" "$libs_prefix/include" "$libs_prefix/lib"
  printf '%s\n' "$qt_toolchain" >"$libs_work/toolchain.cmake"
  local started=$SECONDS src
  echo "Photo libraries for Windows: zlib $zlib_version, expat $expat_version, exiv2 $exiv2_version"
  src=$(fetch_source zlib "$zlib_version")
  # zlib's library is its fifteen C files; Debian's source has no Windows makefile.
  (cd "$src" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
                          inflate inftrees trees uncompr zutil; do
                   x86_64-w64-mingw32-gcc-posix -O2 -c "$f.c" -o "$f.o" || exit 1
                 done && x86_64-w64-mingw32-ar rcs libz.a ./*.o) >"$libs_work/zlib.log" 2>&1 \
    || { tail -30 "$libs_work/zlib.log" >&2; exit 1; }
  cp "$src/zlib.h" "$src/zconf.h" "$libs_prefix/include/"
  cp "$src/libz.a" "$libs_prefix/lib/"
  src=$(fetch_source expat "$expat_version")
  # The Debian source keeps expat's own tree in a subfolder in some versions.
  [ -f "$src/CMakeLists.txt" ] || src="$src/expat"
  cmake -S "$src" -B "$libs_work/expat-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$libs_work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$libs_prefix" "${expat_settings[@]}" >"$libs_work/expat.log" 2>&1 \
    || { tail -30 "$libs_work/expat.log" >&2; exit 1; }
  # Debian's patches test "XML_DTD == 1", as its autotools build defines it; CMake's header
  # defines it empty.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_NS$/#define XML_NS 1/' \
      "$libs_work/expat-build/expat_config.h"
  cmake --build "$libs_work/expat-build" -j"$jobs" >>"$libs_work/expat.log" 2>&1 \
    && cmake --install "$libs_work/expat-build" >>"$libs_work/expat.log" 2>&1 \
    || { tail -30 "$libs_work/expat.log" >&2; exit 1; }
  src=$(fetch_source exiv2 "$exiv2_version")
  cmake -S "$src" -B "$libs_work/exiv2-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$libs_work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$libs_prefix" -DCMAKE_PREFIX_PATH="$libs_prefix" \
        -DZLIB_INCLUDE_DIR="$libs_prefix/include" -DZLIB_LIBRARY="$libs_prefix/lib/libz.a" \
        -DEXPAT_INCLUDE_DIR="$libs_prefix/include" -DEXPAT_LIBRARY="$libs_prefix/lib/libexpat.a" \
        "${exiv2_settings[@]}" >"$libs_work/exiv2.log" 2>&1 \
    && cmake --build "$libs_work/exiv2-build" -j"$jobs" >>"$libs_work/exiv2.log" 2>&1 \
    && cmake --install "$libs_work/exiv2-build" >>"$libs_work/exiv2.log" 2>&1 \
    || { grep -m20 -B2 -A8 'error' "$libs_work/exiv2.log" >&2; tail -30 "$libs_work/exiv2.log" >&2; exit 1; }
  echo "Photo libraries for Windows: $((SECONDS - started)) s with $jobs jobs," \
       "$(du -sm "$libs_prefix" | cut -f1) MB installed"
  touch "$libs_prefix/.complete"
  rm -rf "$libs_work"
}

mkdir -p "$cache_root"
(
  # One build at a time per cache; a second caller waits and then finds it done.
  flock 9
  if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt for Windows: reusing $qt_prefix"
  else
    build_qt
  fi
) 9>"$cache_root/.lock"
if [ "$qt_only" = 1 ]; then
  echo "$qt_prefix"
  exit 0
fi

qt_binary_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
ensure_qt_source_entry
zlib_version=$(newest_source_version zlib)
expat_version=$(newest_source_version expat)
exiv2_version=$(newest_source_version exiv2)
libs_hash=$( (printf '%s\n' "$qt_toolchain" "$zlib_version" "$expat_version" "${expat_settings[@]}" \
                              "${exiv2_settings[@]}") | sha256sum | cut -c1-12)
libs_prefix=$cache_root/exiv2-$exiv2_version-$libs_hash
libs_work=$libs_prefix.work
(
  flock 9
  if [ -f "$libs_prefix/.complete" ]; then
    echo "Photo libraries for Windows: reusing $libs_prefix"
  else
    build_libs
  fi
) 9>"$cache_root/.lock"
if [ "$libs_only" = 1 ]; then
  echo "$libs_prefix"
  exit 0
fi

# --- The program -----------------------------------------------------------------------------

build=build-windows
# The build runs the picture-table step under Wine: a prefix of the build's own, with one server
# kept running for the whole build and test run (scripts/test-windows.sh uses the same).
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# (Its streams go to a file: a caller such as CTest would otherwise wait for the pipes it
# inherited.) A caller that keeps the server itself says so with STEMPELIX_WINE_SERVER=kept.
if [ "${STEMPELIX_WINE_SERVER:-}" != kept ]; then
  "$wineserver" -p </dev/null >"$build/wineserver.log" 2>&1 || true  # fails when one runs already
  trap '"$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
fi
# wineboot also starts Wine's own services for this server: started later by a test instead, they
# would hold that test's output pipes open, and CTest would wait for them.
wineboot=(wineboot)
[ -f "$WINEPREFIX/system.reg" ] || wineboot=(wineboot --init)
cmake/wine-run.sh "${wineboot[@]}" </dev/null >"$build/wineboot.log" 2>&1

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_PREFIX_PATH="$qt_prefix;$libs_prefix" -DSTEMPELIX_GUI=ON -DSTEMPELIX_BENCH=OFF \
      -DSTEMPELIX_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G ZIP >/dev/null)
cmake --build "$build" --target installer >/dev/null
version=$(sed -n 's/^project(Stempelix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
echo "Windows program: $build/stempelix-$version-win64.zip, installer $build/stempelix-$version-setup.exe"
