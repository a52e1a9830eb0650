#!/usr/bin/env bash
# Every path in the tree that the documents name (README.md, CONTRIBUTING.md,
# bench/README.md and the manual page) is there: a word that starts with
# one of the tree's top folders, or names a file at its root.
set -euo pipefail
cd "$1"
documents=(README.md CONTRIBUTING.md bench/README.md man/letterchart.1)
folders='\.ci|bench|cmake|man|packaging|samples|scripts|src|tests'
root_files='CMakeLists\.txt|LICENSE|README\.md|CONTRIBUTING\.md|\.clang-format|\.clang-tidy|\.editorconfig'
mapfile -t named < <(grep -ohE "(^|[^A-Za-z0-9_./-])(($folders)/[A-Za-z0-9_./*-]*[A-Za-z0-9_*]|$root_files)" \
    "${documents[@]}" | sed -E 's/^[^A-Za-z0-9_.]//' | sort -u)
missing=0
for path in "${named[@]}"; do
    # A folder named with its slash, or a pattern such as src/kernels/*.cpp.
    compgen -G "$path" >/dev/null || { echo "named but not in the tree: $path"; missing=1; }
done
[ ${#named[@]} -gt 20 ] || { echo "only ${#named[@]} paths found: is the pattern right?"; exit 1; }
exit "$missing"
