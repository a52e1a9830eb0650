#!/usr/bin/env bash
# Stages an install of the build folder $1 into a temporary DESTDIR, as the
# README says (stripped), and runs the staged program with its output
# redirected.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
test -x "$stage/usr/bin/letterchart"
file "$stage/usr/bin/letterchart" | grep -q ', stripped' || { file "$stage/usr/bin/letterchart"; exit 1; }
test -f "$stage/usr/share/man/man1/letterchart.1"
warnings=$(groff -man -ww -z "$stage/usr/share/man/man1/letterchart.1" 2>&1)
[ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
# Rendered as man renders it for an 80-column terminal, every line fits and nothing is left
# for the build to fill in.
rendered=$(groff -man -Tascii -P-cbou -rLL=78n "$stage/usr/share/man/man1/letterchart.1" 2>&1)
wide=$(awk 'length($0) > 80' <<<"$rendered")
[ -z "$wide" ] || { printf 'manual page lines wider than 80 columns:\n%s\n' "$wide"; exit 1; }
! grep -n '@' <<<"$rendered" || { echo "the manual page holds an unfilled @...@"; exit 1; }
grep -q 'letterchart [0-9]' <<<"$rendered" || { echo "the manual page names no version"; exit 1; }

printf 'Bab' > "$stage/bab.txt"
# The manual page's example shows what its command prints.
example=$(awk '/\$ letterchart bab.txt \| cut/ { indent = index($0, "$"); found = 1; next }
    found && /^ *$/ { exit } found { print substr($0, indent) }' <<<"$rendered")
printed=$(cd "$stage" && sed -n 's/^ *\$ letterchart bab.txt | //p' <<<"$rendered" |
    { read -r filter; "$stage/usr/bin/letterchart" bab.txt < /dev/null | sh -c "$filter"; })
if [ -z "$example" ] || [ "$example" != "$printed" ]; then
    printf 'the manual page shows:\n%s\nthe command prints:\n%s\n' "$example" "$printed"
    exit 1
fi

expected=' 2|    *
 1| *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z'
actual=$("$stage/usr/bin/letterchart" "$stage/bab.txt" < /dev/null)
[ "$actual" = "$expected" ] || { printf 'staged run printed:\n%s\n' "$actual"; exit 1; }
