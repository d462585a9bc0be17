#!/usr/bin/env bash
# vortigen on large shapes, without a display: every automaton it builds
# passes the determinism test and is written. Checks the exit status, the
# lines on standard error (one "etat" line per state, then the end message;
# the rare "compensation" lines of the action draws aside),
# nothing on standard output, and the file: its header and one state line per
# state.
# Usage: vortigen_determinism.sh <vortigen> <states> <density> <inputs> <outputs>
set -u
vortigen=$(realpath "$1")
states=$2 density=$3 inputs=$4 outputs=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=()

(cd "$work" && env -u DISPLAY "$vortigen" big "$states" "$density" "$inputs" "$outputs" \
  >"$work/out" 2>"$work/err")
status=$?
[ "$status" = 0 ] || problems+=("exit status $status, expected 0: $(grep -v '^etat ' "$work/err" | head -5)")
[ -s "$work/out" ] && problems+=("standard output is not empty")
{
  for ((k = 0; k < states; ++k)); do echo "etat $k"; done
  echo "automaton big.zel generated"
} >"$work/expected_err"
grep -v '^compensation$' "$work/err" >"$work/err_lines"
cmp -s "$work/expected_err" "$work/err_lines" ||
  problems+=("standard error differs: $(diff "$work/expected_err" "$work/err_lines" | head -5)")
if [ -f "$work/big.zel" ]; then
  [ "$(head -1 "$work/big.zel")" = "Name: big : basic_model:;" ] || problems+=("header line")
  count=$(grep -c '^NS: "state' "$work/big.zel")
  [ "$count" = "$states" ] || problems+=("$count state lines, expected $states")
else
  problems+=("no file big.zel")
fi

if ((${#problems[@]})); then
  printf 'FAIL vortigen big %s %s %s %s\n' "$states" "$density" "$inputs" "$outputs" >&2
  printf '  %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "vortigen big $states $density $inputs $outputs: passed"
