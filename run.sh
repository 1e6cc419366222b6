#!/usr/bin/env bash
# Installs what is missing, builds, puts the program into ./app (the program folder) with
# the demo database on first run, and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/install-deps.sh run
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" | grep -v -E '^\[|^-- |Built target|Automatic MOC|^ninja|^make' || true
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
cmake --install build --prefix "$root/app" >/dev/null

ini="$root/app/files/system.ini"
engine=sqlite
if [ -f "$ini" ]; then
  engine=$(sed -n 's/^[[:space:]]*[Ee][Nn][Gg][Ii][Nn][Ee][[:space:]]*=[[:space:]]*//p' "$ini" | tr -d '\r' | tail -n 1)
  engine=${engine:-sqlite}
fi
if [ "${engine,,}" = sqlite ] && ! ls "$root"/app/data/*.db >/dev/null 2>&1; then
  echo "Installing the demo database into app/data ..."
  "$root/app/velmora-dbinstall" --home "$root/app" --demo
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it on a desktop, or under a virtual X server: xvfb-run -a ./run.sh"
  exit 1
fi
exec "$root/app/velmora"
