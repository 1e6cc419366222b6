#!/usr/bin/env bash
# The engines differ only in their dialect (core/sql_dialect*): the data module, the rest of
# core, the schema and the installer ask it (DMMain().dialect(), DialectOf(engine)) instead of
# naming an engine. The one name allowed outside it is the engine a connection target has by
# default. Prints every other place that names an engine.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

breaches=$(grep -rnE --include='*.h' --include='*.cpp' 'Engine::(SQLite|PostgreSQL)' core schema \
  | grep -vE '^core/sql_dialect[^/]*\.(h|cpp):' \
  | grep -vE '^core/dmmain\.h:[0-9]+:[[:space:]]*Engine engine = Engine::SQLite;' || true)

if [ -n "$breaches" ]; then
  echo "$breaches"
  echo "these lines name an engine: ask the dialect (core/sql_dialect.h) instead"
  exit 1
fi
echo "engine branches: none outside the dialect"
