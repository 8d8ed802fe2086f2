#!/bin/sh
# Runs every benchmark: the native ones built into $QUORVEX_BUILD_DIR/bench, then the scripted ones here.
set -eu
cd "$(dirname "$0")/.."
build="${QUORVEX_BUILD_DIR:-build}"
for binary in "$build"/bench/bench_*; do
  [ -x "$binary" ] || continue
  echo "== $(basename "$binary")"
  "$binary"
done
for script in bench/*.bench.mjs; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  node "$script"
done
