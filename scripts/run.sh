#!/usr/bin/env bash
# Builds the game and its data set and starts it in a window on the user's
# display (or under a virtual X server when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
build=${CDV_BUILD_DIR:-$root/build}
cmake -S . -B "$build/release" -DCMAKE_BUILD_TYPE=Release -DCDV_TESTS=OFF -DCDV_BENCH=OFF >/dev/null
# CDV_JOBS caps the parallel jobs on a shared machine, as in test.sh.
cmake --build "$build/release" -j"${CDV_JOBS:-$(nproc)}" --target cdv_demo cdv_datagen
# The game's data set, made by the project's generator, serves as the
# installation directory unless one is given.
if [ -z "${CDV_DEMO_DATA:-}" ]; then
  "$build/release/tools/cdv_datagen" "$build/release/data-set"
  export CDV_DEMO_DATA="$build/release/data-set"
fi
# A window unless the arguments ask for full screen (-f after -w wins).
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/release/app/cdv_demo" -w "$@"
else
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/release/app/cdv_demo" -w "$@"
fi
