#!/usr/bin/env bash
# zel export on the real binary: the Graphviz graph it writes (shapes,
# labels, pinned positions, strings quoted whatever they hold), read by
# Graphviz's own dot into SVG and PNG; standard output with "-o -"; the .zel
# rewrite; where the output goes by default; and the failures that must
# leave no file behind (Graphviz missing or failing, an unwritable output).
# Keeps one PNG in the artifacts directory.
# Usage: zel_export.sh <zel> <artifacts directory>
set -u
zel=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
. "$(dirname "$0")/zel_test_lib.sh"
fresh

# A SyncCharts automaton (kinds written) with a program run, state actions,
# a final state whose name holds a backslash and a line break, priorities 2
# and "other", an initial transition without points and a final one.
printf '%s\n' 'Name: shapes : synccharts_model:;' '' 'Type:' 'bool' ';' '' 'Input:' 'a: bool' ';' '' \
  'Sensor:' ';' '' 'Output:' 'o: bool,' 'p: bool' ';' '' 'Local:' ';' '' 'Variable:' ';' '' \
  'Run:' '"lib": sub: worker: ' 'Input:' ';' 'Sensor:' ';' 'Output:' ';' '' ';' '' 'Function:' ';' '' \
  'Constant:' ';' '' 'Pre:' ';' '' 'Action:' '"o",' '"p"' ';' '' 'Star:' \
  'NS: "idle" 3 2 : 0 : 0 1  ,' 'FS: "back\slash' 'and line" 8 2 : -1 :  ' ';' '' 'Transition:' \
  'From: -1 To: 0 Type: 1 By: : 2 1 0 "1" / ,' \
  'From: 0 To: 1 Type: 1 By: 5.5,2 : 5.5 2 2 "a and {x}" / 0 1,' \
  'From: 0 To: 0 Type: 1 By: 2.5,3 3.5,3 : 3 3 -1 "not a" / ,' \
  'From: 1 To: -1 Type: 1 By: 10,2 : 10 1 0 "1" / 1' ';' >"$work/run/shapes.zel"

# ---------------------------------------------------------------- dot
run export shapes.zel --to dot
expect "status" status_is 0
expect "standard output" empty "$work/out"
expect "standard error" empty "$work/err"
expect "shapes.dot" same_as "$work/run/shapes.dot" <<'END'
digraph "shapes" {
  graph [layout=neato, splines=line, outputorder=edgesfirst, fontname="Helvetica"];
  node [shape=circle, fontname="Helvetica", fontsize=10];
  edge [fontname="Helvetica", fontsize=9];
  s0 [label="idle\nrun worker\n/ o, p", pos="1.5,-1!"];
  s1 [label="back\\slash\nand line", shape=doublecircle, pos="4,-1!"];
  start0 [shape=point, label="", pos="0.5,-1!"];
  start0 -> s0 [label="1"];
  s0 -> s1 [label="<2> a and {x} / o, p"];
  s0 -> s0 [label="<other> not a"];
  end3 [shape=point, label="", pos="5,-1!"];
  s1 -> end3 [label="1 / p"];
}
END
report "export --to dot"

# Graphviz reads it, draws the texts as they stand and keeps the states where
# the automaton has them (2.5 inches, 180 points, apart).
dot -Tsvg "$work/run/shapes.dot" >"$work/shapes.svg" 2>"$work/dot.err"
expect "Graphviz accepts the graph: $(cat "$work/dot.err")" test $? = 0 -a ! -s "$work/dot.err"
expect "well-formed SVG" xmllint --noout "$work/shapes.svg"
expect "backslash drawn" holds "$work/shapes.svg" '>back\slash</text>'
expect "priority drawn" holds "$work/shapes.svg" '>&lt;2&gt; a and {x} / o, p</text>'
x() { grep -A3 "<title>$1</title>" "$work/shapes.svg" | sed -n 's/.*<ellipse[^>]* cx="\([-0-9.]*\)".*/\1/p' | head -1; }
expect "positions kept: s0 at $(x s0), s1 at $(x s1)" \
  awk -v a="$(x s0)" -v b="$(x s1)" 'BEGIN { exit !(b - a > 179.9 && b - a < 180.1) }'
report "Graphviz's dot reads the graph"

run export shapes.zel --to dot -o -
expect "status" status_is 0
expect "the same graph on standard output, nothing else" same_text "$work/run/shapes.dot" "$work/out"
expect "standard error" empty "$work/err"
report "export -o - writes to standard output"

