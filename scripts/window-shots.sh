#!/usr/bin/env bash
# Pictures of the consumption window and the cash desk on a demo bill, for looking at their
# layout and fonts as a desk shows them: builds velmora_window_shots into build/ and runs it on
# a virtual X server (xvfb-run), installing what is missing as run.sh does.
#
#   scripts/window-shots.sh OUTDIR
#
# Writes OUTDIR/consumption.png, OUTDIR/checkout-change.png, OUTDIR/checkout-shortfall.png,
# OUTDIR/members.png, OUTDIR/topup.png, OUTDIR/merge.png, OUTDIR/bookings.png,
# OUTDIR/consumption-query.png and OUTDIR/rotation.png;
# fails when a window shows a message or Qt warns.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/window-shots.sh OUTDIR" >&2; exit 2; }
out=$(realpath -m "$1")
cd "$(dirname "$0")/.."

# xvfb-run, the CJK font and the build tools come with the packages the program needs.
scripts/install-deps.sh run
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$(nproc)" --target velmora_window_shots >/dev/null
mkdir -p "$out"
# Qt warns without a runtime folder, and any warning fails the run: a private one for it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# A real X server renders fonts as on a desk; the offscreen platform would not.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/velmora_window_shots "$out"
