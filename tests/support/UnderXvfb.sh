#!/usr/bin/env bash
# Runs a test program in a virtual X server of its own (a screen of
# ORVELLINE_XVFB_SCREEN, 1280x1024x24 unless set); exits 77 (skipped) where
# there is none to start.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 ${ORVELLINE_XVFB_SCREEN:-1280x1024x24}" "$@"
