#!/usr/bin/env bash
# Whether a file that includes the header builds with a library's include
# folders as it should: $1 the compiler, $2 "builds" or "fails", $3 the
# header, and the rest the library's -I options. The libraries show their
# own headers and those of what they link alone, so that an include against
# the flow of data fails to build, for want of the header.
set -euo pipefail
compiler=$1 expected=$2 header=$3
shift 3
errors=$(printf '#include "%s"\n' "$header" | "$compiler" -std=c++17 -fsyntax-only -x c++ "$@" - 2>&1) && result=builds ||
    result=fails
# GCC's words for a header it cannot find, and clang's.
if [ "$result" = fails ] && ! grep -qF -e "$header: No such file" -e "'$header' file not found" <<<"$errors"; then
    result="fails for another reason: $errors"
fi
[ "$result" = "$expected" ] || { echo "#include \"$header\" $result, with: $*"; exit 1; }
