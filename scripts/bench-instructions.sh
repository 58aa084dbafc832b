#!/bin/bash
# Instructions per call of one function under a benchmark, by callgrind
# (time figures on a shared machine are noisy; instruction counts are not).
# The benchmark's warm-up call is counted with the timed ones.
#   scripts/bench-instructions.sh BENCH_BINARY FILTER FUNCTION [MIN_TIME]
# e.g. scripts/bench-instructions.sh build/rel/bench/bench_track_route \
#        'BM_BuildDiagonalToward/cells:400/sx:1/sy:-1$' TrackBuildRoute
# prints the calls and the instructions per call, the callees included.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,8p' "$0"
  exit 2
fi
binary=$1 filter=$2 function=$3 minTime=${4:-0.3}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$binary" --benchmark_filter="$filter" \
  --benchmark_min_time="$minTime" >/dev/null 2>&1
python3 - "$out" "$function" <<'PY'
import re, subprocess, sys
path, function = sys.argv[1], sys.argv[2]
text = open(path).read()
names = {}
for m in re.finditer(r'\((\d+)\) (\S.*)$', text, re.M):
    names.setdefault(m.group(1), m.group(2))
def named(ref):
    name = names.get(ref, '')
    # A part the compiler split off (' [clone .cold]') is entered like a call:
    # not counted as one.
    return re.sub(r'^(\(anonymous namespace\)::)?', '', name).startswith(function + '(') and '[clone' not in name
lines = text.split('\n')
calls = 0
for i, l in enumerate(lines):
    m = re.match(r'^cfn=\((\d+)\)', l)
    if m and named(m.group(1)):
        calls += int(re.match(r'^calls=(\d+)', lines[i + 1]).group(1))
if calls == 0:
    sys.exit(f'{function} was not called')
annotate = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--threshold=100', path],
                          capture_output=True, text=True).stdout
inclusive = None
for l in annotate.split('\n'):
    m = re.match(r'\s*([\d,]+) \(\s*[\d.]+%\)\s+\S*?:(?:\(anonymous namespace\)::)?(\S+?)\(', l)
    if m and m.group(2) == function:
        inclusive = int(m.group(1).replace(',', ''))
        break
print(f'{function}: {calls} calls, {inclusive / calls / 1e6:.2f} M instructions a call')
PY
