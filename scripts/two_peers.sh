#!/usr/bin/env bash
# Network games between real peers, each in a network namespace of its own:
# x86-64 peers of the host build and big-endian powerpc peers under
# qemu-ppc-static play over UDP port 7242 as machines of a local network.
#
# Every run gets a private namespace holding a bridge; each peer gets its own
# namespace (network and mount) joined to the bridge by a veth pair, the
# address 10.77.0.n/24, a default route (broadcasts need one) and a private
# hosts file naming the machine 127.0.1.1. Runs never meet one another or the
# machine's network.
#
#   two_peers.sh [X86_PEER PPC_PEER]  the table of runs (x86 and powerpc)
#   two_peers.sh --pair X86_PEER      the x86 pair alone (the host build's test)
#
# CDV_TWO_PEERS=skip: where no namespace can be made, say so and pass.
# CDV_TWO_PEERS_RUNS="name ...": only those runs of the table.
# CDV_TWO_PEERS_KEEP=DIR: the runs' folders, reports and outputs are kept
# there (they are kept in /tmp/cdv-two-peers-failed after a failure).
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
root=$(cd "$(dirname "$0")/.." && pwd)

# ---- inside a peer's namespace ---------------------------------------------
if [[ ${1:-} == --in-peer ]]; then
  shift
  n=$1 dir=$2
  shift 2
  touch "$dir/ns"
  for _ in $(seq 1 200); do [[ -e $dir/link ]] && break; sleep 0.05; done
  ip link set lo up
  ip addr add "10.77.0.$n/24" dev eth0
  ip link set eth0 up
  ip route add default dev eth0
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(hostname)" >"$dir/hosts"
  mount --bind "$dir/hosts" /etc/hosts
  cd "$dir"
  set +e
  "$@" >"$dir/stdout" 2>"$dir/stderr"
  echo $? >"$dir/rc"
  exit 0
fi

# ---- inside a run's namespace: the bridge, then one namespace per peer -----
if [[ ${1:-} == --in-run ]]; then
  shift
  rundir=$1
  shift
  ip link set lo up
  ip link add cdvbr type bridge
  ip link set cdvbr up
  pids=()
  n=0
  for spec in "$@"; do
    n=$((n + 1))
    dir=$rundir/peer$n
    mkdir -p "$dir"
    read -r -a words <<<"$spec"
    arch=${words[0]} role=${words[1]}
    extra=("${words[@]:2}")
    if [[ $arch == ppc ]]; then
      cmd=(qemu-ppc-static "$PPC_PEER")
    else
      cmd=("$X86_PEER")
    fi
    echo "$arch $role" >"$dir/who"
    unshare --net --mount -- bash "$self" --in-peer "$n" "$dir" \
      "${cmd[@]}" --role "$role" --dir "$dir/folder" --report "$dir/report" "${extra[@]}" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1 200); do [[ -e $dir/ns ]] && break; sleep 0.05; done
    ip link add "cdvp$n" type veth peer name eth0 netns "$pid"
    ip link set "cdvp$n" master cdvbr up
    touch "$dir/link"
    # The host first: it is listening when the others look for it.
    [[ $n == 1 ]] && sleep 1
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  exit 0
fi

# ---- the harness -----------------------------------------------------------
pair=0
if [[ ${1:-} == --pair ]]; then
  pair=1
  X86_PEER=$2
  PPC_PEER=
else
  X86_PEER=${1:-$root/build/asan/tests/net/cdv_peer}
  PPC_PEER=${2:-$root/build/ppc/tests/net/cdv_peer}
fi
X86_PEER=$(realpath -m "$X86_PEER")
[[ -n $PPC_PEER ]] && PPC_PEER=$(realpath -m "$PPC_PEER")
export X86_PEER PPC_PEER

refuse() {
  if [[ ${CDV_TWO_PEERS:-} == skip ]]; then
    echo "two peers: skipped (CDV_TWO_PEERS=skip): $*"
    exit $((pair ? 77 : 0))
  fi
  echo "two peers: FAILED: $*" >&2
  exit 1
}

command -v ip >/dev/null || refuse "no 'ip' command (iproute2)"
if err=$(unshare --net --mount true 2>&1); then
  method="unshare --net --mount (as root)"
  enter=(unshare --net --mount)
elif err2=$(unshare -r --net --mount true 2>&1); then
  method="unshare -r --net --mount (user namespace)"
  enter=(unshare -r --net --mount)
else
  refuse "no network namespace: unshare --net --mount: $err; unshare -r --net --mount: $err2"
fi
[[ -x $X86_PEER ]] || refuse "no x86 peer at $X86_PEER"

