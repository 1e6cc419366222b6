#!/usr/bin/env bash
# Draws the module graph (docs/modules.dot) from the links declared in CMake, as the configure
# step writes them to build/module_links.txt. Run it after changing a module's links; the
# layer test fails while the drawing differs from the links.
#   scripts/module-graph.sh [BUILD_DIR]          writes docs/modules.dot
#   scripts/module-graph.sh --print [BUILD_DIR]  prints it instead
set -euo pipefail
cd "$(dirname "$0")/.."
print=false
if [ "${1:-}" = --print ]; then print=true; shift; fi
build_dir=${1:-build}
links=$build_dir/module_links.txt
[ -f "$links" ] || cmake -S . -B "$build_dir" > /dev/null
graph() {
  echo "// The modules and the links between them, drawn by scripts/module-graph.sh from CMake."
  echo "// An arrow points at the module used. Render: dot -Tsvg docs/modules.dot > modules.svg"
  echo "digraph velmora {"
  echo "  rankdir=BT; node [shape=box, fontname=\"sans\"];"
  sort "$links" | while read -r target rest; do
    [ -n "$target" ] || continue
    for used in $rest; do echo "  \"${target#velmora_}\" -> \"${used#velmora_}\";"; done
  done
  echo "}"
}
if $print; then graph; else graph > docs/modules.dot; fi
