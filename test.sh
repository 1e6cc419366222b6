#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with ctest, the
# PostgreSQL tests against a throwaway server started and stopped here.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

cluster=$("$root/tests/pg_cluster.sh" start)
eval "$cluster"
trap '"$root/tests/pg_cluster.sh" stop "$VELMORA_TEST_PGDIR"' EXIT
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
