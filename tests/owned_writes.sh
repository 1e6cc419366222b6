#!/usr/bin/env bash
# The shared states that one module owns are written by that module alone: a statement that
# changes a stock quantity (csm_ck.brandnum), a member card's balance, points or counted uses
# (csm_memberinfo.cardbalace/dqjf, csm_cardrecord.times) or a technician's state
# (csm_serverinfo.status) stands only in its owner's folder (stock/, members/,
# technicians/), be it an update or an insert that updates the row it meets; everyone else
# calls the owner's moves. Adding a row (a new goods item's stock, demo data) is no move. Statements are found across string
# literals split over lines, in any case and spacing. Tests and benchmarks set states up
# themselves, and an upgrade step repairs rows of older versions once: those are not moves.
# Prints every statement out of place. Usage: owned_writes.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# One line per statement found: "file<TAB>owner<TAB>statement".
find_writes() {
  { git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null \
      || find . \( -name 'build*' -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##'; } | perl -ne '
    chomp; my $file = $_;
    open(my $in, "<", $file) or die "$file: $!";
    local $/; my $text = <$in>; close $in;
    # Adjacent string literals are one text: "…" <spaces/newlines> "…" reads as "……".
    $text =~ s/"\s*\n\s*(?:QStringLiteral\(|QLatin1String\()?"/ /g;
    my @owned = (
      [stock => qr/\bupdate\s+csm_ck\s+set\s+(?:(?!\bwhere\b)[^"])*?\bbrandnum\s*=/i],
      [stock => qr/\binsert\s+into\s+csm_ck\b[^"]*?\bdo\s+update\s+set\s+(?:(?!\bwhere\b)[^"])*?\bbrandnum\s*=/i],
      [members => qr/\bupdate\s+csm_memberinfo\s+set\s+(?:(?!\bwhere\b)[^"])*?\b(?:cardbalace|dqjf)\s*=/i],
      [members => qr/\bupdate\s+csm_cardrecord\s+set\s+(?:(?!\bwhere\b)[^"])*?\btimes\s*=/i],
      [members => qr/\binsert\s+into\s+csm_cardrecord\b[^"]*?\bdo\s+update\s+set\s+(?:(?!\bwhere\b)[^"])*?\btimes\s*=/i],
      [technicians => qr/\bupdate\s+csm_serverinfo\s+set\s+(?:(?!\bwhere\b)[^"])*?\bstatus\s*=/i],
    );
    for my $o (@owned) {
      my ($owner, $pattern) = @$o;
      while ($text =~ /($pattern[^"]*)/g) { (my $s = $1) =~ s/\s+/ /g; print "$file\t$owner\t$s\n"; }
    }'
}

writes=$(find_writes)
breaches=0
while IFS=$'\t' read -r file owner statement; do
  [ -n "$file" ] || continue
  case $file in
    "$owner"/*|tests/*|bench/*|schema/upgrades.cpp) continue ;;
  esac
  echo "$file: only $owner/ writes this: $statement"
  breaches=$((breaches + 1))
done <<< "$writes"

# The owners' own statements must be found, or a changed way of writing them would pass
# unseen.
for owner in stock members technicians; do
  grep -q "^$owner/[^	]*	$owner	" <<< "$writes" || {
    echo "no statement of $owner/ was recognised: the patterns of this check no longer fit"
    breaches=$((breaches + 1))
  }
done

[ "$breaches" -eq 0 ] || { echo "$breaches statement(s) out of place"; exit 1; }
echo "every owned write stands in its owner's folder"
