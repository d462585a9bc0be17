#!/usr/bin/env bash
# vortigen generating automata, without a display: the file it writes, the
# lines on standard error (one "etat" line per state, then the end message of
# the window's fallback), nothing on standard output, and the exit status; and
# the shapes and output paths it refuses, each with its error line, status 1
# and no file.
# Usage: vortigen_generate.sh <vortigen>
set -u
vortigen=$(realpath "$1")
. "$(dirname "$0")/../shell_cases.sh"

# run <arguments...>: runs vortigen in a fresh directory $work/run; leaves
# $status, $work/out and $work/err.
run() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && env -u DISPLAY "$vortigen" "$@" >"$work/out" 2>"$work/err")
  status=$?
}


# The file of an automaton with the given declarations and states, every
# section in order; its transitions come on standard input.
zel_file() { # zel_file <name> <inputs> <outputs> <state lines...>
  local name=$1 inputs=$2 outputs=$3
  shift 3
  printf 'Name: %s : basic_model:;\n\nType:\nbool\n;\n\nInput:\n' "$name"
  for ((i = 0; i < inputs; ++i)); do
    if ((i + 1 < inputs)); then echo "I$i: bool,"; else echo "I$i: bool"; fi
  done
  printf ';\n\nSensor:\n;\n\nOutput:\n'
  for ((i = 0; i < outputs; ++i)); do
    if ((i + 1 < outputs)); then echo "O$i: bool,"; else echo "O$i: bool"; fi
  done
  printf ';\n\nLocal:\n;\n\nVariable:\n;\n\nRun:\n;\n\nFunction:\n;\n\nConstant:\n;\n\nPre:\n;\n\nAction:\n'
  for ((i = 0; i < outputs; ++i)); do
    if ((i + 1 < outputs)); then echo "\"O$i\","; else echo "\"O$i\""; fi
  done
  printf ';\n\nStar:\n'
  printf '%s\n' "$@"
  printf ';\n\nTransition:\n'
  cat
  printf ';\n'
}

# ---------------------------------------------------------------- graph only, no density
# Nothing random is left: the whole file is known.
run chain 3 0 1 1 -go
{ state_lines 3; echo "automaton chain.zel generated"; } >"$work/expected_err"
zel_file chain 1 1 'NS: "state0" 3 2 : -1 :  ,' 'NS: "state1" 8 2 : -1 :  ,' \
  'NS: "state2" 3 7 : -1 :  ' >"$work/expected_zel" <<'END'
From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,
From: 0 To: 1 By: : 5.5 2 0 "" / ,
From: 1 To: 2 By: : 5.5 4.5 0 "" / 
END
expect "status $status" test "$status" = 0
expect "standard output not empty" test ! -s "$work/out"
expect "standard error" same_text "$work/expected_err" "$work/err"
expect "file chain.zel" same_text "$work/expected_zel" "$work/run/chain.zel"
report "vortigen chain 3 0 1 1 -go"

# ---------------------------------------------------------------- the example of the help
run demo 4 50 1 1
{ state_lines 4; echo "automaton demo.zel generated"; } >"$work/expected_err"
expect "status $status" test "$status" = 0
expect "standard output not empty" test ! -s "$work/out"
expect "standard error" same_text "$work/expected_err" "$work/err"
# Everything up to the first transition is fixed.
zel_file demo 1 1 'NS: "state0" 3 2 : -1 :  ,' 'NS: "state1" 8 2 : -1 :  ,' \
  'NS: "state2" 3 7 : -1 :  ,' 'NS: "state3" 8 7 : -1 :  ' </dev/null |
  head -n -1 >"$work/expected_head"
