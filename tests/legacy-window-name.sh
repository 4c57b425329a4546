#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started under a locale that is not UTF-8, on a real X server (Xvfb), the window's WM_NAME,
# which older window managers and tools read, holds the title in an encoding X11 defines
# (COMPOUND_TEXT) that decodes to the title, not UTF-8 bytes labelled Latin-1.
set -euo pipefail
program=$1
if [ -z "${TOLVANE_IN_XVFB:-}" ]; then
    exec env TOLVANE_IN_XVFB=1 xvfb-run -a "$0" "$@"
fi

LANG=C LC_ALL=C QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# The native window exists before its title is final; once shown, the title is final.
shown() {
    window=$(LC_ALL=C.UTF-8 xwininfo -root -tree |
        sed -n 's/^ *\(0x[0-9a-f]*\) .*("tolvane-subnet" "tolvane-subnet") *502x462+.*/\1/p')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}
for _ in $(seq 100); do
    shown && break
    sleep 0.1
done
shown || { echo "the window was not shown within 10 s"; exit 1; }

name=$(LC_ALL=C.UTF-8 xprop -id "$window" WM_NAME)
expected='WM_NAME(COMPOUND_TEXT) = "Tolvane子网分割器"'
if [ "$name" != "$expected" ]; then
    echo "expected: $expected"
    echo "found:    $name"
    exit 1
fi
echo "legacy window name: 1 passed, 0 failed"
