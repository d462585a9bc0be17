#!/usr/bin/env bash
# zel generate on the real binary: the bytes of a seeded automaton, the same
# files whatever the machine, the thread count or the part of the batch made,
# the names of a batch's files, the seed shown when none is given, the
# progress bar on a terminal only, and the exit status of every refusal.
# Usage: zel_generate.sh <zel>
set -u
zel=$(realpath "$1")
. "$(dirname "$0")/zel_test_lib.sh"
shape=(--states 4 --density 50 --inputs 1 --outputs 1)

# ---------------------------------------------------------------- one seeded automaton
# The seed fixes every byte: this file is the same on every machine.
fresh
run generate demo "${shape[@]}" --seed 7
expect "status" status_is 0
expect "standard output" empty "$work/out"
expect "standard error" empty "$work/err"
expect "demo.zel" same_as "$work/run/demo.zel" <<'END'
Name: demo : basic_model:;

Type:
bool
;

Input:
I0: bool
;

Sensor:
;

Output:
O0: bool
;

Local:
;

Variable:
;

Run:
;

Function:
;

Constant:
;

Pre:
;

Action:
"O0"
;

Star:
NS: "state0" 3 2 : -1 :  ,
NS: "state1" 8 2 : -1 :  ,
NS: "state2" 3 7 : -1 :  ,
NS: "state3" 8 7 : -1 :  
;

Transition:
From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,
From: 0 To: 1 By: : 5.5 2 0 "I0" / 0,
From: 1 To: 2 By: : 5.5 4.5 0 "I0" / 0,
From: 2 To: 3 By: : 5.5 7 0 "I0" / 0,
From: 0 To: 2 By: 3,4.5 : 3 4.5 0 "not I0" / 0,
From: 1 To: 1 By: 7.5,3 8.5,3 : 8 2 0 "not I0" / ,
From: 2 To: 1 By: 5.5,4.5 : 5.5 4.5 0 "not I0" / ,
From: 3 To: 2 By: 5.5,7 : 5.5 7 0 "1" / 
;
END
expect "no temporary file left" test "$(ls -A "$work/run")" = "demo.zel"
report "generate demo --seed 7"

# ---------------------------------------------------------------- batches
big=(--states 60 --density 10 --inputs 5 --outputs 3)
batch() { # batch <directory> <arguments...>: a batch into $work/<directory>
  local directory=$1
  shift
  rm -rf "${work:?}/$directory" && mkdir "$work/$directory"
  run generate b "${big[@]}" --seed 123 --output-dir "$work/$directory" "$@"
}

batch one --count 3 --jobs 1
expect "status" status_is 0
expect "names" test "$(ls "$work/one" | tr '\n' ' ')" = "b-1.zel b-2.zel b-3.zel "
expect "members differ" test -n "$(cmp "$work/one/b-1.zel" "$work/one/b-2.zel")"
report "generate --count 3: b-1.zel to b-3.zel"

batch again --count 3 --jobs 1
expect "same files" diff -r "$work/one" "$work/again"
report "generate --count 3 twice with one seed"

batch threads --count 3 --jobs 2
expect "status" status_is 0
expect "same files" diff -r "$work/one" "$work/threads"
report "generate --count 3 --jobs 2 gives the files of --jobs 1"

batch alone --count 3 --index 2
expect "status" status_is 0
expect "only b-2.zel" test "$(ls "$work/alone")" = "b-2.zel"
expect "b-2.zel of the batch" same_text "$work/one/b-2.zel" "$work/alone/b-2.zel"
report "generate --count 3 --index 2 makes member 2 alone"

batch wide --count 12 --jobs 3
expect "status" status_is 0
expect "padded names" test "$(ls "$work/wide" | head -3 | tr '\n' ' ')" = "b-01.zel b-02.zel b-03.zel "
expect "twelve files" test "$(ls "$work/wide" | wc -l)" = 12
expect "member 2 of 12 is member 2 of 3" same_text "$work/one/b-2.zel" "$work/wide/b-02.zel"
report "generate --count 12: names padded to two digits, members as in --count 3"

