#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with ctest, the
# PostgreSQL tests against a throwaway server and the printing tests against a throwaway print
# queue, both started and stopped here.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

cluster=$("$root/tests/pg_cluster.sh" start)
eval "$cluster"
stop_servers() {
  if [ -n "${VELMORA_TEST_CUPSDIR:-}" ]; then "$root/tests/cups_queue.sh" stop "$VELMORA_TEST_CUPSDIR"; fi
  "$root/tests/pg_cluster.sh" stop "$VELMORA_TEST_PGDIR"
}
trap stop_servers EXIT
# The PDF printer prints as root only; elsewhere the test that prints through a queue says it
# was skipped.
if [ "$(id -u)" -eq 0 ]; then
  queue=$("$root/tests/cups_queue.sh" start)
  eval "$queue"
else
  echo "test.sh: not root, so no test print queue: printing through CUPS is skipped" >&2
fi
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
