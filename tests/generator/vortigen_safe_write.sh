#!/usr/bin/env bash
# vortigen replaces its output file whole or not at all: a full disk, a file
# size limit or a kill during the write leave the earlier file byte for byte
# and no temporary file; a symbolic link of that name is replaced, never
# written through; a named pipe of that name is refused at once.
# Usage: vortigen_safe_write.sh <vortigen>
set -u
vortigen=$(realpath "$1")
. "$(dirname "$0")/../shell_cases.sh"
full=""
cleanup_more='[ -n "$full" ] && umount "$full" 2>/dev/null'

# run <directory> <arguments...>: runs vortigen in that directory; leaves
# $status, $work/out and $work/err.
run() {
  local directory=$1
  shift
  (cd "$directory" && env -u DISPLAY "$vortigen" "$@" >"$work/out" 2>"$work/err")
  status=$?
}

entries() { ls -A "$1" | tr '\n' ' '; }

# The file vortigen writes for these arguments, made in a directory of its
# own: with "-go" and no density nothing in it is random.
expected_file() { # expected_file <name> <states>
  rm -rf "$work/reference" && mkdir "$work/reference"
  (cd "$work/reference" && env -u DISPLAY "$vortigen" "$1" "$2" 0 1 1 -go >/dev/null 2>&1)
  cat "$work/reference/$1.zel"
}

# A fresh directory $work/run holding the earlier file <name>.zel, a valid
# automaton, kept as $work/earlier to compare with.
with_earlier_file() { # with_earlier_file <name>
  rm -rf "$work/run" && mkdir "$work/run"
  expected_file "$1" 3 >"$work/earlier"
  cp "$work/earlier" "$work/run/$1.zel"
}

# ---------------------------------------------------------------- write errors
# refused_write <directory> <name> <states> <reason>, after a run with
# <states> 0 1 1 -go: the earlier file of that name stays whole, nothing else
# is left, the reason is in the message.
refused_write() {
  local directory=$1 name=$2 states=$3 reason=$4
  { state_lines "$states"; echo "ERREUR: impossible d'ecrire le fichier $name.zel ($reason)!!!"; } \
    >"$work/expected_err"
  expect "status $status" test "$status" = 1
  expect "standard output not empty" test ! -s "$work/out"
  expect "standard error" same_text "$work/expected_err" "$work/err"
  expect "earlier file changed" same_text "$work/earlier" "$directory/$name.zel"
  expect "files left: $(entries "$directory")" test "$(entries "$directory")" = "$name.zel "
}

# A full disk: a tmpfs far smaller than the new file.
if [ "$(id -u)" != 0 ]; then
  skip "full disk" "mounting a small tmpfs needs root"
else
  mkdir "$work/full"
  if mount -t tmpfs -o size=256k tmpfs "$work/full" 2>/dev/null; then
    full="$work/full"
    expected_file ok 3 >"$work/earlier"
    cp "$work/earlier" "$full/ok.zel"
    run "$full" ok 20000 0 1 1 -go
    refused_write "$full" ok 20000 "No space left on device"
    report "vortigen ok 20000 0 1 1 -go on a full disk"
  else
    skip "full disk" "cannot mount a tmpfs here"
  fi
fi

# A file size limit (ulimit -f counts blocks of 1024 bytes): unguarded, the
# process would die of SIGXFSZ half-way, leaving a partial file.
with_earlier_file fsz
(ulimit -f 8 && run "$work/run" fsz 300 0 1 1 -go && exit "$status")
status=$?
refused_write "$work/run" fsz 300 "File too large"
report "vortigen fsz 300 0 1 1 -go within ulimit -f 8"