# Every member is deterministic by the library's own check and loads back.
run check "$work"/wide/*.zel
expect "status" status_is 0
expect "all clean" test "$(grep -c ': clean$' "$work/out")" = 12
report "zel check on a generated batch"

# ---------------------------------------------------------------- the seed from the clock
fresh
run generate clock "${shape[@]}"
expect "status" status_is 0
seed=$(sed -n 's/^zel: seed \([0-9]*\) (repeat with --seed \1)$/\1/p' "$work/err")
expect "seed line on standard error: $(cat "$work/err")" test -n "$seed"
expect "nothing else on standard error" test "$(wc -l <"$work/err")" = 1
mv "$work/run/clock.zel" "$work/clock-first.zel"
run generate clock "${shape[@]}" --seed "$seed"
expect "the seed shown makes the same file" same_text "$work/clock-first.zel" "$work/run/clock.zel"
report "generate without --seed shows the seed that repeats it"

# ---------------------------------------------------------------- progress bar
# Not on a pipe; on a terminal, for a long batch, and wiped at the end.
fresh
run generate p --states 30 --density 10 --inputs 3 --outputs 1 --seed 5 --count 12
expect "no bar on a pipe" empty "$work/err"
# The bar is redrawn a few times a second: the work must last a second or so.
if command -v script >/dev/null; then
  (cd "$work/run" && script -qec "'$zel' generate p --states 3000 --density 1 --inputs 29 --outputs 1 --seed 5 --count 12 --jobs 1 >/dev/null" /dev/null) >"$work/tty" 2>&1
  expect "a bar on a terminal: $(head -c 200 "$work/tty" | od -c | head -3)" \
    grep -qE '^\[#* *\] +[0-9]+%  [0-9]+/12 automata *$' <(tr '\r' '\n' <"$work/tty")
  expect "wiped at the end" test "$(tail -c 1 "$work/tty" | od -An -c | tr -d ' ')" = '\r'
fi
report "progress bar on a terminal only"

# ---------------------------------------------------------------- refusals
# usage <status> <expected line of standard error> <arguments...>
refused() {
  local expected_status=$1 line=$2
  shift 2
  fresh
  run generate "$@"
  expect "status" status_is "$expected_status"
  expect "message" holds "$work/err" "$line"
  expect "no file" test -z "$(ls -A "$work/run")"
  expect "standard output" empty "$work/out"
  report "generate $*"
}
refused 2 "zel: error: --states is required" x --density 50 --inputs 1 --outputs 1
refused 2 "zel: error: --states: Value 0 not in range" x --states 0 --density 50 --inputs 1 --outputs 1
refused 2 "zel: error: --density: Value 101 not in range" x --states 4 --density 101 --inputs 1 --outputs 1
refused 2 "zel: error: The following argument was not expected: --bogus" x "${shape[@]}" --bogus
refused 2 "zel: error: --seed: -1 is not a whole number from 0 to 18446744073709551615" x "${shape[@]}" --seed -1
refused 2 "zel: error: --seed: 18446744073709551616 is not a whole number" x "${shape[@]}" --seed 18446744073709551616
refused 2 "zel: error: --output-dir: Directory does not exist" x "${shape[@]}" --output-dir nowhere
refused 2 "zel: error: NAME \"a-b\" must be made of letters" a-b "${shape[@]}"
refused 2 "zel: error: NAME \"dir/a\" must be made of letters" dir/a "${shape[@]}"
refused 2 "zel: error: NAME \"123\" must be made of letters" 123 "${shape[@]}"
refused 2 "zel: error: --index 4 is past --count 3" x "${shape[@]}" --count 3 --index 4
refused 2 "zel: error: ERREUR: pas assez d'entrees (1) pour caracteriser toutes les transition (3) partant d'un etat!!!" \
  x --states 4 --density 75 --inputs 1 --outputs 1 --count 5
refused 2 "zel: error: ERREUR: pas de sorties detectees!!!" x --states 4 --density 50 --inputs 1 --outputs 0
expect "the refusal said once" test "$(grep -c ERREUR "$work/err")" = 1
report "a refused shape is reported once for the whole batch"

# Graph only needs neither inputs nor outputs.
fresh
run generate g --states 4 --density 75 --inputs 0 --outputs 0 --graph-only --seed 1
expect "status" status_is 0
expect "file" test -s "$work/run/g.zel"
report "generate --graph-only"

# A file that cannot be written: status 1, the reason, nothing left behind.
fresh
mkdir "$work/run/locked"
chmod a-w "$work/run/locked"
if ! touch "$work/run/locked/probe" 2>/dev/null; then
  run generate w "${shape[@]}" --seed 1 --count 4 --output-dir locked
  expect "status" status_is 1
  expect "reason" holds "$work/err" "locked/w-"
  expect "reason" holds "$work/err" ": cannot be written: Permission denied"
  expect "nothing written" test -z "$(ls -A "$work/run/locked")"
  report "generate into a directory that cannot be written"
fi
chmod u+w "$work/run/locked"

finish
