#!/usr/bin/env bash
# zel check on the real binary: a verdict line per file followed by the
# library's reports, one JSON object per file that a JSON reader takes back,
# nothing of the reader's own on standard output, the exit status (0 clean,
# 1 a finding, 2 a file not loaded, the others still checked), and files
# that are no automaton (missing, malformed, a directory, a named pipe).
# Usage: zel_check.sh <zel>
set -u
zel=$(realpath "$1")
. "$(dirname "$0")/zel_test_lib.sh"
fresh

# ---------------------------------------------------------------- fixtures
# sections <inputs> <outputs> <runs> <actions> <states> <transitions>: a
# model 0 file named after $name, each argument a section's lines.
sections() {
  printf 'Name: %s : basic_model:;\n\nType:\nbool\n;\n\nInput:\n%s;\n\nSensor:\n;\n\n' "$name" "$1"
  printf 'Output:\n%s;\n\nLocal:\n;\n\nVariable:\n;\n\nRun:\n%s;\n\nFunction:\n;\n\n' "$2" "$3"
  printf 'Constant:\n;\n\nPre:\n;\n\nAction:\n%s;\n\nStar:\n%s;\n\nTransition:\n%s;\n' "$4" "$5" "$6"
}
cd "$work/run" || exit 1
name=clean sections 'a: bool\n' 'o: bool\n' '' '"o"\n' 'NS: "s0" 3 2 : -1 :  \n' \
  'From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,\nFrom: 0 To: 0 By: : 3 4 0 "a" / 0,\nFrom: 0 To: 0 By: : 3 4 0 "not a" / \n' \
  | sed 's/\\n/\n/g' >clean.zel
# A state whose two transitions overlap (a and b) and leave a gap (neither),
# with a name in Latin-1 ("\xe9tat").
name=nondet sections 'a: bool,\nb: bool\n' 'o: bool\n' '' '"o"\n' \
  'NS: "LATIN" 3 2 : -1 :  ,\nNS: "s1" 8 2 : -1 :  \n' \
  'From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,\nFrom: 0 To: 1 By: : 5.5 2 0 "a" / 0,\nFrom: 0 To: 0 By: : 3 4 0 "b" / ,\nFrom: 1 To: 0 By: : 5.5 3 0 "1" / \n' \
  | sed -e 's/\\n/\n/g' -e "s/LATIN/$(printf '\351')tat/" >nondet.zel
# An input and an output of one name; a run whose program file is missing.
name=clash sections 'a: bool\n' 'a: bool\n' '"lib": sub: m: \nInput:\nx: bool;\nSensor:\n;\nOutput:\n;\n\n' \
  '"a"\n' 'NS: "s0" 3 2 : -1 :  \n' 'From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,\nFrom: 0 To: 0 By: : 3 4 0 "1" / 0\n' \
  | sed 's/\\n/\n/g' >clash.zel
printf 'Name: bad : basic_model:;\n\nType:\nbool\n;\n\nfoo\n' >bad.zel
mkdir directory.zel
mkfifo pipe.zel
cd - >/dev/null || exit 1

# ---------------------------------------------------------------- verdicts
run check clean.zel
expect "status" status_is 0
expect "standard output" same_as "$work/out" <<'END'
clean.zel: clean
END
expect "standard error" empty "$work/err"
expect "the reader's log beside the file" test -s "$work/run/clean.zel.log"
report "check: a clean file"

run check nondet.zel clash.zel clean.zel
expect "status" status_is 1
sed "s/$(printf '\351')/<e9>/" "$work/out" >"$work/out.text"
expect "standard output" same_as "$work/out.text" <<'END'
nondet.zel: findings in determinism
ERROR: in state <e9>tat :
  behavior not defined when not a and not b
ERROR: in state <e9>tat :
  several behaviors possible when a and b

clash.zel: findings in declarations, runs
Signal "a" is defined as input and output
used file "lib/sub.zel"
to define "m" run
not found or unreadable...

You have to probably update the IO/Run section ...
clean.zel: clean
END
report "check: findings of each check, the library's reports after the verdict"

# ---------------------------------------------------------------- files that are no automaton
run check missing.zel bad.zel directory.zel pipe.zel clean.zel
expect "status" status_is 2
expect "standard output" same_as "$work/out" <<'END'
missing.zel: not loaded
bad.zel: not loaded
directory.zel: not loaded
pipe.zel: not loaded
clean.zel: clean
END
expect "standard error" same_as "$work/err" <<'END'
FILE NOT FOUND !
syntax error, unexpected WORD_TOKEN, expecting INPUT_TOKEN
ERROR about loading file : bad.zel
zel: error: directory.zel: is a directory, not an automaton file
zel: error: pipe.zel: is a named pipe, not an automaton file
END
report "check: unloadable files are reported, the others still checked"

# A named pipe with no writer must not hang the command.
(cd "$work/run" && timeout 20 "$zel" check pipe.zel >/dev/null 2>&1)
expect "status $? (124: hung)" test $? = 2
report "check: a named pipe does not block"

# ---------------------------------------------------------------- JSON
run check --json clean.zel nondet.zel clash.zel missing.zel
expect "status" status_is 2
expect "one line per file" test "$(wc -l <"$work/out")" = 4
# Read back by jq: every line one object, its fields as written.
jq -c '[.file, .verdict, .status, (.checks // {} | map_values(.clean))]' "$work/out" >"$work/fields"
expect "fields read back" same_as "$work/fields" <<'END'
["clean.zel","clean",0,{"determinism":true,"declarations":true,"runs":true}]
["nondet.zel","findings",1,{"determinism":false,"declarations":true,"runs":true}]
["clash.zel","findings",1,{"determinism":true,"declarations":false,"runs":false}]
["missing.zel","not loaded",2,{}]
END
jq -r 'select(.file == "nondet.zel") | .checks.determinism.report' "$work/out" >"$work/report"
expect "report, the Latin-1 byte replaced" same_as "$work/report" <<'END'
ERROR: in state �tat :
  behavior not defined when not a and not b
ERROR: in state �tat :
  several behaviors possible when a and b


END
jq -r 'select(.status == 2) | .message' "$work/out" >"$work/message"
expect "the reader's message" same_as "$work/message" <<'END'
FILE NOT FOUND !
END
report "check --json: one object per file, read back by jq"

finish
