#!/usr/bin/env bash
# Builds and runs every test: the host build with AddressSanitizer and
# UndefinedBehaviorSanitizer, every benchmark (built, not run), the fuzz
# targets over their seed corpora, the headless build for 32-bit
# big-endian powerpc under qemu, network games between x86-64 and powerpc
# peers in network namespaces (CDV_TWO_PEERS=skip passes where no namespace
# can be made), and last the game played end to end: the real program on a
# virtual X server, driven by X input events.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
jobs=${CDV_JOBS:-$(nproc)}  # CDV_JOBS caps the parallel jobs on a shared machine
build=${CDV_BUILD_DIR:-$root/build}

echo "== host build (ASan + UBSan)"
cmake -S . -B "$build/asan" -DCMAKE_BUILD_TYPE=Debug -DCDV_SANITIZE=ON -DCDV_BENCH=OFF >/dev/null
cmake --build "$build/asan" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
( cd "$build/asan" && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --output-on-failure -j"$jobs" )

echo "== benchmarks (Release build only: a benchmark that no longer compiles fails here)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DCDV_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$build/bench" -j"$jobs" --target cdv_benchmarks

echo "== fuzz targets (clang, libFuzzer) over their seed corpora"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCDV_FUZZ=ON -DCDV_BACKEND=null >/dev/null
cmake --build "$build/fuzz" -j"$jobs"
( cd "$build/fuzz/fuzz" && ctest --output-on-failure -j"$jobs" )

echo "== big-endian build (powerpc, qemu)"
deps=${CDV_PPC_DEPS:-$build/ppc-deps}
"$root/scripts/ppc-deps.sh" "$deps"
CDV_PPC_PREFIX="$deps" cmake -S . -B "$build/ppc" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-powerpc.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCDV_BACKEND=null -DCDV_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$deps" -DZLIB_ROOT="$deps" >/dev/null
CDV_PPC_PREFIX="$deps" cmake --build "$build/ppc" -j"$jobs"
( cd "$build/ppc" && ctest --output-on-failure -j"$jobs" )
echo "big-endian (powerpc) tests passed"

echo "== two peers: x86-64 and powerpc play network games over UDP (network namespaces)"
timeout 240 bash "$root/scripts/two_peers.sh" "$build/asan/tests/net/cdv_peer" "$build/ppc/tests/net/cdv_peer"

echo "== end to end: the game played under Xvfb through X input events"
# The newcomer's run.sh builds the release program; built here, outside the
# step's own time limit.
cmake -S . -B "$build/release" -DCMAKE_BUILD_TYPE=Release -DCDV_TESTS=OFF -DCDV_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build/release" -j"$jobs" --target cdv_demo cdv_datagen
start=$(date +%s)
CDV_TEST_SOURCE_DIR="$root" CDV_E2E_BUILD_LIMIT=120 timeout -k 10 300 \
  "$build/asan/tests/e2e/cdv_e2e" play "$build/asan/app/cdv_demo" "$build/asan/tools/cdv_datagen"
CDV_TEST_SOURCE_DIR="$root" CDV_E2E_BUILD_LIMIT=120 CDV_BUILD_DIR="$build" CDV_JOBS="$jobs" timeout -k 10 300 \
  "$build/asan/tests/e2e/cdv_e2e" newcomer
echo "end to end passed in $(( $(date +%s) - start )) s"
