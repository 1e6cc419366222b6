#!/usr/bin/env bash
# Installs what is missing, builds, puts the program into ./app (the program folder) with
# the demo database on first run, and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/install-deps.sh run
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build build -j"$(nproc)" >build/build.log 2>&1; then
  cat build/build.log
  echo "The build failed."
  exit 1
fi
cmake --install build --prefix "$root/app" >/dev/null

# The embedded demo database goes in on the first run; an existing database is left alone
# (exit 3). A desk set up for a PostgreSQL server is not touched.
ini="$root/app/files/system.ini"
ini_value() { sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//Ip" "$ini" 2>/dev/null | tr -d '\r' | tail -n 1; }
engine=$(ini_value engine)
database=$(ini_value s_datebase)
if [ "${engine:-sqlite}" = sqlite ]; then
  set +e
  "$root/app/velmora-dbinstall" --home "$root/app" --demo --database "${database:-VELM_DATA}" >"$root/app/install.log" 2>&1
  installed=$?
  set -e
  case $installed in
    0) echo "Installed the demo database into app/data." ;;
    3) ;;
    *) cat "$root/app/install.log"; exit 1 ;;
  esac
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it on a desktop, or under a virtual X server: xvfb-run -a ./run.sh"
  exit 1
fi
exec "$root/app/velmora"
