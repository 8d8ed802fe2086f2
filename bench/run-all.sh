#!/bin/sh
# Runs every benchmark: the native ones built into $QUORVEX_BUILD_DIR/bench, then the scripted ones
# here. Each prints its figures beside their targets and ends with status 2 when one is past its
# target (bench/README.md); all of them run either way, and this script ends non-zero when any of
# them was past a target or failed.
set -u
cd "$(dirname "$0")/.." || exit 1
build="${QUORVEX_BUILD_DIR:-build}"
past=""
failed=""

run() {
  name=$1
  shift
  echo "== $name"
  "$@"
  status=$?
  case $status in
    0) ;;
    2) past="$past $name" ;;
    *) failed="$failed $name (status $status)" ;;
  esac
}

for binary in "$build"/bench/bench_*; do
  [ -x "$binary" ] || continue
  run "$(basename "$binary")" "$binary"
done
for script in bench/*.bench.mjs; do
  [ -f "$script" ] || continue
  run "$(basename "$script")" node "$script"
done

[ -z "$past" ] || echo "== past their targets:$past"
[ -z "$failed" ] || echo "== failed:$failed"
[ -z "$past$failed" ] || exit 1
echo "== every figure within its target"
