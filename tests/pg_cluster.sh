#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests.
#   tests/pg_cluster.sh start   creates and starts one on a free local port; prints the
#                               export lines for VELMORA_TEST_PG* (eval them)
#   tests/pg_cluster.sh stop DIR  stops it and removes its folder
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL server binaries not found (install the postgresql package)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/bash -c "$*"; else bash -c "$*"; fi
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/velmora-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  as_owner "'$bin/initdb' -D '$dir/data' -A trust -U postgres -E UTF8 --locale=C.UTF-8" >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  for attempt in $(seq 1 20); do
    port=$(( 20000 + RANDOM % 30000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    if as_owner "'$bin/pg_ctl' -D '$dir/data' -w -t 30 -l '$dir/server.log' \
         -o \"-p $port -k '$dir' -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200\" start" >/dev/null 2>&1; then
      echo "export VELMORA_TEST_PGHOST=127.0.0.1:$port"
      echo "export VELMORA_TEST_PGUSER=postgres"
      echo "export VELMORA_TEST_PGDIR=$dir"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2 || true
  echo "could not start the PostgreSQL test server" >&2
  exit 1
  ;;
stop)
  dir=${2:?usage: pg_cluster.sh stop DIR}
  [ -d "$dir/data" ] && as_owner "'$bin/pg_ctl' -D '$dir/data' -m fast stop" >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start | stop DIR" >&2
  exit 2
  ;;
esac
