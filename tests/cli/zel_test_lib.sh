# Shared by the zel shell tests: a scratch directory, running zel in it, and
# the tally of cases. Source it after setting zel=<path of the binary>.
. "$(dirname "${BASH_SOURCE[0]}")/../shell_cases.sh"

# run <arguments...>: runs zel in $work/run (kept between runs); leaves
# $status, $work/out and $work/err.
run() {
  mkdir -p "$work/run"
  (cd "$work/run" && "$zel" "$@" >"$work/out" 2>"$work/err")
  status=$?
}
# fresh: empties $work/run.
fresh() { rm -rf "$work/run" && mkdir "$work/run"; }

