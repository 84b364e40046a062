#!/bin/sh
# The package's output visualizer, as the problem-package format (2023-07-draft) calls one:
#   run INPUT ANSWER FEEDBACK_DIR [arguments] < OUTPUT
# It explains the output's verdict under the package's own rules (the answer a count or a correct
# list, every pair a grid corner) and draws it into FEEDBACK_DIR/judgeimage.svg; the explanation's
# text and any further arguments are not needed. Its exit code is not a verdict.
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
exec "$here/cellcheck-explain" "$1" /dev/stdin "$2" --validator --grid-corners \
  --svg="$3/judgeimage.svg" >/dev/null
