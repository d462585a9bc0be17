#!/usr/bin/env bash
# Processor time and peak memory of this engine against BuDDy, workload by
# workload, each run in a process of its own (bdd_bench single), the engines
# interleaved round after round so that a shared machine's drift reaches
# them alike, in the reverse order every other round (a run is slower or
# faster for the memory the run before it freed, so a fixed order favours
# one engine); prints the medians and the median of the per-round ratios.
# Usage: compare.sh <bdd_bench> [other bdd_bench, e.g. an older build] [rounds]
# With a second binary, its engine is measured too, as "before".
set -euo pipefail
after=${1:?usage: compare.sh <bdd_bench> [before bdd_bench] [rounds]}
before=${2:-}
rounds=${3:-7}
for program in "$after" ${before:+"$before"}; do
  if [ ! -x "$program" ]; then
    echo "compare.sh: $program is not a bdd_bench program (usage: compare.sh <bdd_bench> [before bdd_bench] [rounds])" >&2
    exit 2
  fi
done
workloads=("queens 6" "queens 7" "queens 8" "queens 9" "queens 10" "generator 100" "generator 400")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {  # run <round> <workload> <who>
  local program=$after engine=zel
  [ "$3" = before ] && program=$before
  [ "$3" = buddy ] && engine=buddy
  # shellcheck disable=SC2086
  echo "$1 $2 $3 $("$program" single $engine $2)" >>"$log"
}
# One unmeasured run of each first: the first process after a pause runs
# slower (n-queens 6 once took 4.7 ms instead of 0.5).
for program in "$after" ${before:+"$before"}; do
  "$program" single zel queens 6 >/dev/null
  "$program" single buddy queens 6 >/dev/null
done
for ((r = 0; r < rounds; r++)); do
  who=(after buddy ${before:+before})
  if ((r % 2)); then who=(${before:+before} buddy after); fi
  for w in "${workloads[@]}"; do
    for x in "${who[@]}"; do run "$r" "$w" "$x"; done
  done
done
# A line: <round> <workload> <size> <who> <engine> <workload> <size>: <ms> ms, peak <MB> MB, result <r>, nodes <n>
awk -v have_before="${before:+1}" '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    r = $1; key = $2 " " $3; who = $4
    ms = $8; mb = $11; sub(/,/, "", $14); res = $14; nodes = $16
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    time[key, who] = time[key, who] " " ms
    peak[key, who] = peak[key, who] " " mb
    result[key, who] = res; node[key, who] = nodes
    round[key, who]++
    of_round[r, key, who] = ms
    rounds_of[key] = rounds_of[key] " " r
  }
  END {
    # Each engine against the BuDDy run of its own round.
    for (k = 1; k <= count; k++) {
      key = order[k]
      n = split(rounds_of[key], rs, " ")
      for (i = 1; i <= n; i++) {
        r = rs[i]
        if (done[r, key]++) continue
        b = of_round[r, key, "buddy"]
        if (b + 0 <= 0) continue
        if ((r, key, "after") in of_round) ratio[key, "after"] = ratio[key, "after"] " " of_round[r, key, "after"] / b
        if ((r, key, "before") in of_round) ratio[key, "before"] = ratio[key, "before"] " " of_round[r, key, "before"] / b
      }
    }
    printf "%-14s %10s %10s %9s %9s %9s %8s %8s %8s %14s\n", "workload", "BuDDy ms", "after ms", "after/B", \
      (have_before ? "before ms" : "-"), (have_before ? "before/B" : "-"), "peak B", "peak aft", \
      (have_before ? "peak bef" : "-"), "nodes aft/B"
    for (k = 1; k <= count; k++) {
      key = order[k]
      printf "%-14s %10.2f %10.2f %9.2f ", key, median(time[key, "buddy"]), median(time[key, "after"]), median(ratio[key, "after"])
      if (have_before) printf "%9.2f %9.2f ", median(time[key, "before"]), median(ratio[key, "before"])
      else printf "%9s %9s ", "-", "-"
      printf "%7.0fM %7.0fM ", median(peak[key, "buddy"]), median(peak[key, "after"])
      if (have_before) printf "%7.0fM ", median(peak[key, "before"])
      else printf "%8s ", "-"
      printf "%7s/%-6s", node[key, "after"], node[key, "buddy"]
      if (result[key, "after"] != result[key, "buddy"]) printf "  RESULTS DIFFER"
      printf "\n"
    }
    printf "medians of %d interleaved rounds, the order reversed every other round; after/B and before/B: the median of the per-round ratios\n", round[order[1], "buddy"]
  }' "$log"
