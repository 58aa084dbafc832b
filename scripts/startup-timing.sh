#!/usr/bin/env bash
# The game's start-up measured beside a bare SDL program that opens the same
# window on the same display: from exec to the first presented frame, and the
# game's own part from its opening of the main pack to that frame. Both run in
# turns on a virtual X server of this script's own, without sound or CD, on
# the full generated data set (tools/startup/startup_timing.cpp tells how they
# are watched).
#   scripts/startup-timing.sh [ROUNDS] [--cold]
# CDV_CORE=N pins both programs (and the watcher) to core N; CDV_DEMO_DATA
# names a data set to use instead of generating one; CDV_DEMO names the game
# program to time (e.g. another build of it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
rounds=${1:-15}
shift || true
build=${CDV_BUILD_DIR:-$root/build}/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCDV_TESTS=OFF -DCDV_BENCH=OFF >/dev/null
cmake --build "$build" -j"${CDV_JOBS:-$(nproc)}" --target cdv_demo cdv_datagen cdv_bare_window cdv_startup_timing
if [ -z "${CDV_DEMO_DATA:-}" ]; then
  "$build/tools/cdv_datagen" "$build/data-set"
  export CDV_DEMO_DATA="$build/data-set"
fi
# A home of its own: the game makes its preferences folders on its first run
# (the watcher's warm-up round) and reads no profile of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
pin=()
[ -n "${CDV_CORE:-}" ] && pin=(taskset -c "$CDV_CORE")
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "${pin[@]}" "$build/tools/startup/cdv_startup_timing" \
  -n "$rounds" -p "$CDV_DEMO_DATA/data/cdv.pk2" "$@" \
  "$build/tools/startup/cdv_bare_window" -- "${CDV_DEMO:-$build/app/cdv_demo}" -w -s -c
