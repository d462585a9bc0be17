#!/usr/bin/env bash
# zel simulate --script, zel report --text/--pdf, and the three window
# subcommands without a display, on the real binary: traces of a small
# automaton with priorities, a final state, state actions, INIT, QUIT and the
# two states a run stops at; the script's errors and the usage refusals;
# the report read back by qpdf and pdftotext. (Traces of generated automata
# are compared with a reference evaluation in simulate_test.cpp.)
# Usage: zel_simulate.sh <zel>
set -u
zel=$(realpath "$1")
. "$(dirname "$0")/zel_test_lib.sh"
unset DISPLAY

# s0 --a / O--> s1 (which emits O), s0 --b, priority 1--> s2 (final),
# s0 --not a and not b--> s0, s1 --1--> s0, s2 --a and b / O--> s1,
# s2 --a--> s2: in s2, "a and b" and "a" overlap, and nothing holds without a.
small() { cp "$(dirname "$0")/data/small.zel" "$work/run/small.zel"; }

# ---------------------------------------------------------------- traces
fresh
small
cat >"$work/run/steps" <<'END'
# the first step takes the initial transition
-
a, b
b=0
b
a
INIT
-
b
a b
-
END
run simulate small.zel --script steps
expect "status 1: the run met a non-deterministic state" status_is 1
expect "standard error" empty "$work/err"
expect "trace" same_as "$work/out" <<'END'
step 1: - -> s0 (transition 0) / -
step 2: s0 -> s1 (transition 1) / O, O
step 3: s1 -> s0 (transition 4) / -
step 4: s0 -> s2 (transition 2) / -
step 5: s2 -> s2 (transition 6) / -
INIT
step 6: - -> s0 (transition 0) / -
step 7: s0 -> s2 (transition 2) / -
step 8: state s2: non-deterministic: transitions 5 and 6 hold
END
report "trace up to a non-deterministic state"

printf -- '-\nb\n-\n' >"$work/run/steps"
run simulate small.zel --script steps
expect "status 1" status_is 1
expect "trace" same_as "$work/out" <<'END'
step 1: - -> s0 (transition 0) / -
step 2: s0 -> s2 (transition 2) / -
step 3: state s2: incomplete: no transition holds
END
report "trace up to an incomplete state"

# QUIT ends the run: what follows is not read, not even a line in error.
printf 'a=1 b=1\nQUIT\nnot-a-signal\n' | (cd "$work/run" && "$zel" simulate small.zel --script - >"$work/out" 2>"$work/err")
status=$?
expect "status 0" status_is 0
expect "standard error" empty "$work/err"
expect "trace" same_as "$work/out" <<'END'
step 1: - -> s0 (transition 0) / -
END
report "script on standard input, QUIT"

# ---------------------------------------------------------------- script errors
while IFS='|' read -r script message; do
  printf '%b' "$script" >"$work/run/steps"
  run simulate small.zel --script steps
  expect "$script: status 2" status_is 2
  expect "$script: nothing run" empty "$work/out"
  expect "$script: message" holds "$work/err" "$message"
  report "script error: $script"
done <<'END'
-\na\nc\n|zel: error: steps:3: "c" is not a signal of the automaton (its signals: a, b)
a=2\n|zel: error: steps:1: the value of a must be 0 or 1, not "2"
a -\n|zel: error: steps:1: "-" stands alone on its line
a INIT\n|zel: error: steps:1: "INIT" stands alone on its line
END

run simulate small.zel --script missing
expect "status 2" status_is 2
expect "message" holds "$work/err" "zel: error: missing: no such file"
report "missing script"

run simulate nothing.zel --script steps
expect "status 2" status_is 2
expect "nothing on standard output" empty "$work/out"
report "missing automaton"

# refused_cases <title>: for each line "command|message" of standard input,
# the command exits 2, prints nothing and says the message.
refused_cases() {
  local title=$1 command message words
  while IFS='|' read -r command message; do
    read -ra words <<<"$command"
    run "${words[@]}"
    expect "$command: status 2" status_is 2
    expect "$command: nothing on standard output" empty "$work/out"
    expect "$command: message" holds "$work/err" "$message"
    report "$title: $command"
  done
}

# ---------------------------------------------------------------- usage
refused_cases "usage" <<'END'
report small.zel --pdf - --text -|zel: error: --pdf and --text cannot both write on standard output
simulate small.zel --script|zel: error: --script: 1 required SCRIPT missing
END
run simulate small.zel --script ""
expect "status 2" status_is 2
expect "message" holds "$work/err" "zel: error: --script: SCRIPT is empty"
run report small.zel --pdf ""
expect "status 2" status_is 2
expect "message" holds "$work/err" "zel: error: --pdf and --text need a file name"
expect "no file" test ! -e "$work/run/.pdf"
report "usage: empty file names"

# ---------------------------------------------------------------- without a display
refused_cases "without a display" <<'END'
view small.zel|zel: error: view needs a display (set DISPLAY)
simulate small.zel|zel: error: simulate needs a display (set DISPLAY); --script SCRIPT runs the simulation without one
report small.zel|zel: error: report needs a display (set DISPLAY) to show the report; --text OUT or --pdf OUT write it without one
END

# ---------------------------------------------------------------- report
run report small.zel --text -
expect "status 0" status_is 0
expect "text" same_as "$work/out" <<'END'
-------------------------------------------------------
automaton small
-------------------------------------------------------
model: basic_model:
3 states, 7 transitions (1 initial), 2 inputs, 1 outputs, 1 actions
-------------------------------------------------------
-------------------------------------------------------
declaration# name# type
-------------------------------------------------------
type# bool
input# a# bool
input# b# bool
output# O# bool
action# O
-------------------------------------------------------
-------------------------------------------------------
state# name# kind# x# y# actions
-------------------------------------------------------
0# s0# normal# 3# 2
1# s1# normal# 8# 2# O
2# s2# final# 13# 2
-------------------------------------------------------
-------------------------------------------------------
transition# from# to# priority# receptivity# actions
-------------------------------------------------------
0# -# s0# 0# 1
1# s0# s1# 0# a# O
2# s0# s2# 1# b
3# s0# s0# 0# not a and not b
4# s1# s0# 0# 1
5# s2# s1# 0# a and b# O
6# s2# s2# 0# a
-------------------------------------------------------
-------------------------------------------------------
determinism test
-------------------------------------------------------
the test fails:
ERROR: in state s2 :
  behavior not defined when not a
ERROR: in state s2 :
  several behaviors possible when a and b
-------------------------------------------------------
END
report "report as text on standard output"

# A generated automaton of 40 states: the PDF passes qpdf and shows every name.
fresh
run generate big --states 40 --density 10 --inputs 3 --outputs 2 --seed 16
expect "generated" status_is 0
run report big.zel --pdf big.pdf --text big.txt
expect "status 0" status_is 0
expect "nothing on standard output" empty "$work/out"
expect "qpdf --check" qpdf --check "$work/run/big.pdf" >/dev/null
pdftotext -layout "$work/run/big.pdf" "$work/run/big.pdf.txt"
for i in $(seq 0 39); do
  expect "state$i in the PDF" grep -qw "state$i" "$work/run/big.pdf.txt"
done
expect "the text lists the states" holds "$work/run/big.txt" "39# state39# normal"
report "report as PDF and text files"

# A file that cannot be written: status 1, the reason, no half file.
run report big.zel --pdf no/such/dir/big.pdf
expect "status 1" status_is 1
expect "message" holds "$work/err" "zel: error: cannot write no/such/dir/big.pdf:"
report "report to a directory that does not exist"

finish
