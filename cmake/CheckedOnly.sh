#!/bin/sh
# Compiler launcher of a unit that is only checked (-fsyntax-only), which
# writes no object file: runs the compile, then leaves an empty object file in
# its place, so that the build takes the unit as done until its inputs change.
"$@" || exit
while [ $# -gt 1 ]; do
  if [ "$1" = -o ]; then
    : >"$2"
    exit
  fi
  shift
done
