#!/usr/bin/env bash
# Builds the Debian package of the build folder $1, checks what it holds, and
# has lintian check it: any error or warning fails.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
package=$(ls "$out"/letterchart_*_*.deb)
contents=$(dpkg -c "$package")
for file in bin/letterchart share/man/man1/letterchart.1.gz share/doc/letterchart/copyright \
    share/doc/letterchart/changelog.gz; do
    grep -q " \./usr/$file\$" <<<"$contents" || { echo "the package lacks /usr/$file"; exit 1; }
done
for field in Package Version Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$package" "$field")" ] || { echo "no $field field"; exit 1; }
done
status=0
report=$(lintian --fail-on error,warning "$package" 2>&1) || status=$?
# lintian also says that it runs as root, which CI does.
grep -v 'running with root privileges' <<<"$report" || true
exit "$status"
