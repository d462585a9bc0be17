#!/usr/bin/env bash
# Processor time and peak memory of this engine against BuDDy, workload by
# workload, each run in a process of its own (bdd_bench single), the engines
# interleaved round after round so that a shared machine's drift reaches
# them alike; prints the medians and the median of the per-round ratios.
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
for ((r = 0; r < rounds; r++)); do
  for w in "${workloads[@]}"; do
    # shellcheck disable=SC2086
    echo "$w after $("$after" single zel $w)" >>"$log"
    # shellcheck disable=SC2086
    echo "$w buddy $("$after" single buddy $w)" >>"$log"
    # shellcheck disable=SC2086
    [ -n "$before" ] && echo "$w before $("$before" single zel $w)" >>"$log"
  done
done
# A line: <workload> <size> <who> <engine> <workload> <size>: <ms> ms, peak <MB> MB, result <r>, nodes <n>
awk -v have_before="${before:+1}" '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    key = $1 " " $2; who = $3
    ms = $7; mb = $10; sub(/,/, "", $13); res = $13; nodes = $15
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    time[key, who] = time[key, who] " " ms
    peak[key, who] = peak[key, who] " " mb
    result[key, who] = res; node[key, who] = nodes
    round[key, who]++
    if (who == "buddy") last_buddy[key] = ms
    if (who == "after") pending_after[key] = ms
    if (who == "before") pending_before[key] = ms
    if (who == "buddy" && (key in pending_after)) ratio[key, "after"] = ratio[key, "after"] " " pending_after[key] / ms
    if (who == "before") ratio[key, "before"] = ratio[key, "before"] " " ms / last_buddy[key]
  }
  END {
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
    printf "medians of %d interleaved rounds; after/B and before/B: the median of the per-round ratios\n", round[order[1], "buddy"]
  }' "$log"
