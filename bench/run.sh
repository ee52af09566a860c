#!/usr/bin/env bash
# Builds TAVO in Release, generates the benchmark sources, runs every benchmark (one warm-up and five
# timed runs each) on an X server without a window manager, and prints one table against the budgets.
# Environment: BENCH_BUILD (build folder, default build-bench), BENCH_DISPLAY (use this X server
# instead of starting an Xvfb of our own), BENCH_ONLY=startup|inprocess (run one half).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$here/build-bench}"
runs=5

# The probe is an X client of its own; perf is only needed to look into a miss.
need=(libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev xvfb x11-utils)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$here/scripts/deps.sh"

echo "Building Release into $build ..." >&2
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_BENCH=ON >/dev/null
cmake --build "$build" --target bench >&2

work="$(mktemp -d /tmp/tavo-bench.XXXXXX)"
xvfb_pid=""
bus_pid=""
launcher_pid=""
reader_pid=""
cleanup() {
  for pid in "$reader_pid" "$launcher_pid" "$bus_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bench/FixtureGen" "$work"

source "$here/scripts/xvfb.sh"
if [ -n "${BENCH_DISPLAY:-}" ]; then
  export DISPLAY="$BENCH_DISPLAY"
  wait_for_display || { echo "no X server answers on $DISPLAY" >&2; exit 1; }
else
  start_xvfb || exit 1
fi
xdpyinfo >/dev/null 2>&1 || { echo "no X server on $DISPLAY" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The started editors keep their settings and recovery copies here, not in the user's folders.
for variable in XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME; do
  export "$variable=$work/$variable"
  mkdir -m 700 "$work/$variable"
done

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
# Every timed sample becomes one line "figure value" in this file.
samples="$work/samples"
: >"$samples"

only="${BENCH_ONLY:-all}"
if [ "$only" != inprocess ]; then
  for f in small 1mb 10mb 50mb; do
    echo "Start-up with $f.cpp ..." >&2
    for i in $(seq 0 $runs); do
      # The watch lasts one second after ready; the memory is read at its end. Then the probe
      # jumps to the end of the document and types seven letters there.
      # Every start gets recovery folders of its own: the probe types into the document and then
      # ends the editor, which leaves a recovery copy, and a start that finds one asks about it.
      state="$work/XDG_STATE_HOME/$f-$i"
      mkdir -p "$state"
      if ! out=$(cd "$work" && XDG_STATE_HOME="$state" "$build/bench/ReadyProbe" -k 7 1000 "$build/tavo" "$work/$f.cpp"); then
        echo "ReadyProbe failed on $f.cpp (run $i)" >&2
        continue
      fi
      rm -rf "$state"
      read -r mapped ready freeze rss pss jump xkey rss2 <<<"$out"
      [ "$i" -eq 0 ] && continue
      {
        echo "mapped:$f $mapped"
        echo "ready:$f $ready"
        echo "freeze:$f $freeze"
        echo "rss:$f $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
        echo "pss:$f $(awk -v k="$pss" 'BEGIN { printf "%.1f", k / 1024 }')"
        echo "jump:$f $jump"
        echo "rss2:$f $(awk -v k="$rss2" 'BEGIN { printf "%.1f", k / 1024 }')"
        if [ "$xkey" != "-1.00" ]; then echo "xkey:$f $xkey"; fi
      } >>"$samples"
    done
  done
fi

if [ "$only" != startup ]; then
  echo "In-process benchmarks ..." >&2
  # A failed check inside leaves its figure without data, which the table shows. The HTML export
  # of 50 MB runs in a process of its own, so that its peak memory is its own alone.
  mapfile -t functions < <("$build/bench/InProcessBench" -functions | sed -n 's/()$//p' | grep -vx htmlExportLarge)
  (cd "$work" && TAVO_BENCH_FIXTURES="$work" "$build/bench/InProcessBench" -silent "${functions[@]}" || true) |
    awk '$1 == "SAMPLE" { print $2, $3 }' >>"$samples"
  (cd "$work" && TAVO_BENCH_FIXTURES="$work" "$build/bench/InProcessBench" -silent htmlExportLarge || true) |
    awk '$1 == "SAMPLE" { print $2, $3 }' >>"$samples"

  # Typing again with a screen reader listening: a session bus of our own, the AT-SPI bus on it
  # and a client registered for every text and caret event, so each key goes over the bus.
  echo "In-process benchmarks with a screen reader listening ..." >&2
  bus_address="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null | {
    read -r address; read -r pid; echo "$address $pid"; })"
  bus_pid="${bus_address##* }"
  export DBUS_SESSION_BUS_ADDRESS="${bus_address% *}"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  launcher_pid=$!
  for _ in $(seq 1 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  coproc READER { /usr/bin/python3 "$here/tests/e2e/data/atspi_reader.py" --listen 2>/dev/null; }
  reader_pid=$READER_PID
  read -r -t 20 listening <&"${READER[0]}" || listening=""
  if [ "$listening" = LISTENING ]; then
    (cd "$work" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TAVO_BENCH_TAG=a11y TAVO_BENCH_FIXTURES="$work" \
      "$build/bench/InProcessBench" -silent keystroke changeBar || true) |
      awk '$1 == "SAMPLE" { print $2, $3 }' >>"$samples"
  else
    echo "the AT-SPI client did not start" >&2
  fi
  kill "$reader_pid" "$launcher_pid" "$bus_pid" 2>/dev/null || true
  reader_pid="" launcher_pid="" bus_pid=""
  unset DBUS_SESSION_BUS_ADDRESS
fi

# figure | label | unit | budget (empty: none) | figure it must stay close to (at most twice it plus 1 ms)
figures=(
  "ready:small|start-up, 200 lines: ready|ms|100"
  "mapped:small|start-up, 200 lines: mapped|ms|"
  "freeze:small|  longest freeze in 1 s after ready|ms|100"
  "rss:small|  RSS 1 s after ready|MB|45"
  "pss:small|  PSS 1 s after ready|MB|"
  "ready:1mb|start-up, 1 MB: ready|ms|"
  "freeze:1mb|  longest freeze in 1 s after ready|ms|100"
  "rss:1mb|  RSS|MB|"
  "pss:1mb|  PSS|MB|"
  "ready:10mb|start-up, 10 MB: ready|ms|200"
  "freeze:10mb|  longest freeze in 1 s after ready|ms|100"
  "rss:10mb|  RSS|MB|"
  "pss:10mb|  PSS|MB|"
  "ready:50mb|start-up, 50 MB: ready|ms|700"
  "freeze:50mb|  longest freeze in 1 s after ready|ms|50"
  "rss:50mb|  RSS|MB|175"
  "pss:50mb|  PSS|MB|"
  "jump:small|Ctrl+End until answering, 200 lines|ms|"
  "jump:1mb|Ctrl+End until answering, 1 MB|ms|"
  "jump:10mb|Ctrl+End until answering, 10 MB|ms|"
  "jump:50mb|Ctrl+End until answering, 50 MB|ms|"
  "rss2:50mb|  RSS after Ctrl+End and typing, 50 MB|MB|"
  "xkey:small|key at the end painted (X), 200 lines|ms|16"
  "xkey:1mb|key at the end painted (X), 1 MB|ms|16|xkey:small"
  "xkey:10mb|key at the end painted (X), 10 MB|ms|16|xkey:small"
  "xkey:50mb|key at the end painted (X), 50 MB|ms|16|xkey:small"
  "key:small|keystroke painted, 200 lines|ms|16"
  "key:1mb|keystroke painted, 1 MB|ms|16|key:small"
  "key:10mb|keystroke painted, 10 MB|ms|16|key:small"
  "key:50mb|keystroke painted, 50 MB|ms|16|key:small"
  "keycopy:50mb|keystroke painted while a copy is written, 50 MB|ms|16|key:small"
  "freeze:copy50mb|  longest freeze while a copy is taken and written|ms|50"
  "enter:small|Enter + change bar painted, 200 lines|ms|16"
  "enter:1mb|Enter + change bar painted, 1 MB|ms|16|enter:small"
  "enter:10mb|Enter + change bar painted, 10 MB|ms|16|enter:small"
  "enter:50mb|Enter + change bar painted, 50 MB|ms|16|enter:small"
  "key-a11y:small|keystroke painted, reader on, 200 lines|ms|16"
  "key-a11y:1mb|keystroke painted, reader on, 1 MB|ms|16|key-a11y:small"
  "key-a11y:10mb|keystroke painted, reader on, 10 MB|ms|16|key-a11y:small"
  "key-a11y:50mb|keystroke painted, reader on, 50 MB|ms|16|key-a11y:small"
  "enter-a11y:small|Enter painted, reader on, 200 lines|ms|16"
  "enter-a11y:50mb|Enter painted, reader on, 50 MB|ms|16|enter-a11y:small"
  "completion:small|completion pop-up painted, 200 lines|ms|16"
  "completion:1mb|completion pop-up painted, 1 MB|ms|16|completion:small"
  "completion:10mb|completion pop-up painted, 10 MB|ms|16|completion:small"
  "completion:50mb|completion pop-up painted, 50 MB|ms|16|completion:small"
  "freeze:end10mb|freeze, Ctrl+End, 10 MB|ms|40"
  "freeze:end50mb|freeze, Ctrl+End, 50 MB|ms|150"
  "freeze:home50mb|freeze, Ctrl+Home after Ctrl+End, 50 MB|ms|"
  "freeze:drag50mb|freeze, scroll bar to the middle, 50 MB|ms|"
  "freeze:comment50mb|freeze, /* typed at line 1, 50 MB|ms|150"
  "freeze:commentafterend50mb|  the same after Ctrl+End, Ctrl+Home|ms|"
  "export:1mb|HTML export of 1 MB to a file|ms|200"
  "export:50mb|HTML export of 50 MB to a file|ms|"
  "freeze:export50mb|  longest freeze meanwhile|ms|"
  "hwm:export50mb|  peak memory (VmHWM) meanwhile|MB|"
  "snippet:50mb|main() snippet at line 1 of 50 MB, painted|ms|"
  "cp1251:10mb|CP1251 conversion of 10 MB, painted|ms|"
)

printf '\n%-44s %9s %9s %9s %8s  %s\n' "figure" "median" "min" "max" "budget" "result"
printf '%s\n' "--------------------------------------------------------------------------------------------"
failed=0
for entry in "${figures[@]}"; do
  IFS='|' read -r key label unit budget like <<<"$entry"
  values=$(awk -v k="$key" '$1 == k { print $2 }' "$samples" | sort -g)
  if [ -z "$values" ]; then
    [ "$only" != all ] && continue
    printf '%-44s %9s %9s %9s %8s  %s\n' "$label" "-" "-" "-" "${budget:--}" "NO DATA"
    failed=1
    continue
  fi
  read -r median min max < <(echo "$values" | awk '{ v[NR] = $1 } END { printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)], v[1], v[NR] }')
  result="info"
  if [ -n "$budget" ]; then
    # A freeze budget holds for every run; the other budgets hold for the median.
    measured="$median"
    [[ "$key" == freeze:* ]] && measured="$max"
    if awk -v m="$measured" -v b="$budget" 'BEGIN { exit !(m <= b) }'; then result="pass"; else result="FAIL"; failed=1; fi
  fi
  # Large files must not make an editing figure slower than on the small file, beyond noise.
  if [ -n "${like:-}" ] && [ "$result" = pass ]; then
    ref=$(awk -v k="$like" '$1 == k { print $2 }' "$samples" | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }')
    if [ -n "$ref" ] && ! awk -v m="$median" -v r="$ref" 'BEGIN { exit !(m <= 2 * r + 1) }'; then
      result="FAIL (small file: $ref)"
      failed=1
    fi
  fi
  printf '%-44s %9s %9s %9s %8s  %s\n' "$label ($unit)" "$median" "$min" "$max" "${budget:--}" "$result"
done
echo
echo "Load average (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores;" \
  "$runs runs after one warm-up."
exit $failed
