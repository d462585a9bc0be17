#!/usr/bin/env bash
# vortigen without a display, as in scripts and over ssh: every window writes
# its text and a line break on standard error, nothing goes to standard output,
# no file is written, and each answer ends with its own exit status.
# Usage: vortigen_no_display.sh <vortigen>
set -u
vortigen=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# A display number that no server answers.
absent_display=:4095
if [ -e /tmp/.X11-unix/X4095 ]; then
  echo "display $absent_display exists here; cannot test an absent display" >&2
  exit 1
fi

# check <display mode> <status> <arguments...>, expected standard error on stdin.
check() {
  local mode=$1 expected_status=$2
  shift 2
  cat >"$work/expected"
  rm -rf "$work/run" && mkdir "$work/run"
  local status
  if [ "$mode" = unset ]; then
    (cd "$work/run" && env -u DISPLAY "$vortigen" "$@" >"$work/out" 2>"$work/err")
  else
    (cd "$work/run" && DISPLAY=$absent_display "$vortigen" "$@" >"$work/out" 2>"$work/err")
  fi
  status=$?
  local problems=()
  [ "$status" = "$expected_status" ] || problems+=("exit status $status, expected $expected_status")
  [ -s "$work/out" ] && problems+=("standard output is not empty")
  cmp -s "$work/expected" "$work/err" || problems+=("standard error differs: $(diff "$work/expected" "$work/err")")
  [ -z "$(ls -A "$work/run")" ] || problems+=("files written: $(ls -A "$work/run")")
  if ((${#problems[@]})); then
    failed=$((failed + 1))
    printf 'FAIL [DISPLAY %s] vortigen %s\n' "$mode" "$*" >&2
    printf '  %s\n' "${problems[@]}" >&2
  else
    passed=$((passed + 1))
  fi
}

for mode in unset "$absent_display"; do

check "$mode" 0 <<'END'
A faire ...
END

check "$mode" 0 -v <<'END'
vortigen : zelmora automata generator version  0.2.0
END

check "$mode" 0 -v demo 5 50 2 2 <<'END'
vortigen : zelmora automata generator version  0.2.0
END

check "$mode" 0 -h 1 2 3 <<'END'

        VORTIGEN: zelmora automata generator
        zelmora automaton tools, version 0.2.0

   syntax:

         vortigen <filename> <states number> <transitions density: 0%-->100%>
                        <inputs number> <outputs number> [-a] [-go]

         OR vortigen -v

         OR vortigen -h

         OR vortigen -aide

   options:

      -h : this help

      -aide : this help ... in french 

      -v : generator version

      -a : (alone) only one output by transition

      -go : (graph only) generes empty states and empty transitions only;
END

check "$mode" 0 -aide <<'END'

        VORTIGEN: generateur d'automates zelmora
        zelmora automaton tools, version 0.2.0

   syntaxe:

         vortigen <nom_fichier> <nombre d'etats> <densite de transitions: 0%-->100%>
                        <nombre d'entrees> <nombre de sorties> [-a] [-go] 

         OU vortigen -v

         OU vortigen -h

   options:

      -aide : cette aide ... en français

      -h : cette aide ... in English

      -v : version du generateur

      -a : (alone) une seule sortie maximum par transition

      -go : (graph only) ne genere que des etats et des transitions vide;
END

for arguments in "-H" "demo" "demo 5 50" "demo 5 50 2" "-help 1 2 3"; do
  # shellcheck disable=SC2086
  check "$mode" 1 $arguments <<'END'
' incorrect parameters number!!!

      exec vortigen -h
END
done

# No states (also a states argument that is no number): nothing at all.
for arguments in "demo 0 50 2 2" "demo x 50 2 2" "demo -7 100 0 0" "demo 0 50 2 2 -go -a" \
                 "demo 0 1000 9 9 -a -go extra"; do
  # shellcheck disable=SC2086
  check "$mode" 0 $arguments </dev/null
done

done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
