#!/usr/bin/env bash
# Builds the Debian package build-deb/stempelix_<version>_<arch>.deb: an optimised build installed
# under /usr, the program stripped, its dependencies found by dpkg-shlibdeps; then lintian's verdict
# (the script fails on any error lintian reports).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev file lintian
# Debian's own compiler and linker flags, hardening included, as a Debian package is built.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
      -DSTEMPELIX_TESTS=OFF -DSTEMPELIX_BENCH=OFF >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/stempelix_*.deb)
lintian --fail-on error "$deb"
echo "Package: $deb"
