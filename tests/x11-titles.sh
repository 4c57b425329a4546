#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Window titles on a real X server (Xvfb), started under a locale that is not UTF-8: each window
# carries the title the program gave it and nothing more, in _NET_WM_NAME (UTF-8, read by
# current window managers) and in WM_NAME, which older window managers and tools read, in an
# encoding X11 defines (COMPOUND_TEXT) rather than UTF-8 bytes labelled Latin-1. The subnet
# list is opened, closed and opened again, as a user does. The program's own name and version
# is the main window's icon name.
set -euo pipefail
program=$1
if [ -z "${TOLVANE_IN_XVFB:-}" ]; then
    exec env TOLVANE_IN_XVFB=1 xvfb-run -a "$0" "$@"
fi

xdotool mousemove 0 0 # off the window: no tooltip opens
LANG=C LC_ALL=C QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
export LC_ALL=C.UTF-8

# The main window, once it is mapped: the window of this program of its size.
main_window() {
    for _ in $(seq 300); do
        local window
        window=$(xwininfo -root -tree |
            sed -n 's/^ *\(0x[0-9a-f]*\) .*("tolvane-subnet" "tolvane-subnet") *502x462+.*/\1/p')
        [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && { echo "$window"; return; }
        sleep 0.1
    done
}

failed=0 passed=0
expect() {
    local found
    found=$(xprop -id "$1" "$2")
    if [ "$found" = "$2$3" ]; then
        passed=$((passed + 1))
    else
        echo "expected: $2$3"
        echo "found:    $found"
        failed=$((failed + 1))
    fi
}

form=$(main_window)
[ -n "$form" ] || { echo "the window was not shown within 30 s"; exit 1; }
expect "$form" WM_NAME '(COMPOUND_TEXT) = "Tolvane子网分割器"'
expect "$form" _NET_WM_NAME '(UTF8_STRING) = "Tolvane子网分割器"'
expect "$form" _NET_WM_ICON_NAME \
    '(UTF8_STRING) = "子网分割器v1.0 IPv4 Tolvane 团队编写，2026年12月16日 11:00"'

# The subnet list, opened with Ctrl+L: another shown window of the program than the main one,
# not a tooltip or menu (those are override-redirect). Without a window manager nobody gives
# the main window the focus back when the list closes, and a shortcut needs it.
open_list() {
    for _ in $(seq 10); do
        xdotool windowfocus --sync "$form"
        sleep 0.3
        xdotool key --window "$form" ctrl+l
        for _ in $(seq 30); do
            for id in $(xdotool search --onlyvisible --class tolvane-subnet 2>/dev/null); do
                id=$(printf '0x%x' "$id")
                [ "$id" != "$form" ] &&
                    xwininfo -id "$id" | grep -q 'Override Redirect State: no' &&
                    { echo "$id"; return; }
            done
            sleep 0.1
        done
    done
}

for round in first again; do
    list=$(open_list)
    [ -n "$list" ] || { echo "the subnet list did not open ($round)"; exit 1; }
    expect "$list" WM_NAME '(COMPOUND_TEXT) = "子网列表"'
    expect "$list" _NET_WM_NAME '(UTF8_STRING) = "子网列表"'
    # The list closes (and goes) on the key press: the release finds no window.
    xdotool key --window "$list" Escape 2>/dev/null || true
    for _ in $(seq 50); do
        xwininfo -id "$list" 2>/dev/null | grep -q 'IsViewable' || break
        sleep 0.1
    done
done

echo "window titles: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