# ---------------------------------------------------------------- svg and png of a generated automaton
fresh
run generate pic --states 9 --density 30 --inputs 3 --outputs 2 --seed 3
mkdir "$work/run/sub" && mv "$work/run/pic.zel" "$work/run/sub/"
run export sub/pic.zel --to svg
expect "status" status_is 0
expect "sub/pic.svg beside the input" xmllint --noout "$work/run/sub/pic.svg"
expect "states drawn" holds "$work/run/sub/pic.svg" '>state8</text>'
run export sub/pic.zel --to png -o pic.png
expect "status" status_is 0
expect "a PNG: $(identify "$work/run/pic.png" 2>&1)" test "$(identify -format %m "$work/run/pic.png" 2>/dev/null)" = PNG
cp "$work/run/pic.png" "$artifacts/zel-export-generated.png"
run export sub/pic.zel --to png -o -
expect "PNG on standard output" same_text "$work/run/pic.png" "$work/out"
expect "nothing in the work directory but what was asked" test "$(ls -A "$work/run/sub" | tr '\n' ' ')" = "pic.svg pic.zel pic.zel.log "
report "export --to svg, png of a generated automaton"

# ---------------------------------------------------------------- the .zel rewrite
cp "$work/run/sub/pic.zel" "$work/pic-before.zel"
run export sub/pic.zel --to zel
expect "status" status_is 0
expect "rewritten in place, the same bytes" same_text "$work/pic-before.zel" "$work/run/sub/pic.zel"
run export sub/pic.zel --to zel -o copy.zel
expect "a copy" same_text "$work/pic-before.zel" "$work/run/copy.zel"
report "export --to zel"

# ---------------------------------------------------------------- the library's exporters
for format in le esterel fig; do
  run export sub/pic.zel --to $format -o -
  expect "$format: status" status_is 0
  cp "$work/out" "$work/pic-stdout.$format"
  run export sub/pic.zel --to $format
  expect "$format: status" status_is 0
  expect "$format: standard error" empty "$work/err"
done
expect "le beside the input" holds "$work/run/sub/pic.le" 'module pic : '
expect "le's automaton" holds "$work/run/sub/pic.le" 'state8'
expect "esterel beside the input" holds "$work/run/sub/pic.strl" 'module pic : '
expect "esterel's inputs" holds "$work/run/sub/pic.strl" 'I2'
expect "fig beside the input" holds "$work/run/sub/pic.fig" '#FIG 3.2'
expect "fig2dev reads the figure" fig2dev -L eps "$work/run/sub/pic.fig" "$work/pic.eps"
expect "fig2dev drew the states" holds "$work/pic.eps" 'state8'
expect "le: the same on standard output" same_text "$work/run/sub/pic.le" "$work/pic-stdout.le"
expect "esterel: the same on standard output" same_text "$work/run/sub/pic.strl" "$work/pic-stdout.esterel"
expect "fig: the same on standard output" same_text "$work/run/sub/pic.fig" "$work/pic-stdout.fig"
rm "$work/run/sub/pic.le" "$work/run/sub/pic.strl" "$work/run/sub/pic.fig"
report "export --to le, esterel, fig"

# ---------------------------------------------------------------- failures leave nothing behind
printf 'old picture\n' >"$work/run/old.svg"
PATH=/nonexistent run export sub/pic.zel --to svg -o old.svg
expect "status" status_is 1
expect "message" same_as "$work/err" <<'END'
zel: error: cannot run Graphviz's dot program (No such file or directory): install Graphviz (Debian package graphviz)
END
expect "the previous file kept" holds "$work/run/old.svg" 'old picture'
report "export --to svg without Graphviz"

mkdir "$work/fake"
printf '#!/bin/sh\ncat >/dev/null\necho "Error: something broke" >&2\nexit 3\n' >"$work/fake/dot"
chmod +x "$work/fake/dot"
PATH="$work/fake:$PATH" run export sub/pic.zel --to png -o new.png
expect "status" status_is 1
expect "message" same_as "$work/err" <<'END'
zel: error: Graphviz's dot program failed (exit status 3):
Error: something broke
END
expect "no file" test ! -e "$work/run/new.png"
report "export --to png when Graphviz fails"

run export sub/pic.zel --to dot -o nowhere/pic.dot
expect "status" status_is 1
expect "message" same_as "$work/err" <<'END'
zel: error: nowhere/pic.dot: cannot be written: No such file or directory
END
report "export to a directory that does not exist"

run export sub/pic.zel --to bmp
expect "status" status_is 2
expect "message" holds "$work/err" "zel: error: --to: bmp not in {zel,le,esterel,fig,dot,svg,png}"
report "export --to an unknown format"

finish
