#!/usr/bin/env bash
# The module layering, checked against the links declared in CMake (module_links.txt in the
# build folder, written at configure time):
#  - the module links form no circle;
#  - a file includes from another folder only what its own target links, directly or through
#    the targets it links (a window file's target is the folder's window target);
#  - a logic file (not named T… or window_…) includes no window file and no widget header;
#  - no files include each other in a loop;
#  - the drawing of the module graph (docs/modules.dot) shows the links as they are.
# Prints every breach. Usage: check_layers.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:-$(dirname "$0")/..}
build_dir=${2:-$source_dir/build}
links_file=$build_dir/module_links.txt
cd "$source_dir"
[ -f "$links_file" ] || { echo "no $links_file: configure the build first"; exit 1; }

declare -A direct closure
while read -r target rest; do
  [ -n "$target" ] && direct[$target]="$rest"
done < "$links_file"

breaches=0
breach() { echo "$1"; breaches=$((breaches + 1)); }

loop_in() {  # prints the loop that tsort finds in "from to" pairs on stdin, if any
  tsort 2>&1 >/dev/null | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' || true
}

module_pairs=$(for t in "${!direct[@]}"; do for l in ${direct[$t]}; do echo "$t $l"; done; echo "$t $t"; done)
module_loop=$(loop_in <<< "$module_pairs")
[ -z "$module_loop" ] || breach "the module links run in a circle: $(echo $module_loop)"

reach() {  # every target reachable from $1 through the links
  local t=$1 seen=" $1 " stack=($1) next
  while [ ${#stack[@]} -gt 0 ]; do
    next=${stack[-1]}; unset 'stack[-1]'
    for l in ${direct[$next]:-}; do
      [[ $seen == *" $l "* ]] || { seen+="$l "; stack+=("$l"); }
    done
  done
  echo "$seen"
}
for t in "${!direct[@]}"; do closure[$t]=$(reach "$t"); done

is_window() { [[ $(basename "$1") =~ ^(T[A-Za-z]|window_|register_windows|main\.) ]]; }
is_module() { [ -n "${direct[velmora_$1]+x}" ] || [ -n "${direct[velmora_$1_windows]+x}" ]; }
not_module() { [[ " tests bench tools " == *" $1 "* ]]; }  # programs around the modules, linking what they test
target_of() {  # the target a file of folder $1 builds into ($2: window or logic)
  if [ "$1" = client ]; then echo velmora_client
  elif [ "$2" = window ] && [ -n "${direct[velmora_$1_windows]+x}" ]; then echo "velmora_$1_windows"
  else echo "velmora_$1"; fi
}

file_pairs=""
while IFS= read -r file; do
  folder=${file%%/*}
  [ "$folder" != "$file" ] || continue
  not_module "$folder" && continue
  if ! is_module "$folder"; then
    breach "$file: its folder is not a module (cmake/module_links.cmake lists the module folders)"; continue
  fi
  kind=logic; is_window "$file" && kind=window
  own=$(target_of "$folder" "$kind")
  if [ -z "${direct[$own]+x}" ]; then
    breach "$file: its folder has no module target $own in CMake"; continue
  fi
  while IFS= read -r included; do
    file_pairs+="$file $included"$'\n'
    target=${included%%/*}
    is_module "$target" || continue
    if [ "$kind" = logic ] && is_window "$included"; then
      breach "$file is logic and includes the window file $included"
    fi
    [ "$target" != "$folder" ] || continue
    needed=velmora_$target; is_window "$included" && needed=velmora_${target}_windows
    [ "$target" = client ] && needed=velmora_client
    [[ ${closure[$own]} == *" $needed "* ]] || breach "$file includes $included, but $own does not link $needed"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if [ "$kind" = logic ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/|QtPrintSupport/)?(QWidget|QDialog|QApplication|QMainWindow|QComboBox|QTreeWidget|QTableView|QLineEdit|QLabel|QPushButton|QMessageBox|QPrinter|QAbstractItemView)>' "$file"; then
    breach "$file is logic and includes a widget header"
  fi
done < <(git ls-files -- '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##')

if ! diff -q <(scripts/module-graph.sh --print "$build_dir") docs/modules.dot > /dev/null 2>&1; then
  breach "docs/modules.dot differs from the links in CMake: run scripts/module-graph.sh"
fi

file_loop=$(loop_in <<< "$file_pairs")
[ -z "$file_loop" ] || breach "files include each other in a loop: $(echo $file_loop)"

if [ "$breaches" -gt 0 ]; then
  echo "$breaches breach(es) of the module layering"
  exit 1
fi
echo "module layers: no breach"
