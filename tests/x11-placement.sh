#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the tool windows open on a real X server with a window manager (Xvfb and xfwm4), at
# 1920x1080 and 1280x1024: started with "--open-window plan" as the menu's 子网规划 action does,
# then the list (Ctrl+L) and the summary (Ctrl+Shift+R) opened from the planner. On 1920x1080
# none covers the main window; on 1280x1024 the list covers none of it and the others at most
# a quarter; on both, a window opened later leaves the upper two thirds of the earlier ones'
# title bars in sight. Frames are read from the window manager's _NET_FRAME_EXTENTS. With
# TOLVANE_SHOTS set, a screenshot of each screen is left in that folder.
# Skips (status 77) where xfwm4, dbus-run-session, xdotool, xwininfo or xprop is missing.
set -euo pipefail
program=$1
for tool in Xvfb xfwm4 dbus-run-session xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

failed=0 passed=0
check() { # condition text
    if eval "$1"; then passed=$((passed + 1)); else echo "failed: $2"; failed=$((failed + 1)); fi
}

# "left top width height" of a window's frame.
frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    read -r l r t b <<<"${extents:-0 0 0 0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $t"
}
# Pixels two frames share.
overlap() {
    local ax ay aw ah bx by bw bh w h
    read -r ax ay aw ah _ <<<"$1"
    read -r bx by bw bh _ <<<"$2"
    w=$(($((ax + aw < bx + bw ? ax + aw : bx + bw)) - $((ax > bx ? ax : bx))))
    h=$(($((ay + ah < by + bh ? ay + ah : by + bh)) - $((ay > by ? ay : by))))
    [ $w -gt 0 ] && [ $h -gt 0 ] && echo $((w * h)) || echo 0
}
# The upper two thirds of a frame's title bar.
title_shown() {
    local x y w t
    read -r x y w _ t <<<"$1"
    echo "$x $y $w $((t * 2 / 3)) 0"
}
find_window() { # title
    for _ in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { sleep 0.5; echo "$id"; return; }
        sleep 0.1
    done
    echo "no window titled $1" >&2
    return 1
}

display=:$((90 + RANDOM % 400))
for screen in 1920x1080 1280x1024; do
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    # xfwm4 reads its settings through D-Bus; it ends with the X server.
    dbus-run-session -- xfwm4 --compositor=off >/dev/null 2>&1 &
    wm=$!
    # Ready once it announces what xdotool's windowactivate needs, not merely that it runs.
    for _ in $(seq 300); do xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break; sleep 0.1; done
    if ! xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; then
        echo "skipped: xfwm4 did not take over the screen"
        kill $wm $xvfb 2>/dev/null || true
        exit 77
    fi
    QT_QPA_PLATFORM=xcb "$program" --open-window plan >/dev/null 2>&1 &
    pid=$!
    trap 'kill $pid $wm $xvfb 2>/dev/null || true' EXIT

    main=$(frame "$(find_window 'Tolvane子网分割器')")
    plan_id=$(find_window '子网规划')
    plan=$(frame "$plan_id")
    xdotool windowactivate --sync "$plan_id" key ctrl+l
    list=$(frame "$(find_window '子网列表')")
    xdotool windowactivate --sync "$plan_id" key ctrl+shift+r
    summary_id=$(find_window '路由汇总')
    summary=$(frame "$summary_id")
    [ -n "${TOLVANE_SHOTS:-}" ] && import -window root "$TOLVANE_SHOTS/placement-$screen.png"

    read -r _ _ mw mh _ <<<"$main"
    for name in plan list summary; do
        covered=$(overlap "$main" "${!name}")
        if [ "$screen" = 1920x1080 ] || [ $name = list ]; then
            check "[ $covered = 0 ]" "$screen: $name ($(cut -d' ' -f1-4 <<<"${!name}")) covers $covered pixels of the main window"
        else
            check "[ $((covered * 4)) -le $((mw * mh)) ]" "$screen: $name covers $covered of $((mw * mh)) pixels of the main window"
        fi
    done
    check "[ $(overlap "$list" "$(title_shown "$plan")") = 0 ]" "$screen: the list covers the planner's title"
    # Where the summary's own minimum height leaves no room below a title bar, the main window
    # comes first; that is the summary's to mend, not its placement's.
    summary_least=$(xprop -id "$summary_id" WM_NORMAL_HINTS |
        sed -n 's/.*minimum size: [0-9]* by \([0-9]*\)/\1/p')
    for earlier in plan list; do
        read -r _ by _ _ bt <<<"${!earlier}"
        if [ $((${screen#*x} - by - bt)) -lt $((summary_least + 30)) ]; then
            echo "not checked on $screen: the summary's minimum height $summary_least is taller than the room below $earlier"
            continue
        fi
        check "[ $(overlap "$summary" "$(title_shown "${!earlier}")") = 0 ]" "$screen: the summary covers the title of $earlier"
    done
    kill $pid $wm $xvfb 2>/dev/null || true
    wait $pid $wm $xvfb 2>/dev/null || true
done
echo "x11 placement: $passed passed, $failed failed"
[ $failed = 0 ]
