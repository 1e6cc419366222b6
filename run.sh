#!/usr/bin/env bash
# Installs what is missing, builds the program, puts it into ./app (the program folder) with
# the demo database on the first run, and starts the client.
#
#   ./run.sh          all that, then the client on the display
#   ./run.sh --check  all that, then the client offscreen (no display needed) only as far as
#                     its login window on the database: status 0 when it gets there
#
# Whatever fails is named on the last line; a log that explains it is printed above it.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "Unknown argument: $1 (./run.sh, or ./run.sh --check without a display)" >&2; exit 2 ;;
esac

fail() {
  echo "run.sh: $*" >&2
  exit 1
}

scripts/install-deps.sh run || fail "installing the Debian packages failed."

mkdir -p build
# A build folder that test.sh or an earlier run configured is used as it is: the build itself
# reconfigures when a CMakeLists.txt changed.
if [ ! -f build/CMakeCache.txt ] || { [ ! -f build/Makefile ] && [ ! -f build/build.ninja ]; }; then
  echo "Configuring the build (cmake)..."
  if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >build/configure.log 2>&1; then
    cat build/configure.log >&2
    fail "configuring the build failed (cmake); the log above is build/configure.log."
  fi
fi

# Only the two programs run.sh installs are built (test.sh builds the tests as well). Nothing is
# shown until something is compiled; then the progress of each program in turn: a one-line
# counter on a terminal, a line every tenth otherwise.
targets=(velmora velmora-dbinstall)
build_log=build/build.log
show_build_progress() {
  local line percent step file last_step=-1 goal=0 shown=0 tty=0
  [ -t 1 ] && tty=1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$build_log"
    case $line in
      *"Built target ${targets[$goal]}")
        [ $((goal + 1)) -lt ${#targets[@]} ] && goal=$((goal + 1)) last_step=-1
        continue ;;
      "["*"%] Building "* | "["*"%] Linking "*) ;;
      *) continue ;;
    esac
    if [ $shown = 0 ]; then
      echo "Building ${targets[0]} and ${targets[1]} (the full log goes to $build_log)..."
      shown=1
    fi
    percent=${line#[}
    percent=${percent%%%]*}
    percent=${percent// /}
    if [ $tty = 1 ]; then
      file=${line##*[ /]}
      printf '\r  %s: %3d%%  %s\033[K' "${targets[$goal]}" "$percent" "${file%.o}"
    else
      step=$((percent / 10 * 10))
      if [ "$step" -gt "$last_step" ]; then
        printf '  %s: %3d%%\n' "${targets[$goal]}" "$step"
        last_step=$step
      fi
    fi
  done
  if [ $tty = 1 ] && [ $shown = 1 ]; then
    echo
  fi
}
: >"$build_log"
if ! cmake --build build -j"$(nproc)" --target "${targets[@]}" 2>&1 | show_build_progress; then
  cat "$build_log" >&2
  fail "the build failed; the log above is $build_log."
fi

if ! cmake --install build --prefix "$root/app" >build/install.log 2>&1; then
  cat build/install.log >&2
  fail "putting the program into app/ failed (cmake --install); the log above is build/install.log."
fi

# The embedded demo database goes in on the first run; an existing database is left alone
# (exit 3). A desk set up for a PostgreSQL server is not touched. Before the first run there
# is no system.ini: the installer writes it.
ini="$root/app/files/system.ini"
ini_value() {
  [ -f "$ini" ] || return 0
  sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//Ip" "$ini" | tr -d '\r' | tail -n 1
}
engine=$(ini_value engine)
engine=${engine,,}
database=$(ini_value s_datebase)
database=${database:-VELM_DATA}
if [ "${engine:-sqlite}" = sqlite ]; then
  [ -f "$root/app/data/$database.db" ] || echo "Installing the demo database into app/data/$database.db..."
  set +e
  "$root/app/velmora-dbinstall" --home "$root/app" --demo --database "$database" >"$root/app/install.log" 2>&1
  installed=$?
  set -e
  case $installed in
    0) echo "Installed the demo database. Log in as admin, password admin." ;;
    3) ;;
    *) cat "$root/app/install.log" >&2
       fail "installing the demo database failed (app/velmora-dbinstall); its output is above." ;;
  esac
fi

if [ $check = 1 ]; then
  echo "Starting the program offscreen up to its login window..."
  set +e
  QT_QPA_PLATFORM=offscreen timeout 120 "$root/app/velmora" --check-start >build/check.log 2>&1
  started=$?
  set -e
  if [ $started -ne 0 ]; then
    cat build/check.log >&2
    fail "starting the program failed: it did not reach its login window (status $started)."
  fi
  echo "The program reached its login window."
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  fail "no display found: run it on a desktop, or under a virtual X server: xvfb-run -a ./run.sh" \
       "(./run.sh --check only checks that it starts)."
fi
set +e
"$root/app/velmora"
status=$?
set -e
[ $status -eq 0 ] || fail "the program ended with status $status."
