#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs whatever is missing (Debian 12, as root or through sudo), builds, and then
#   ./build.sh run    starts the program
#   ./build.sh test   runs every test: the normal build, the sanitizer build, a bounded run of
#                     each fuzz target, and the Debian package (in CI also installed, started
#                     and removed again)
#   ./build.sh deb    builds the Debian package
#   ./build.sh bench  prints the speed and memory figures of an optimised build
set -euo pipefail
cd "$(dirname "$0")"

RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-arphic-uming qt6-translations-l10n)
TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev desktop-file-utils appstream fontconfig dpkg-dev clang-format
    lintian xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick qt6-wayland weston poppler-utils)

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
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure_and_build PRESET [cmake options...]
# The presets (CMakePresets.json) set every option a build folder needs, so nothing an earlier
# command left in its cache changes what this one builds. CI treats warnings as errors.
configure_and_build() {
    local preset=$1
    shift
    local werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    cmake --preset "$preset" -DTOLVANE_WERROR="$werror" "$@"
    cmake --build --preset "$preset"
}

# Builds the Debian package and sets `deb` to the file CPack says it wrote.
build_package() {
    local output
    output=$(cd build && cpack -G DEB)
    echo "$output"
    deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$output")
    [ -f "$deb" ]
}

# Installs the package as a user would, starts the installed program until its first frame
# and removes the package again.
check_package() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
    local status=0
    packaging/expect-first-frame.sh /usr/bin/tolvane-subnet || status=1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y tolvane-subnet
    if [ $status -eq 0 ]; then
        echo "package: 1 passed, 0 failed"
    else
        echo "package: 0 passed, 1 failed"
    fi
    return $status
}

# A build folder without tests is an error, not a pass (the presets say so).
run_tests() {
    ctest --preset "$1"
}

case "${1:-}" in
run)
    install_missing "${RUN_PACKAGES[@]}"
    configure_and_build default -DBUILD_TESTING=OFF
    exec build/bin/tolvane-subnet
    ;;
test)
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    export QT_QPA_PLATFORM=offscreen
    for preset in default asan fuzz; do
        configure_and_build $preset
        run_tests $preset
    done
    build_package
    packaging/lint-package.sh "$deb"
    if [ "${CI:-}" = true ]; then
        check_package
    fi
    ;;
deb)
    install_missing "${RUN_PACKAGES[@]}" dpkg-dev
    configure_and_build default -DBUILD_TESTING=OFF
    build_package
    ;;
bench)
    # iprange: the peer the route summary is measured against.
    install_missing "${RUN_PACKAGES[@]}" iprange
    configure_and_build release
    build-release/bin/tolvane-summary-bench
    build-release/bin/tolvane-summary-window-bench
    build-release/bin/tolvane-plan-bench
    exec build-release/bin/tolvane-bench
    ;;
*)
    echo "usage: $0 run|test|deb|bench" >&2
    exit 2
    ;;
esac
