#!/usr/bin/env bash
# zel dump and zel stats on the real binary, the version and the help; and,
# for every subcommand, a file that is no automaton (missing, malformed, a
# directory, a named pipe): the reader's message or zel's, status 2, nothing
# on standard output, no hang.
# Usage: zel_files.sh <zel>
set -u
zel=$(realpath "$1")
. "$(dirname "$0")/zel_test_lib.sh"
fresh

# ---------------------------------------------------------------- version and help
run --version
expect "status" status_is 0
expect "version" same_as "$work/out" <<'END'
zel 0.2.0
END
report "zel --version"

for subcommand in "" generate check export dump stats view simulate report; do
  # shellcheck disable=SC2086
  run $subcommand --help
  expect "status" status_is 0
  expect "usage line" grep -q "^Usage: zel $subcommand" "$work/out"
  report "zel $subcommand --help"
done

run
expect "status" status_is 2
expect "message" holds "$work/err" "zel: error: A subcommand is required"
report "zel without a subcommand"

run frobnicate
expect "status" status_is 2
expect "message" holds "$work/err" 'zel: error: unknown subcommand "frobnicate" (one of generate, check, export, dump, stats, view, simulate, report)'
report "zel with an unknown subcommand"

# ---------------------------------------------------------------- dump
run generate tiny --states 2 --density 50 --inputs 1 --outputs 1 --seed 7
run dump tiny.zel
expect "status" status_is 0
expect "standard error" empty "$work/err"
expect "the library's dump, nothing else" same_as "$work/out" <<'END'
  NOM MODULE : tiny

  NB TYPES : 1

  TABLE DES TYPES
  n  type
  0 bool

  NB FONCTIONS : 0

  TABLE DES FONCTIONS
  n  resultat nom parametre(s)

  NB CONSTANTES : 0

  TABLE DES CONSTANTES
  n  nom valeur

  NB ENTREES : 1

  TABLE DES ENTREES
  n  variables : type
  0 I0 : bool

  NB CAPTEURS : 0

  TABLE DES CAPTEURS
  n  variables : type

  NB SORTIES : 1

  TABLE DES SORTIES
  n  variables : type
  0 O0 : bool

  NB LOCAUX : 0

  TABLE DES LOCAUX
  n  variables : type

  NB PRE : 0

  TABLE DES PRES
  n  pre : actuel : constante initiale

  NB VARIABLES : 0

  TABLE DES VARIABLES
  n  variables : type

  NB PROGS EXTERNES : 0

  TABLE DES PROGS EXTERNES
  n  nom : chemin reel

  NB ACTIONS : 1

  TABLE DES ACTIONS
  n  actions 
  0 O0

  NB COMPOSANTES : 0

  NB ETATS : 2

  TABLE DES ETATS 
  n   type        nom    actions associees 
  0 NS state0 ()
  1 NS state1 ()

  NB TRANSITIONS : 2 SUR : 8 POSSIBLES

  TABLE DES TRANSITIONS
  n nom receptivite   actions associees etats associees
  0 "1" ()  AMONT=-1  AVAL=0
  1 "1" ()  AMONT=0  AVAL=1

END
report "dump"

# ---------------------------------------------------------------- stats
# Two components (s0 with s1, s2 alone); s0 both ambiguous and incomplete.
printf '%s\n' 'Name: two : basic_model:;' '' 'Type:' 'bool' ';' '' 'Input:' 'a: bool,' 'b: bool' ';' '' \
  'Sensor:' ';' '' 'Output:' ';' '' 'Local:' ';' '' 'Variable:' ';' '' 'Run:' ';' '' 'Function:' ';' '' \
  'Constant:' ';' '' 'Pre:' ';' '' 'Action:' ';' '' 'Star:' 'NS: "s0" 3 2 : -1 :  ,' \
  'NS: "s1" 8 2 : -1 :  ,' 'NS: "s2" 3 7 : -1 :  ' ';' '' 'Transition:' \
  'From: -1 To: 0 By: 1,0 : 2 1 0 "1" / ,' 'From: 0 To: 1 By: : 5.5 2 0 "a" / ,' \
  'From: 1 To: 0 By: : 5.5 3 0 "b" / ,' 'From: 0 To: 0 By: : 3 4 0 "b" / ,' \
  'From: 2 To: 2 By: : 3 8 0 "1" / ' ';' >"$work/run/two.zel"
run stats two.zel
expect "status" status_is 0
sed 's/^load time: [0-9]*\.[0-9][0-9][0-9] s$/load time: <seconds> s/' "$work/out" >"$work/stats"
expect "figures" same_as "$work/stats" <<'END'
model: basic_model
states: 3
transitions: 5
inputs: 2
outputs: 0
components: 2
deterministic: no
complete: no
file size: 435 bytes
load time: <seconds> s
END
report "stats"

run stats --json tiny.zel
expect "status" status_is 0
jq -c 'del(.load_seconds)' "$work/out" >"$work/json"
expect "read back by jq" same_as "$work/json" <<'END'
{"file":"tiny.zel","model":"basic_model","states":2,"transitions":2,"inputs":1,"outputs":1,"components":1,"deterministic":true,"complete":true,"unparsed_receptivities":0,"file_bytes":323}
END
expect "load time" jq -e ".load_seconds >= 0" "$work/out" >/dev/null
report "stats --json"

# ---------------------------------------------------------------- files that are no automaton, every subcommand
printf 'Name: bad : basic_model:;\n\nfoo\n' >"$work/run/bad.zel"
mkdir "$work/run/dir.zel"
mkfifo "$work/run/pipe.zel"
printf -- '-\n' >"$work/run/steps"
# (view and simulate without a script, which need a display: cli_windows_test)
while read -r file message; do
  for command in "check" "export --to dot -o out.dot" "export --to svg -o out.svg" "dump" "stats" "stats --json" \
    "simulate --script steps" "report --text out.txt" "report --pdf out.pdf"; do
    # shellcheck disable=SC2086
    (cd "$work/run" && timeout 20 "$zel" $command "$file" >"$work/out" 2>"$work/err")
    status=$?
    expect "status" status_is 2
    expect "message" holds "$work/err" "$message"
    [ "${command%% *}" = check ] || expect "standard output" empty "$work/out"
    expect "no output file" test ! -e "$work/run/out.dot" -a ! -e "$work/run/out.svg" -a ! -e "$work/run/out.txt" -a ! -e "$work/run/out.pdf"
    report "$command $file"
  done
done <<'END'
missing.zel FILE NOT FOUND !
bad.zel syntax error, unexpected WORD_TOKEN, expecting TYPE_TOKEN or INPUT_TOKEN
dir.zel zel: error: dir.zel: is a directory, not an automaton file
pipe.zel zel: error: pipe.zel: is a named pipe, not an automaton file
END

finish