work=$(mktemp -d /tmp/cdv-two-peers.XXXXXX)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The table of runs: name, then one "arch role [options]" per peer, the
# host first.
declare -A runs
silent_days=720 silent_limit=170000
if ((pair)); then
  order=(pair)
  runs[pair]="x86 host --players 2|x86 client"
else
  # The long run first, so the others play beside it.
  order=(silent-peer lockstep-x86-host lockstep-ppc-host refused-map negative-control stalled-start lobby-takeover
    lobby-rejoin)
  runs[lockstep-x86-host]="x86 host --players 4|ppc client|x86 leaver|x86 hostile"
  runs[lockstep-ppc-host]="ppc host --players 2|x86 client"
  runs[refused-map]="x86 hostile-host --players 3|x86 client|ppc client"
  runs[negative-control]="x86 host --players 2 --days 50|x86 client --days 50 --dollar-day 36"
  # One client freezes once ready, as a machine whose link went down; the
  # host's player presses Escape 3 s into the start's wait, and the game
  # starts then with the other client instead of after the wait's limit of
  # 90 s.
  runs[stalled-start]="x86 host --players 3 --days 10 --escape-after-ms 3000|x86 client --days 10|x86 staller"
  # The hostile peer acknowledges nothing from day 2: the host drops it 90 s
  # after the start's grace of 45 s while the game goes on, so this run plays
  # longer (about 150 s, the others in its time).
  # The host leaves the lobby once two clients joined; the first of them in
  # id order takes the session over, and a machine that searches then finds
  # it under that host and joins it.
  runs[lobby-takeover]="x86 host --players 3 --leave-lobby 1|x86 stayer|x86 stayer|x86 searcher"
  # A client's program is killed in the lobby (after a second program at its
  # address asked to join while it lived, and was refused) and runs again:
  # it joins again within seconds, the others drop the dead one, and the
  # three play.
  runs[lobby-rejoin]="x86 host --players 3 --days 10|x86 client --days 10|x86 crasher --days 10"
  runs[silent-peer]="x86 host --players 3 --days $silent_days --limit-ms $silent_limit|ppc client --days $silent_days --limit-ms $silent_limit|x86 hostile --days $silent_days --silent-day 2 --limit-ms $silent_limit"
fi

# CDV_TWO_PEERS_RUNS="name ..." plays only those runs of the table.
[[ -n ${CDV_TWO_PEERS_RUNS:-} ]] && read -r -a order <<<"$CDV_TWO_PEERS_RUNS"

# The powerpc peer only where a chosen run has one.
for name in "${order[@]}"; do
  if [[ "|${runs[$name]}" == *"|ppc "* ]]; then
    [[ -x $PPC_PEER ]] || refuse "no powerpc peer at $PPC_PEER"
    command -v qemu-ppc-static >/dev/null || refuse "no qemu-ppc-static"
    break
  fi
done
echo "two peers: namespaces by $method"

# The games run in real time: on a small machine at most two at once, so
# that no peer falls behind its clock (CDV_TWO_PEERS_PARALLEL sets it).
if [[ -n ${CDV_TWO_PEERS_PARALLEL:-} ]]; then
  parallel=$CDV_TWO_PEERS_PARALLEL
