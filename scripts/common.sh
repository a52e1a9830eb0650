# Sourced by the scripts.
# shellcheck shell=bash

# What building the program needs, and what scripts/release needs beside
# it, for the scripts to name.
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake make g++)
# shellcheck disable=SC2034
RELEASE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file git zip g++-mingw-w64-x86-64 g++-aarch64-linux-gnu
    g++-arm-linux-gnueabihf)
# The static programs of the release: the architecture that names each
# archive, the oldest Linux it runs on (its ELF note, as the README says),
# and the toolchain file of its cross build (none for this machine's).
# shellcheck disable=SC2034
STATIC_TARGETS=("x86_64 3.2.0" "aarch64 3.7.0 cmake/aarch64-linux-gnu.cmake"
    "armhf 3.2.0 cmake/arm-linux-gnueabihf.cmake")

# Installs the Debian packages named that are missing, or, for a user who is
# not root, prints the one command line that root runs to install them.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "note: not a Debian system; make sure these are installed: $*" >&2
        return 0
    fi
    local missing=() package
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local install="sh -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'"
    if [ "$(id -u)" -ne 0 ]; then
        echo "letterchart needs packages that are not installed; as root, run:" >&2
        echo "  $install" >&2
        exit 1
    fi
    echo "installing ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive quietly eval "$install"
}

build_jobs() {
    nproc 2>/dev/null || echo 2
}

# Configures the build folder with the cache options given, warnings as
# errors, and builds it, quietly.
build_folder() {
    local folder=$1
    shift
    quietly cmake -S . -B "$folder" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
    quietly cmake --build "$folder" -j "$(build_jobs)"
}

# Builds the static program of one of STATIC_TARGETS into the folder, with
# the cache options given.
build_static_folder() {
    local folder=$1 target=$2 architecture toolchain
    shift 2
    read -r architecture _ toolchain <<<"$target"
    build_folder "$folder" ${toolchain:+--toolchain "$toolchain"} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DLETTERCHART_STATIC=ON -DLETTERCHART_ARCHIVE_ARCHITECTURE="$architecture" "$@"
}

# Runs the tests of a build folder, which must hold some.
run_tests() {
    ctest --test-dir "$1" -j "$(build_jobs)" --output-on-failure --no-tests=error
}

# Runs a command with its output held back, shown only if it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || cat "$log" >&2
    rm -f "$log"
    return "$status"
}

# The checks that hardening-check finds missing in the program, but two:
# Debian 12's own start files carry no note of control flow protection, so
# no program linked with them can have it; branch protection is a feature
# of 64-bit ARM, which Debian 13's hardening-check reports on every
# architecture.
missing_hardening() {
    local ignored='Control flow integrity' report
    [ "$(dpkg --print-architecture)" = arm64 ] || ignored="$ignored|Branch Protection"
    report=$(hardening-check "$1" || true)
    grep -E ': no\b' <<<"$report" | grep -Ev "^ *($ignored):" || true
}
