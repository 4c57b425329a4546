#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a real X server whose desktop asks for 200 % (Xft.dpi 192, as xrdb sets it), the main
# window is its stored 502×462 logical pixels at twice the device pixels, and the subnet list
# grows by the same factor from its size at 96 dpi, not by one of its own.
set -euo pipefail
program=$1
command -v xrdb >/dev/null || { echo "skipped: no xrdb"; exit 77; }
if [ -z "${TOLVANE_IN_XVFB:-}" ]; then
    exec env TOLVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" "$0" "$@"
fi
export LC_ALL=C.UTF-8

# Width×height of the main window and of the subnet list at a given Xft.dpi.
sizes() {
    echo "Xft.dpi: $1" | xrdb -nocpp -merge
    QT_QPA_PLATFORM=xcb "$program" &
    local pid=$! form= id
    for _ in $(seq 300); do
        form=$(xdotool search --onlyvisible --name '^Tolvane子网分割器$' 2>/dev/null | head -1) &&
            [ -n "$form" ] && break
        sleep 0.1
    done
    [ -n "$form" ] || { kill $pid; echo "no window at $1 dpi" >&2; return 1; }
    size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { print w "x" $2 }'; }
    size "$form"
    xdotool key --window "$form" ctrl+l
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name '^子网列表$' 2>/dev/null | head -1) &&
            [ -n "$id" ] && break
        sleep 0.1
    done
    size "$id"
    kill $pid
    wait $pid 2>/dev/null || true
}

normal=$(sizes 96 | tr '\n' ' ')
double=$(sizes 192 | tr '\n' ' ')
expected=$(for size in $normal; do echo "$((${size%x*} * 2))x$((${size#*x} * 2))"; done | tr '\n' ' ')
echo "96 dpi: $normal; 192 dpi: $double"
if [ "$double" != "$expected" ] || [ "${double%% *}" != "1004x924" ]; then
    echo "expected at 192 dpi: $expected, the main window 1004x924"
    exit 1
fi
echo "x11 scale: 1 passed, 0 failed"