elif (($(nproc) >= 6)); then
  parallel=${#order[@]}
else
  parallel=2
fi

start=$(date +%s)
for name in "${order[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  mkdir -p "$work/$name"
  IFS='|' read -r -a specs <<<"${runs[$name]}"
  timeout 200 "${enter[@]}" -- bash "$self" --in-run "$work/$name" "${specs[@]}" >"$work/$name/harness.log" 2>&1 &
done
wait
elapsed=$(($(date +%s) - start))

# ---- the checks --------------------------------------------------------------
failures=0
fail() {
  echo "  FAIL: $*"
  failures=$((failures + 1))
}
value() { grep -m1 "^$2 " "$1" 2>/dev/null | cut -d' ' -f2- || true; }
# Peak memory bounds in kB: the sanitized x86 peer, the powerpc one.
bound_x86=262144
bound_ppc=131072

for name in "${order[@]}"; do
  echo "run $name"
  failed_before=$failures
  finals=()
  for dir in "$work/$name"/peer*; do
    who=$(cat "$dir/who")
    report=$dir/report
    rc=$(cat "$dir/rc" 2>/dev/null || echo none)
    echo "  $who: exit $rc, $(value "$report" final || true) peak $(value "$report" peak_kb) kB," \
      "bad packets $(value "$report" bad_packets)"
    if [[ $rc != 0 ]]; then
      fail "$who exited $rc"
      # What it reported, without the daily digests, and how it ended: the
      # kept folder is not always at hand.
      { grep -vE "^(digest|part|hostile) " "$report" 2>/dev/null || true; } | tail -25 | sed "s/^/    | /"
      tail -5 "$dir/stderr" 2>/dev/null | sed "s/^/    ! /" || true
    fi
    if [[ $who == x86* ]] && grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$dir/stderr"; then
      fail "$who: sanitizer report"
    fi
    peak=$(value "$report" peak_kb)
    bound=$bound_x86
    [[ $who == ppc* ]] && bound=$bound_ppc
    [[ -n $peak && $peak -lt $bound ]] || fail "$who: peak memory ${peak:-unknown} kB not under $bound kB"
    [[ $(value "$report" hijacked) == 0 ]] || fail "$who: a hostile command acted"
    [[ $(value "$report" address) == 10.77.0.* ]] || fail "$who: took the address $(value "$report" address)"
    grep -h "^failure" "$report" | sed "s/^/  $who: /" || true
    f=$(value "$report" final)
    if [[ -n $f ]]; then finals+=("${f#minute }"); fi
  done
  # Minutes whose digests differ between peers: such a minute is left twice
  # after removing equal lines.
  mismatched=$(cat "$work/$name"/peer*/report | { grep "^digest " || true; } | sort -u | awk '{print $2}' |
    uniq -c | awk '$1 > 1' | wc -l)
  case $name in
    pair | lockstep-* | silent-peer | stalled-start | lobby-rejoin)
      [[ $mismatched == 0 ]] || fail "$mismatched minutes with different digests"
      if grep -q "Synch Error!" "$work/$name"/peer*/stdout; then fail "Synch Error! printed"; fi
      [[ ${#finals[@]} -ge 2 ]] || fail "fewer than two peers reached the last minute"
      ;;
  esac
  if [[ $name == pair || $name == lockstep-* || $name == silent-peer || $name == stalled-start ||
    $name == lobby-rejoin ]] &&
    [[ $(printf '%s\n' "${finals[@]}" | sort -u | wc -l) != 1 ]]; then
    differ="final worlds differ: ${finals[*]} (parts: $(cat "$work/$name"/peer*/report | { grep "^part " || true; } |
      sort -u | awk '{$NF=""; print}' | uniq -d | tr -s ' \n' ' '))"
    fail "$differ"
  fi
  case $name in
    lockstep-x86-host)
      host=$work/$name/peer1/report
      [[ $(value "$host" bad_packets) -ge 1000 ]] || fail "the hostile traffic did not arrive at the host"
      grep -q "^leaves day" "$work/$name/peer3/report" || fail "the leaver did not leave"
      # Command 1 for the leaver at one minute on the host, the client and the hostile peer.
      firsts=$(for p in 1 2 4; do grep -m1 "^command 1 minute" "$work/$name/peer$p/report" || true; done)
      [[ $(grep -c . <<<"$firsts") == 3 && $(sort -u <<<"$firsts" | wc -l) == 1 ]] ||
        fail "command 1 for the leaver did not run at one minute on every machine"
      # One train for each company: none bought by the hostile peer for another.
      [[ $(value "$host" companies) =~ ^([0-9]+)\ trains\ ([0-9]+) && ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" &&
        ${BASH_REMATCH[1]} == 3 ]] || fail "companies and trains: $(value "$host" companies)"
      [[ $(grep -c "^hostile " "$work/$name/peer4/report") -ge 13 ]] || fail "the hostile peer did not send all"
      ;;
    refused-map)
      for p in 2 3; do
        r=$work/$name/peer$p/report
        grep -q "^box " "$r" || fail "client $p showed no reason"
        grep -q "^left before the start" "$r" || fail "client $p did not leave"
        [[ -z $(ls "$work/$name/peer$p/folder/home/.jorv/cdv_demo/maps" 2>/dev/null) ]] ||
          fail "client $p wrote the refused map"
      done
      extra=$(find "$work/$name" -mindepth 1 -maxdepth 1 ! -name 'peer*' ! -name harness.log | wc -l)
      [[ $extra == 0 ]] || fail "files written outside the peers' folders"
      ;;
    silent-peer)
      # Command 1 for the silent peer ran at one minute on the host and the
      # client, and the game went on past it to the last minute.
      left=$(cat "$work/$name"/peer[12]/report | { grep "^command 1 minute" || true; } | sort -u)
      [[ $(grep -c . <<<"$left") == 1 && $(cat "$work/$name"/peer[12]/report | grep -c "^command 1 minute") == 2 ]] ||
        fail "the silent peer was not removed at one minute on both: $left"
      last=$(value "$work/$name/peer1/report" final | cut -d' ' -f2)
      [[ -n $left && ${left##* } -lt ${last:-0} ]] || fail "the game did not go on past the removal"
      # The departure box follows the removal: a frame may come some days
      # after the day that ran command 1 on a loaded machine.
      for p in 1 2; do
        awk '/^command 1 minute/ { after = 1 } after && /^box 1/ { shown = 1 } END { exit !shown }' \
          "$work/$name/peer$p/report" || fail "peer $p showed no departure"
      done
      grep -q "^hostile no acknowledgement ever" "$work/$name/peer3/report" || fail "the hostile peer did not fall silent"
      ;;
    stalled-start)
      host=$work/$name/peer1/report
      grep -q "^escape after" "$host" || fail "the host's player never pressed Escape"
      asked=$(awk '$1 == "time" && $2 == "start" { print $3; exit }' "$host")
      began=$(awk '$1 == "time" && $2 == "started" { print $3; exit }' "$host")
      [[ -n $asked && -n $began ]] || fail "the host did not start the game"
      [[ -n $asked && -n $began && $((began - asked)) -lt 30000 ]] ||
        fail "the game started $((${began:-0} - ${asked:-0})) ms after the start, not at the Escape"
      ;;
    lobby-takeover)
      heirs=$(cat "$work/$name"/peer[23]/report | { grep "^host left, new host .* hosting 1$" || true; })
      [[ $(grep -c . <<<"$heirs") == 1 ]] || fail "not exactly one stayer took the session over: $heirs"
      heir=$(awk '{print $5}' <<<"$heirs")
      joined=$(value "$work/$name/peer4/report" joined)
      [[ -n $joined && ${joined##* } == "$heir" ]] || fail "the searcher did not join the new host $heir: $joined"
      newcomer=$(awk '{print $2}' <<<"$joined")
      for p in 2 3; do
        [[ -n $newcomer ]] && grep -q "^joined by $newcomer " "$work/$name/peer$p/report" ||
          fail "stayer $p did not see the searcher join"
      done
      ;;
    lobby-rejoin)
      crasher=$work/$name/peer3/report
      first=$(awk '$1 == "first" && $2 == "joined" { print $4; exit }' "$crasher")
      intruder=$(awk '$1 == "intruder" { print $3; exit }' "$crasher")
      again=$(awk '$1 == "joined" { print $3; exit }' "$crasher")
      killed=$(awk '$1 == "time" && $2 == "killed" { print $3; exit }' "$crasher")
      joined=$(awk '$1 == "time" && $2 == "joined" { print $3; exit }' "$crasher")
      [[ -n $first && -n $intruder && -n $again && -n $killed && -n $joined ]] ||
        fail "the crasher did not join, live beside a second program, die and join again"
      # Replaced after 10 s of silence: the program run again tries every 5 s.
      [[ -n $killed && -n $joined && $((joined - killed)) -lt 20000 ]] ||
        fail "joined again $((${joined:-0} - ${killed:-0})) ms after the crash"
      for p in 1 2; do
        r=$work/$name/peer$p/report
        last=$(grep "^table " "$r" | tail -1)
        [[ -n $first && " $last " == *" $again "* && " $last " != *" $first "* ]] ||
          fail "peer $p's table at the end is not the one with the program run again: $last"
        ! grep -qE "^table( [0-9]+)* $intruder( |$)" "$r" || fail "peer $p took the second program while the first lived"
      done
      grep -q "refused: one player per address" "$work/$name/peer1/stdout" || fail "the host refused no join"
      grep -q "replaced by $again from its address" "$work/$name/peer1/stdout" ||
        fail "the host did not replace the dead program"
      ;;
    negative-control)
      out=$work/$name/peer1/stdout
      [[ $(grep -c "Synch Error!" "$out") == 1 ]] || fail "the host did not report exactly one mismatch"
      grep -q "allCompanyMoney" "$out" || fail "the mismatch is not the company money"
      grep -qE "^centre .*2$" "$work/$name/peer1/report" || fail "no mask 2 shown"
      [[ $(value "$work/$name/peer1/report" resynchs) == 1 ]] || fail "not exactly one command 43"
      [[ $mismatched == 1 ]] || fail "$mismatched minutes with different digests, not one"
      ;;
  esac
  if ((failures > failed_before)); then
    # Each peer's own printing, without the flood of refused packets.
    for dir in "$work/$name"/peer*; do
      echo "  $(cat "$dir/who") printed:"
      { grep -vE "^(Checksum is invalid|Bad packet|Packet is invalid|Datasize is invalid)" "$dir/stdout" 2>/dev/null ||
        true; } | tail -8 | sed "s/^/    > /"
    done
  fi
done
echo "two peers: $elapsed s, namespaces by $method, $failures failures"
if [[ -n ${CDV_TWO_PEERS_KEEP:-} ]]; then
  rm -rf "$CDV_TWO_PEERS_KEEP" && cp -r "$work" "$CDV_TWO_PEERS_KEEP"
fi
if ((failures)); then
  keep=/tmp/cdv-two-peers-failed
  rm -rf "$keep" && cp -r "$work" "$keep" && echo "two peers: the runs are kept in $keep"
  exit 1
fi
