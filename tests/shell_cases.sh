# The cases of a shell test on a real binary: a scratch directory, the
# conditions of a case, its verdict and the tally. Source it near the top of
# the script; a script that has more to undo at exit sets cleanup_more to a
# command, which runs before the scratch directory goes.
work=$(mktemp -d)
cleanup_more=:
trap 'eval "$cleanup_more"; rm -rf "$work"' EXIT
passed=0
failed=0
skipped=0
problems=()

expect() { # expect <condition text> <command...>: the case fails unless the command succeeds
  local what=$1
  shift
  "$@" || problems+=("$what")
}
report() { # report <title>: the verdict of the conditions since the last report
  if ((${#problems[@]})); then
    failed=$((failed + 1))
    printf 'FAIL %s\n' "$1" >&2
    printf '  %s\n' "${problems[@]}" >&2
  else
    passed=$((passed + 1))
  fi
  problems=()
}
skip() { # skip <title> <why>
  skipped=$((skipped + 1))
  printf 'SKIP %s: %s\n' "$1" "$2" >&2
}
finish() { # the tally; the script's status
  if ((skipped)); then
    echo "$passed passed, $failed failed, $skipped skipped"
  else
    echo "$passed passed, $failed failed"
  fi
  [ "$failed" -eq 0 ]
}

same_text() { cmp -s "$1" "$2" || { diff "$1" "$2" | head -40 >&2; return 1; }; }
# same_as <file>: the file holds exactly standard input.
same_as() { cat >"$work/expected" && same_text "$work/expected" "$1"; }
empty() { test ! -s "$1" || { echo "not empty: $1: $(head -c 300 "$1")" >&2; return 1; }; }
holds() { grep -qF -- "$2" "$1" || { echo "$1 lacks \"$2\": $(head -c 300 "$1")" >&2; return 1; }; }
status_is() { test "$status" = "$1" || { echo "status $status, expected $1" >&2; return 1; }; }
# The progress lines of vortigen's construction: "etat 0" ... "etat n-1".
state_lines() { for ((k = 0; k < $1; ++k)); do echo "etat $k"; done; }
