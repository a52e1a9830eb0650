#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 as a builder with umask
# 077 would, checks what it holds and the modes of its files, and has
# lintian check the package: any error or warning fails. Where $2 is 1 (a
# hardened build), the program's hardening is checked too, and any hardening
# tag among lintian's pedantic ones fails.
set -euo pipefail
# shellcheck source=scripts/common.sh
. "$(dirname "$0")/../../scripts/common.sh"
build=$1
hardened=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(umask 077 && cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
package=$(ls "$out"/letterchart_*_*.deb)
contents=$(dpkg -c "$package")
for file in bin/letterchart share/man/man1/letterchart.1.gz share/doc/letterchart/copyright \
    share/doc/letterchart/changelog.gz; do
    grep -q " \./usr/$file\$" <<<"$contents" || { echo "the package lacks /usr/$file"; exit 1; }
done
wrong_modes=$(awk '$1 != ($NF ~ /\/$/ ? "drwxr-xr-x" : $NF == "./usr/bin/letterchart" ? "-rwxr-xr-x" : "-rw-r--r--")' \
    <<<"$contents")
[ -z "$wrong_modes" ] || { printf 'modes that the umask should not decide:\n%s\n' "$wrong_modes"; exit 1; }
for field in Package Version Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$package" "$field")" ] || { echo "no $field field"; exit 1; }
done

dpkg-deb -x "$package" "$out/root"
program=$out/root/usr/bin/letterchart
file "$program" | grep -q ', stripped' || { file "$program"; exit 1; }
if [ "$hardened" = 1 ]; then
    lacking=$(missing_hardening "$program")
    [ -z "$lacking" ] || { printf 'hardening missing:\n%s\n' "$lacking"; exit 1; }
fi

status=0
report=$(lintian --pedantic -I --fail-on error,warning "$package" 2>&1) || status=$?
# lintian also says that it runs as root, which CI does.
grep -v 'running with root privileges' <<<"$report" || true
[ "$hardened" != 1 ] || ! grep -q 'hardening' <<<"$report" || { echo "lintian reports a hardening tag"; exit 1; }
exit "$status"
