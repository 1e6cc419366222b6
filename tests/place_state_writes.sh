#!/usr/bin/env bash
# The state of a hand tag or room is written by the places module alone (places/place_moves.h):
# fails when a source file of any other module holds a statement that updates
# csm_romhandinfo's status, in any case and spacing, also one split over adjacent string
# literals. The tests and benchmarks set places up as data and are not looked at.
# Usage: place_state_writes.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:-$(dirname "$0")/..}
cd "$source_dir"

files() {
  git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' 2>/dev/null || find . \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##'
}

found=0
while IFS= read -r file; do
  case $file in places/* | tests/* | bench/* | build*/*) continue ;; esac
  # Adjacent literals ("… " "…") are one string to the compiler, so they are joined first.
  if perl -0777 -ne 's/"\s*"//g; exit(/update\s+csm_romhandinfo\s+set\s+status\b/i ? 0 : 1)' "$file"; then
    echo "$file writes the state of a place; call a move of places/place_moves.h instead"
    found=$((found + 1))
  fi
done < <(files)

if [ "$found" -gt 0 ]; then
  echo "$found file(s) outside places/ write a place's state"
  exit 1
fi
echo "place states: written by places/ alone"
