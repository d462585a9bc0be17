# Shared by the zel shell tests: a scratch directory, running zel in it, and
# the tally of cases. Source it after setting zel=<path of the binary>.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
problems=()

# run <arguments...>: runs zel in $work/run (kept between runs); leaves
# $status, $work/out and $work/err.
run() {
  mkdir -p "$work/run"
  (cd "$work/run" && "$zel" "$@" >"$work/out" 2>"$work/err")
  status=$?
}
# fresh: empties $work/run.
fresh() { rm -rf "$work/run" && mkdir "$work/run"; }

expect() { # expect <condition text> <command...>
  local what=$1
  shift
  "$@" || problems+=("$what")
}
report() { # report <title>
  if ((${#problems[@]})); then
    failed=$((failed + 1))
    printf 'FAIL %s\n' "$1" >&2
    printf '  %s\n' "${problems[@]}" >&2
  else
    passed=$((passed + 1))
  fi
  problems=()
}
same_text() { cmp -s "$1" "$2" || { diff "$1" "$2" >&2; return 1; }; }
# same_as <file>: the file holds exactly standard input.
same_as() { cat >"$work/expected" && same_text "$work/expected" "$1"; }
empty() { test ! -s "$1" || { echo "not empty: $1: $(head -c 300 "$1")" >&2; return 1; }; }
holds() { grep -qF -- "$2" "$1" || { echo "$1 lacks \"$2\": $(head -c 300 "$1")" >&2; return 1; }; }
status_is() { test "$status" = "$1" || { echo "status $status, expected $1" >&2; return 1; }; }

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