# ---------------------------------------------------------------- killed while writing
# The signal is sent once the temporary file exists. Should the write end
# before the signal lands, the run is repeated with a larger automaton.
killed=no
for states in 300000 600000 1200000; do
  with_earlier_file sig
  (cd "$work/run" && exec env -u DISPLAY "$vortigen" sig "$states" 0 1 1 -go >/dev/null 2>&1) &
  pid=$!
  seen=no
  while kill -0 "$pid" 2>/dev/null; do
    if compgen -G "$work/run/.sig.zel.*.tmp" >/dev/null; then
      kill -TERM "$pid"
      seen=yes
      break
    fi
    sleep 0.002
  done
  wait "$pid"
  status=$?
  if [ "$seen" = yes ] && [ "$status" = 143 ]; then
    killed=yes
    expect "earlier file changed" same_text "$work/earlier" "$work/run/sig.zel"
    expect "files left: $(entries "$work/run")" test "$(entries "$work/run")" = "sig.zel "
    report "vortigen sig $states 0 1 1 -go killed by SIGTERM while writing"
    break
  fi
  # Not killed: the run must then have written the whole new file.
  expect "status $status" test "$status" = 0
  expect "new file" same_text <(expected_file sig "$states") "$work/run/sig.zel"
done
if [ "$killed" = no ]; then
  problems+=("the write always ended before the signal")
  report "vortigen killed by SIGTERM while writing"
fi

# ---------------------------------------------------------------- what the name holds
# A symbolic link is replaced by the new file; the file it names is untouched
# and a dangling link creates nothing where it points.
for link in "victim.txt" "$work/run/victim.txt" "nowhere/victim.txt"; do
  rm -rf "$work/run" && mkdir "$work/run"
  case $link in
    nowhere/*) ;;
    *) echo "keep me" >"$work/run/victim.txt" ;;
  esac
  ln -s "$link" "$work/run/link.zel"
  run "$work/run" link 3 0 1 1 -go
  { state_lines 3; echo "automaton link.zel generated"; } >"$work/expected_err"
  expect "status $status" test "$status" = 0
  expect "standard error" same_text "$work/expected_err" "$work/err"
  expect "link.zel is not a regular file" test -f "$work/run/link.zel" -a ! -L "$work/run/link.zel"
  expect "new file" same_text <(expected_file link 3) "$work/run/link.zel"
  case $link in
    nowhere/*)
      expect "files left: $(entries "$work/run")" test "$(entries "$work/run")" = "link.zel "
      ;;
    *)
      expect "victim changed" test "$(cat "$work/run/victim.txt")" = "keep me"
      expect "files left: $(entries "$work/run")" test "$(entries "$work/run")" = "link.zel victim.txt "
      ;;
  esac
  report "vortigen link 3 0 1 1 -go over a symbolic link to $link"
done

# A hard link: the name gets the new file, the other name keeps the old one.
with_earlier_file hard
ln "$work/run/hard.zel" "$work/run/other.zel"
run "$work/run" hard 5 0 1 1 -go
expect "status $status" test "$status" = 0
expect "new file" same_text <(expected_file hard 5) "$work/run/hard.zel"
expect "other name changed" same_text "$work/earlier" "$work/run/other.zel"
report "vortigen hard 5 0 1 1 -go over a hard-linked file"

# A named pipe nobody reads is refused at once, and stays a pipe.
rm -rf "$work/run" && mkdir "$work/run"
mkfifo "$work/run/fifo.zel"
(cd "$work/run" && timeout 20 env -u DISPLAY "$vortigen" fifo 3 0 1 1 -go >"$work/out" 2>"$work/err")
status=$?
{ state_lines 3; echo "ERREUR: impossible d'ecrire le fichier fifo.zel (not a regular file)!!!"; } \
  >"$work/expected_err"
expect "status $status (124: blocked)" test "$status" = 1
expect "standard error" same_text "$work/expected_err" "$work/err"
expect "fifo.zel is no longer a pipe" test -p "$work/run/fifo.zel"
expect "files left: $(entries "$work/run")" test "$(entries "$work/run")" = "fifo.zel "
report "vortigen fifo 3 0 1 1 -go over a named pipe"

finish
