#!/usr/bin/env bash
# Runs a test program in a virtual X server of its own (a screen of
# ORVELLINE_XVFB_SCREEN, 1280x1024x24 unless set); exits 77 (skipped) where
# there is none to start.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb)"
  exit 77
fi
# xvfb-run hands the server its authority file's path unquoted, split at any
# space of TMPDIR's: the file is named from a folder of the run's own, in which
# the server starts, and the program is given its whole path and our folder.
here=$PWD
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
xvfb-run -a -f Xauthority -s "-screen 0 ${ORVELLINE_XVFB_SCREEN:-1280x1024x24}" \
  env --chdir="$here" XAUTHORITY="$folder/Xauthority" "$@"