echo 'From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,' >>"$work/expected_head"
lines=$(wc -l <"$work/expected_head")
expect "file head" same_text "$work/expected_head" <(head -n "$lines" "$work/run/demo.zel")
# The chain, then one random transition per state, the last line without a
# comma, and the closing ";".
tail -n +$((lines + 1)) "$work/run/demo.zel" >"$work/transitions"
expect "eight transitions in all" test "$(wc -l <"$work/transitions")" = 8
expect "chain" grep -qE '^From: 0 To: 1 By: : 5.5 2 0 "(not )?I0" / (0)?,$' "$work/transitions"
expect "chain" grep -qE '^From: 1 To: 2 By: : 5.5 4.5 0 "(not )?I0" / (0)?,$' "$work/transitions"
expect "chain" grep -qE '^From: 2 To: 3 By: : 5.5 7 0 "(not )?I0" / (0)?,$' "$work/transitions"
random_line='From: [0-3] To: [0-3] By:( [0-9.]+,[0-9.]+){1,2} : [0-9.]+ [0-9.]+ 0 "(not I0|I0|1)" / (0)?'
expect "random transitions" test "$(sed -n 4,6p "$work/transitions" | grep -cE "^$random_line,$")" = 3
expect "last transition" grep -qE "^$random_line\$" <(sed -n 7p "$work/transitions")
expect "closing line" test "$(tail -n 1 "$work/transitions")" = ";"
expect "I0 three times" test "$(grep -c '"I0"' "$work/transitions")" = 3
expect "not I0 three times" test "$(grep -c '"not I0"' "$work/transitions")" = 3
expect "state3 leaves by 1" grep -qE '^From: 3 To: [0-3] .* "1" /' "$work/transitions"
report "vortigen demo 4 50 1 1"

# ---------------------------------------------------------------- a directory part, "-a", "-go"
rm -rf "$work/run" && mkdir -p "$work/run/dir"
(cd "$work/run" && env -u DISPLAY "$vortigen" dir/demo 4 50 2 2 >"$work/out" 2>"$work/err")
status=$?
expect "status $status" test "$status" = 0
expect "header" test "$(head -n 1 "$work/run/dir/demo.zel" 2>/dev/null)" = "Name: dir/demo : basic_model:;"
expect "end message" test "$(tail -n 1 "$work/err")" = "automaton dir/demo.zel generated"
report "vortigen dir/demo 4 50 2 2"

run alone 30 20 8 6 -a
expect "status $status" test "$status" = 0
expect "at most one action per transition" test \
  "$(grep -cE '^From: .* / [0-9]+ [0-9]' "$work/run/alone.zel")" = 0
expect "some actions" grep -qE '^From: .* / [0-5],?$' "$work/run/alone.zel"
report "vortigen alone 30 20 8 6 -a"

# Without "-go" these would need more inputs, or outputs.
for arguments in "dense 4 100 2 2 -go" "dense 4 100 -1 0 -a -go"; do
  # shellcheck disable=SC2086
  run $arguments
  { state_lines 4; echo "automaton dense.zel generated"; } >"$work/expected_err"
  expect "status $status" test "$status" = 0
  expect "standard error" same_text "$work/expected_err" "$work/err"
  expect "sixteen transitions" test "$(grep -c '^From: ' "$work/run/dense.zel")" = 16
  expect "no receptivity but the initial one" test "$(grep -c '"" / ,\?$' "$work/run/dense.zel")" = 15
  report "vortigen $arguments"
done

# ---------------------------------------------------------------- refused before any state
# refused <expected error line> <arguments...>: status 1, that line only, no file.
refused() {
  local line=$1
  shift
  run "$@"
  expect "status $status" test "$status" = 1
  expect "standard output not empty" test ! -s "$work/out"
  expect "standard error: $(cat "$work/err")" test "$(cat "$work/err")" = "$line"
  expect "files written: $(ls -A "$work/run")" test -z "$(ls -A "$work/run")"
  report "vortigen $*"
}
# refused_prefix: the same, for a line whose end depends on the machine.
refused_prefix() {
  local prefix=$1
  shift
  run "$@"
  expect "status $status" test "$status" = 1
  expect "standard error: $(cat "$work/err")" test "$(head -c ${#prefix} "$work/err")" = "$prefix"
  expect "one line" test "$(wc -l <"$work/err")" = 1
  expect "files written: $(ls -A "$work/run")" test -z "$(ls -A "$work/run")"
  report "vortigen $*"
}

refused "ERREUR: pas assez d'entrees (2) pour caracteriser toutes les transition (4) partant d'un etat!!!" \
  demo 4 100 2 2
refused "ERREUR: pas assez d'entrees (1) pour caracteriser toutes les transition (6) partant d'un etat!!!" \
  demo 4 150 1 1
