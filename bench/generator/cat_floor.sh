#!/usr/bin/env bash
# vortigen and the loader against cat, on the 1,000,000-transition shape
# (10,000 states, density 1 %, 99 inputs, 5 outputs):
#   vortigen (its determinism test and its safe write included) against cat
#   copying vortigen's own output file;
#   the loader (bench_load_file: one load, its load log written, the process
#   from start to end) against cat reading the same file to /dev/null, once
#   with no log beside the file and once more with the first load's log
#   there, which the second load's log replaces.
# Each figure is the median of the rounds; the runs of a round follow each
# other, and the builds given take turns round by round, so a busy machine
# weighs on all of them alike. Prints per build: seconds, the ratio to cat,
# edges (transitions) per second, MB/s of the file and the peak memory, and
# vortigen's processor time.
# Nothing is asserted.
#
# -w MB: before every timed command (cat's included), a process touches MB
# of fresh memory and exits, so that each command finds that much free
# memory the system has just used. On a virtual machine that hands free
# memory back to its host after a few seconds (Linux free page reporting),
# memory found afresh costs up to ten times more than memory just freed;
# cat's copies reuse what the copy before them freed, and its read needs
# none, so without -w the floors run warm and the programs measured mostly
# cold. With -w all run warm.
#
# On a virtual machine started a short while ago (its kernel booted with
# deferred_init=lazy in cat_floor_results.md), memory that no process has
# taken since the start cost 8.8 us per 4 KB page on its first use. Until
# most of the memory has been used once, the first load, whose log takes
# 1.1 GB of the system's cache, pays that too. Run bench_fresh_memory over
# the free memory once first (e.g. bench_fresh_memory 20000 for 20 GB).
#
# usage: cat_floor.sh [-r rounds] [-s "N D I O"] [-w MB] <release build dir>...
set -euo pipefail
rounds=5
shape="10000 1 99 5"
warm=0
while getopts "r:s:w:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) shape=$OPTARG ;;
    w) warm=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ]; then
  echo "usage: cat_floor.sh [-r rounds] [-s \"N D I O\"] [-w MB] <release build dir>..." >&2
  exit 2
fi
timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "cat_floor.sh needs GNU time (/usr/bin/time, Debian package \"time\")" >&2
  exit 1
fi
case $warm in
  '' | *[!0-9]*)
    echo "cat_floor.sh: -w takes a number of megabytes" >&2
    exit 2
    ;;
esac
builds=()
for b in "$@"; do builds+=("$(realpath "$b")"); done
warmer=${builds[0]}/bench_fresh_memory
if [ "$warm" -gt 0 ] && [ ! -x "$warmer" ]; then
  echo "cat_floor.sh -w needs $warmer (a build configured with -DZEL_BUILD_BENCH=ON)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# "wall_seconds peak_kilobytes" of a command, into the file $1.
timed() {
  local into=$1
  shift
  "$timer" -o "$into" -f "%e %M" "$@"
}

# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Each timed command starts with nothing left for the disk to write: the
# load log (1.1 GB) and the copies are written without a sync, and their
# write-back would otherwise weigh on whatever runs next.
# With -w, memory just used and freed comes next (see the usage above).
settle() {
  sync
  if [ "$warm" -gt 0 ]; then "$warmer" "$warm" >/dev/null; fi
}

for ((r = 0; r < rounds; ++r)); do
  for i in "${!builds[@]}"; do
    b=${builds[$i]}
    d="$out/$i"
    mkdir -p "$d"
    settle
    # shellcheck disable=SC2086
    (cd "$d" && env -u DISPLAY "$timer" -o "$d/gen.time" -f "%e %M %U %S" "$b/vortigen" m $shape \
      >/dev/null 2>&1)
    cat "$d/gen.time" >>"$d/gen.all"
    stat -c %s "$d/m.zel" >"$d/bytes"
    # The floor of a round is the fastest of three copies: a copy stalls now
    # and then on this kind of shared disk (0.13 s most times, up to 0.8 s).
    for ((k = 0; k < 3; ++k)); do
      settle
      timed "$d/copy.time" sh -c "cat '$d/m.zel' >'$d/copy.zel'"
      cat "$d/copy.time" >>"$d/copy.round"
      rm -f "$d/copy.zel"
    done
    sort -g "$d/copy.round" | head -1 >>"$d/copy.all"
    rm -f "$d/copy.round"
    settle
    timed "$d/load.time" "$b/bench_load_file" "$d/m.zel" >/dev/null 2>>"$d/load.lines"
    cat "$d/load.time" >>"$d/load.all"
    # Loaded again, its log now replacing the first one's, as a second load
    # of the same file does.
    settle
    timed "$d/reload.time" "$b/bench_load_file" "$d/m.zel" >/dev/null 2>>"$d/load.lines"
    cat "$d/reload.time" >>"$d/reload.all"
    rm -f "$d/m.zel.log"
    settle
    timed "$d/read.time" sh -c "cat '$d/m.zel' >/dev/null"
    cat "$d/read.time" >>"$d/read.all"
    rm -f "$d/m.zel" "$d/m.zel.log"
  done
done

transitions=$(awk -v s="$shape" 'BEGIN { split(s, a, " "); m = int(a[1] * a[2] / 100);
  print a[1] * (m > 1 ? m : 1) }')
warmed=""
if [ "$warm" -gt 0 ]; then warmed=", each command after $warm MB of memory used and freed"; fi
echo "shape \"$shape\" ($transitions transitions), medians of $rounds rounds$warmed"
printf '%-34s %8s %8s %7s %12s %8s %8s %8s\n' "" seconds "cat s" ratio "edges/s" "MB/s" \
  "peak MB" "file MB"
for i in "${!builds[@]}"; do
  d="$out/$i"
  bytes=$(cat "$d/bytes")
  for what in gen load reload; do
    case $what in
      gen) floor=copy label="vortigen / cat copy" ;;
      load) floor=read label="loader / cat read" ;;
      reload) floor=read label="loader, log there / cat read" ;;
    esac
    s=$(cut -d' ' -f1 "$d/$what.all" | median)
    c=$(cut -d' ' -f1 "$d/$floor.all" | median)
    kb=$(cut -d' ' -f2 "$d/$what.all" | median)
    awk -v label="$label" -v s="$s" -v c="$c" -v kb="$kb" -v t="$transitions" -v bytes="$bytes" \
      'BEGIN { printf "%-34s %8.2f %8.2f %6.1fx %12.0f %8.0f %8.0f %8.0f\n", label, s, c,
        (c > 0 ? s / c : 0), (s > 0 ? t / s : 0), (s > 0 ? bytes / 1e6 / s : 0), kb / 1024,
        bytes / 1e6 }'
  done
  cpu=$(awk '{ print $3 + $4 }' "$d/gen.all" | median)
  awk -v cpu="$cpu" 'BEGIN { printf "  vortigen processor time %.2f s (user and system); the rest of its wall time waits for the disk (the sync before the rename) or for a processor\n", cpu }'
  echo "  build: ${builds[$i]}"
done
