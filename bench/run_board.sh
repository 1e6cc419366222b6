#!/usr/bin/env bash
# Builds the board benchmark, starts a throwaway PostgreSQL server, runs the benchmark on
# SQLite and on PostgreSQL, and stops the server again (also when interrupted).
#   bench/run_board.sh [--warmup N] [--reps N]     arguments go to bench_board
# BENCH_BUILD_DIR chooses the build folder (default: build-bench beside the sources).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_board -j"$(nproc)" >"$build/bench_board-build.log" 2>&1 \
  || { cat "$build/bench_board-build.log" >&2; exit 1; }

eval "$("$root/tests/pg_cluster.sh" start)"
trap '"$root/tests/pg_cluster.sh" stop "$VELMORA_TEST_PGDIR"' EXIT
VELMORA_BENCH_PGHOST=$VELMORA_TEST_PGHOST VELMORA_BENCH_PGUSER=$VELMORA_TEST_PGUSER \
  "$build/bench/bench_board" "$@"
