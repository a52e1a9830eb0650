#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 and checks what it holds.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
package=$(ls "$out"/letterchart_*_*.deb)
contents=$(dpkg -c "$package")
grep -q ' \./usr/bin/letterchart$' <<<"$contents"
grep -q ' \./usr/share/man/man1/letterchart\.1\.gz$' <<<"$contents"
for field in Package Version Maintainer Description Depends; do
    dpkg-deb -f "$package" "$field" | grep -q . || { echo "no $field field"; exit 1; }
done
