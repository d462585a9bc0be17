#!/usr/bin/env bash
# The logic exports read by the tools made to read them. For functions over
# 1 to 10 inputs, berkeley-abc reads the BLIF cover (BLIF_print) and the BLIF
# netlist (Print_node_for_eval_BLIF), proves the two equivalent and simulates
# each on every input pattern against the engine's own values; ghdl analyses
# the VHDL netlist of a few functions and runs a bench that checks every
# pattern. A missing tool is a failure: scripts/setup.sh installs both.
# Usage: logic_export_consumers.sh <bdd_logic_export_files executable>
set -euo pipefail
tool=${1:?usage: logic_export_consumers.sh <bdd_logic_export_files>}

abc=$(command -v berkeley-abc || command -v abc || true)
if [ -z "$abc" ]; then
  echo "FAIL: berkeley-abc is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if ! command -v ghdl >/dev/null; then
  echo "FAIL: ghdl is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# One abc run per function: the proof, then each form simulated after a
# marker line, its values on the lines that follow.
checked=0
while read -r name inputs; do
  cover=$work/$name.cover.blif
  netlist=$work/$name.netlist.blif
  patterns=$work/patterns$inputs.txt
  simulate="strash; sim -m -F 1 -A $patterns -v"
  "$abc" -q "cec $cover $netlist; echo @cover; read $cover; $simulate; echo @netlist; read $netlist; $simulate" \
    >"$work/$name.abc" 2>&1 || true
  grep -q "^Networks are equivalent" "$work/$name.abc" ||
    fail "$name: cover and netlist not proved equivalent: $(head -c 300 "$work/$name.abc")"
  for form in cover netlist; do
    awk -v marker="@$form" -v count=$((1 << inputs)) \
      '$1 == marker { on = 1; next } on && count-- > 0 { print }' "$work/$name.abc" >"$work/$name.$form.sim"
    cmp -s "$work/$name.$form.sim" "$work/$name.expected" ||
      fail "$name: the $form simulated by abc differs from the engine: $(head -c 300 "$work/$name.abc")"
  done
  checked=$((checked + 1))
done <"$work/functions.txt"
[ "$checked" -gt 0 ] || fail "no function was written"

benches=0
while read -r name; do
  if ! log=$(cd "$work" && ghdl -a "$name.vhd" 2>&1); then
    fail "$name.vhd: ghdl -a: $log"
    continue
  fi
  log=$(cd "$work" && ghdl -e "tb_$name" 2>&1 && ghdl -r "tb_$name" 2>&1) ||
    fail "$name.vhd: the bench fails: $log"
  benches=$((benches + 1))
done <"$work/vhdl.txt"
[ "$benches" -gt 0 ] || fail "no VHDL netlist was written"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "abc: $checked functions; ghdl: $benches netlists"
