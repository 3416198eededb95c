#!/usr/bin/env bash
# Builds every fuzz target of fuzz/ with clang and libFuzzer and runs each for the
# given seconds (default 5) on its seed corpus: the files of fuzz/corpus/<name>/
# and those fuzz/<name>.seeds.sh makes, with the dictionary fuzz/<name>.dict when
# there is one, as many at once as JOBS (default: every core). Fails when a
# target does not build or a run finds a crash, a leak, undefined behaviour or a
# broken check; the input is kept in <build>/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
build=${FUZZ_BUILD_DIR:-build-fuzz}

# ccache takes a unit with a precompiled header only where it may overlook the
# header's defines and time macros.
launcher=()
command -v ccache >/dev/null && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

# The targets write files; in memory, every write that waits for the disk is quick.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
# fuzz <name>: runs fuzz_<name> on its seed corpus and writes what it found into
# $work/<name>.report, and $work/<name>.failed when it failed.
fuzz() {
  local name=$1
  local corpus="$work/corpus-$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$corpus/"; fi
  if [ -x "fuzz/$name.seeds.sh" ]; then "fuzz/$name.seeds.sh" "$corpus"; fi
  local options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  {
    echo "== fuzz_$name: $seconds s on $(find "$corpus" -type f | wc -l) seeds"
    if "$build/fuzz_$name" "${options[@]}" "$corpus" >"$work/$name.log" 2>&1; then
      grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/$name.log" || true
    else
      tail -n 40 "$work/$name.log"
      echo "== fuzz_$name FAILED"
      touch "$work/$name.failed"
    fi
  } >"$work/$name.report"
}

names=()
for target in "$build"/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  names+=("${target##*/fuzz_}")
done
# A target runs on one core: as many run at once as there are jobs, each for its seconds.
at_once=${JOBS:-$(nproc)}
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n; done
  fuzz "$name" &
done
wait
status=0
for name in "${names[@]}"; do
  cat "$work/$name.report"
  if [ -e "$work/$name.failed" ]; then status=1; fi
done
exit $status
