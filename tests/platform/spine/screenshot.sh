#!/usr/bin/env bash
# Starts the real program in a window on the X display, takes a screenshot of
# that window, then closes it the way a window manager would end it (SIGTERM
# becomes SDL's quit event) and expects a clean exit.
# Arguments: program, data directory, work folder. Exit 77: no X display.
set -u
prog=$1 data=$2 work=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display"; exit 77; }
command -v xwd >/dev/null || { echo "xwd is missing (package x11-apps)"; exit 1; }
rm -rf "$work" && mkdir -p "$work/home/.jorv/cdv_demo"
title="Cindervale - Opal Edition"
# An X server resets when its last client leaves, refusing connections for a
# moment; a client held open for the whole test keeps it from resetting.
holder=
for _ in $(seq 1 50); do
  xev -root >/dev/null 2>&1 &
  holder=$!
  sleep 0.2
  kill -0 "$holder" 2>/dev/null && break
  holder=
done
[ -n "$holder" ] || { echo "cannot connect to the X display $DISPLAY"; exit 1; }
trap 'kill "$holder" 2>/dev/null' EXIT
HOME=$work/home CDV_DEMO_DATA=$data "$prog" -w >"$work/stdout" 2>"$work/stderr" &
pid=$!
shown=
for _ in $(seq 1 300); do
  if xwininfo -name "$title" >/dev/null 2>&1; then shown=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "the window never appeared (DISPLAY=$DISPLAY XAUTHORITY=${XAUTHORITY:-})"; cat "$work/stdout" "$work/stderr"
  kill "$pid" 2>/dev/null; exit 1
fi
# The window can be replaced while the display mode is set again during
# start-up, so a shot that meets a vanished window is taken once more.
took=
for _ in $(seq 1 50); do
  if xwd -silent -name "$title" -out "$work/window.xwd" 2>"$work/xwd.err"; then took=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$took" ]; then
  echo "xwd failed"; cat "$work/xwd.err"; kill "$pid"; exit 1
fi
xwininfo -name "$title" | grep -E 'Width|Height'
size=$(stat -c %s "$work/window.xwd")
echo "screenshot: $work/window.xwd, $size bytes"
kill -TERM "$pid"
wait "$pid"
rc=$?
cat "$work/stdout" "$work/stderr"
[ "$size" -gt 1000000 ] || { echo "screenshot too small for a 1024x768 window"; exit 1; }
[ "$rc" -eq 0 ] || { echo "exit status $rc after closing the window"; exit 1; }
