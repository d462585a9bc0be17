#!/usr/bin/env bash
# vortigen with a display: the window appears, the process waits for it, and
# closing it ("Quit", the window manager's close button, Escape) ends the
# process with the answer's status; a generation writes its file before its end
# message. Saves screenshots of the windows under the artifacts directory.
# Usage: vortigen_windows.sh <vortigen> <x11_close_window> <artifacts directory>
set -u
vortigen=$(realpath "$1")
close_window=$(realpath "$2")
artifacts=$3
if [ -z "${DISPLAY:-}" ]; then
  echo "no DISPLAY: run the window tests under xvfb-run" >&2
  exit 1
fi
for tool in xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$artifacts"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0
problems=()

# retry <command...>: the test server refuses a connection now and then, so
# each X tool gets a few tries (each bounded in time).
retry() {
  local attempt
  for attempt in 1 2 3 4 5; do
    timeout 10 "$@" && return 0
    sleep 0.1
  done
  return 1
}

# start <arguments...>: runs vortigen in the background and sets window to the
# window it shows.
start() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && exec "$vortigen" "$@" >"$work/out" 2>"$work/err") &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || problems+=("no window appeared")
}

# The window is still there and the process still waits on it.
expect_waiting() {
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || problems+=("the process did not wait for its window")
}

expect_geometry() {
  local width height
  width=$(retry xwininfo -id "$window" | awk '/Width:/ {print $2}')
  height=$(retry xwininfo -id "$window" | awk '/Height:/ {print $2}')
  [ "$width x $height" = "$1 x $2" ] || problems+=("window is $width x $height, expected $1 x $2")
}

expect_title() {
  local title
  title=$(retry xdotool getwindowname "$window")
  [ "$title" = "$1" ] || problems+=("window title '$title', expected '$1'")
}

# finish <label> <status> [<standard error> [<files written>]]: waits for the
# process (at most 10 s) and checks how it ended; by default nothing on
# standard error and no file.
finish() {
  local label=$1 expected_status=$2 expected_err=${3:-} expected_files=${4:-} status
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    problems+=("the process is still running after its window was closed")
    kill "$pid"
  fi
  wait "$pid"
  status=$?
  pid=
  [ "$status" = "$expected_status" ] || problems+=("exit status $status, expected $expected_status")
  [ -s "$work/out" ] && problems+=("standard output is not empty")
  [ "$(cat "$work/err")" = "$expected_err" ] ||
    problems+=("standard error: '$(cat "$work/err")', expected '$expected_err'")
  [ "$(ls -A "$work/run" | tr '\n' ' ')" = "$expected_files" ] ||
    problems+=("files written: '$(ls -A "$work/run" | tr '\n' ' ')', expected '$expected_files'")
  if ((${#problems[@]})); then
    failed=$((failed + 1))
    echo "FAIL $label" >&2
    printf '  %s\n' "${problems[@]}" >&2
  else
    passed=$((passed + 1))
  fi
  problems=()
}

# Help: the big window, 6 * 100 + 10 by 570, left with "Quit".
start -h
if [ -n "$window" ]; then
  expect_waiting
  expect_title Messages
  expect_geometry 610 570
  retry import -window "$window" "$artifacts/help-window.png" || problems+=("no screenshot")
  retry xdotool mousemove --window "$window" 275 545 click 1 2>/dev/null
fi
finish "-h, Quit pressed" 0

# French help, closed through the window manager.
start -aide x y
if [ -n "$window" ]; then
  expect_waiting
  expect_title Messages
  retry import -window "$window" "$artifacts/aide-window.png" || problems+=("no screenshot")
  retry "$close_window" "$window"
fi
finish "-aide, closed by the window manager" 0

# Version: a message box, closed through the window manager.
start -v
if [ -n "$window" ]; then
  expect_waiting
  retry import -window "$window" "$artifacts/version-window.png" || problems+=("no screenshot")
  retry "$close_window" "$window"
fi
finish "-v, closed by the window manager" 0

# Wrong argument count: a message box, left with Escape; status 1.
start demo 5 50
if [ -n "$window" ]; then
  expect_waiting
  retry xdotool mousemove --window "$window" 10 10 key --window "$window" Escape 2>/dev/null
fi
finish "two numbers only, Escape" 1

# A generation: the file is written before the end message appears, and
# closing the message ends the run with status 0.
start demo 4 50 1 1
if [ -n "$window" ]; then
  expect_waiting
  [ -f "$work/run/demo.zel" ] || problems+=("demo.zel is not written while the end message shows")
  retry import -window "$window" "$artifacts/end-window.png" || problems+=("no screenshot")
  retry "$close_window" "$window"
fi
finish "generation, end message closed by the window manager" 0 "$(printf 'etat %d\n' 0 1 2 3)" "demo.zel "

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
