#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitizers/
# and runs the whole suite there; then the stamping tests, whose big runs go on worker threads,
# with ThreadSanitizer into build-tsan/. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-sanitizers -DCMAKE_BUILD_TYPE=Debug -DSTEMPELIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitizers -j"$(nproc)"
# The system's libxkbcommon-x11 hands strndup a string that ends at its buffer's end, which the
# sanitizer's strndup check reads past; that check is not ours to pass.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_strndup=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd build-sanitizers
ctest --output-on-failure -j"$(nproc)"
cd ..

# The stamping loop's threads: its tests without Qt (whose Debian build is not instrumented; the
# suppressions name it and the other system libraries should a test ever load them).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSTEMPELIX_GUI=OFF -DSTEMPELIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j"$(nproc)" --target stamping_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
# The threaded runs' tests force 1 and 4 workers themselves.
./build-tsan/stamping_tests