refused "ERREUR: pas assez d'entrees (-2) pour caracteriser toutes les transition (2) partant d'un etat!!!" \
  demo 4 50 -2 1 -a
refused "ERREUR: pas de sorties detectees!!!" demo 4 50 1 0
refused "ERREUR: pas de sorties detectees!!!" demo 4 0 0 -5 -a
refused "ERREUR: densite de transitions trop forte (150%): 6 transitions par etat pour 4 etats!!!" \
  demo 4 150 9 1
refused "ERREUR: densite de transitions trop forte (150%): 6 transitions par etat pour 4 etats!!!" \
  demo 4 150 9 1 -go
refused "ERREUR: densite de transitions trop forte (2147483647%): 85899345 transitions par etat pour 4 etats!!!" \
  demo 4 99999999999 0 0 -go
refused "ERREUR: automate trop grand: 10000000000 transitions, au plus 2147483647!!!" \
  demo 100000 100 1 1 -go
refused_prefix "ERREUR: automate trop grand: il faudrait environ " demo 2147483647 0 1 1 -go
refused_prefix "ERREUR: automate trop grand: il faudrait environ " demo 1 0 2000000000 1
refused_prefix "ERREUR: automate trop grand: il faudrait environ " demo 0 0 1 2147483647

# A limited address space is taken into account (not under the address
# sanitizer, which cannot start within one).
if ! ldd "$vortigen" | grep -q libasan; then
  rm -rf "$work/run" && mkdir "$work/run"
  (ulimit -v 300000 && cd "$work/run" && env -u DISPLAY "$vortigen" big 20000 5 1 1 -go \
    >"$work/out" 2>"$work/err")
  status=$?
  expect "status $status" test "$status" = 1
  expect "standard error: $(cat "$work/err")" grep -q "^ERREUR: automate trop grand: il faudrait environ [0-9]* Mo de memoire pour 29[0-9] Mo disponibles!!!$" "$work/err"
  report "vortigen big 20000 5 1 1 -go within 300 MB"

  # A million inputs for ten states: the determinism test declares only the
  # inputs the receptivities name, and the estimate counts what it declares.
  # Within 300 MB the automaton is made; within 100 MB it is refused at once.
  rm -rf "$work/run" && mkdir "$work/run"
  (ulimit -v 300000 && cd "$work/run" && env -u DISPLAY "$vortigen" wide 10 50 1000000 1 \
    >"$work/out" 2>"$work/err")
  status=$?
  expect "status $status" test "$status" = 0
  expect "end message: $(tail -n 1 "$work/err")" test "$(tail -n 1 "$work/err")" = "automaton wide.zel generated"
  expect "1000000 inputs written" test "$(grep -c '^I[0-9]*: bool' "$work/run/wide.zel")" = 1000000
  report "vortigen wide 10 50 1000000 1 within 300 MB"
  rm -rf "$work/run" && mkdir "$work/run"
  (ulimit -v 100000 && cd "$work/run" && env -u DISPLAY "$vortigen" wide 10 50 1000000 1 \
    >"$work/out" 2>"$work/err")
  status=$?
  expect "status $status" test "$status" = 1
  expect "standard error: $(cat "$work/err")" grep -q "^ERREUR: automate trop grand: il faudrait environ [0-9]* Mo de memoire pour 9[0-9] Mo disponibles!!!$" "$work/err"
  expect "no file" test -z "$(ls -A "$work/run")"
  report "vortigen wide 10 50 1000000 1 within 100 MB"
fi

# ---------------------------------------------------------------- an output file that cannot be written
for target in "missing/demo" "taken"; do
  rm -rf "$work/run" && mkdir "$work/run" "$work/run/taken.zel"
  (cd "$work/run" && env -u DISPLAY "$vortigen" "$target" 3 0 1 1 >"$work/out" 2>"$work/err")
  status=$?
  case $target in
    missing/*) reason="No such file or directory" ;;
    *) reason="Is a directory" ;;
  esac
  { state_lines 3; echo "ERREUR: impossible d'ecrire le fichier $target.zel ($reason)!!!"; } >"$work/expected_err"
  expect "status $status" test "$status" = 1
  expect "standard error" same_text "$work/expected_err" "$work/err"
  report "vortigen $target 3 0 1 1 (cannot be written)"
done

finish
