#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs whatever is missing (Debian 12, as root or through sudo), builds, and then
#   ./build.sh run    starts the program
#   ./build.sh test   runs every test: the normal build, the sanitizer build, and a bounded
#                     run of each fuzz target
set -euo pipefail
cd "$(dirname "$0")"

RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-arphic-uming)
TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev)

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    local werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_WERROR="$werror" "$@"
    cmake --build "$dir"
}

case "${1:-}" in
run)
    install_missing "${RUN_PACKAGES[@]}"
    configure_and_build build -DBUILD_TESTING=OFF
    exec build/bin/tolvane-subnet
    ;;
test)
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    export QT_QPA_PLATFORM=offscreen
    configure_and_build build
    ctest --test-dir build --output-on-failure
    configure_and_build build-asan -DTOLVANE_SANITIZE=ON
    ctest --test-dir build-asan --output-on-failure
    configure_and_build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_FUZZ=ON
    ctest --test-dir build-fuzz --output-on-failure
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
