#!/usr/bin/env bash
# Folders include only the folders below them (core -> schema -> maintenance -> the
# subsystems -> client), subsystems do not include each other, and logic files (not named
# T… or window_…) include no window file and no widget header. Prints every breach.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rank() {
  case $1 in
    core) echo 0 ;; schema) echo 1 ;; maintenance) echo 2 ;;
    catalogue|technicians|frontdesk|members|stock|reports|admin) echo 3 ;;
    client) echo 4 ;; *) echo -1 ;;
  esac
}
is_window() { [[ $(basename "$1") =~ ^(T[A-Za-z]|window_|register_windows|main\.) ]]; }

breaches=0
while IFS= read -r file; do
  folder=${file%%/*}
  mine=$(rank "$folder")
  [ "$mine" -ge 0 ] || continue
  while IFS= read -r included; do
    target=${included%%/*}
    theirs=$(rank "$target")
    [ "$theirs" -ge 0 ] || continue
    if [ "$target" != "$folder" ] && { [ "$theirs" -gt "$mine" ] || [ "$theirs" -eq "$mine" ]; }; then
      echo "$file includes $included: $target is not below $folder"; breaches=$((breaches + 1))
    fi
    if ! is_window "$file" && is_window "$included"; then
      echo "$file is logic and includes the window file $included"; breaches=$((breaches + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if ! is_window "$file" && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/|QtPrintSupport/)?(QWidget|QDialog|QApplication|QMainWindow|QComboBox|QTreeWidget|QTableView|QLineEdit|QLabel|QPushButton|QMessageBox|QPrinter|QAbstractItemView)>' "$file"; then
    echo "$file is logic and includes a widget header"; breaches=$((breaches + 1))
  fi
done < <(git ls-files -- '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##')

if [ "$breaches" -gt 0 ]; then
  echo "$breaches include(s) break the layering"
  exit 1
fi
echo "module layers: no breach"
