#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on a real Wayland compositor: weston, drawn into an Xvfb window so that xdotool
# can click Qt's own title bar. Checks that the compositor receives each window's title as the
# program sets it (WAYLAND_DEBUG=client shows the requests), and that the fixed-size window
# survives its title bar's maximize button and comes back to its size when restored.
# Skips (status 77) where weston, xdotool, ImageMagick or Qt's Wayland plugin is missing.
set -euo pipefail
program=$1
for tool in weston xvfb-run xdotool convert import; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || { echo "skipped: no Qt Wayland plugin"; exit 77; }
if [ -z "${TOLVANE_IN_XVFB:-}" ]; then
    exec env TOLVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
chmod 700 "$work"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# Weston places a new window anywhere on its output; the window's frame is found on the screen,
# against a black background of the test's own (the desktop shell's default one is a pattern
# where its images are installed).
width=800 height=600
printf '[core]\nidle-time=0\n[shell]\nlocking=false\npanel-position=none\nbackground-color=0xff000000\n' \
    >"$work/weston.ini"
XDG_RUNTIME_DIR=$work weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman \
    --width=$width --height=$height --socket=wayland-tolvane >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$work/wayland-tolvane" ] && break
    sleep 0.1
done
[ -S "$work/wayland-tolvane" ] || fail "weston did not start: $(cat "$work/weston.log")"

env -u DISPLAY XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-tolvane QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

# The window's frame (title bar and border in the window colour) as WxH+X+Y on the screen.
frame() {
    # At the output's corner only the cursor's black tip shows.
    xdotool mousemove $((width - 1)) $((height - 1))
    import -window root -crop ${width}x${height}+0+0 +repage "$work/shot.png"
    convert "$work/shot.png" -fill black -fuzz 1% +opaque "#EFEFEF" -trim -format '%wx%h%O' info: 2>/dev/null
}
settle() {
    local last=
    for _ in $(seq 50); do
        sleep 0.2
        local now
        now=$(frame)
        [ "$now" = "$last" ] && { echo "$now"; return; }
        last=$now
    done
    echo "$last"
}
alive() { kill -0 $program_pid 2>/dev/null || fail "the program ended: $(grep -a 'error\|fatal' "$work/program.log" | head -3)"; }

for _ in $(seq 100); do
    grep -aq 'set_title' "$work/program.log" && break
    sleep 0.1
done
alive

shown=$(settle)
[ "${shown%%+*}" = "508x495" ] || fail "the main window's frame is $shown"

titles() { grep -ao 'set_title("[^"]*")' "$work/program.log" | sed 's/^set_title("\(.*\)")$/\1/'; }
[ "$(titles)" = "Tolvane子网分割器" ] || fail "main window title sent: $(titles)"

# Ctrl+L opens the subnet list: its own title alone. Keys go to the X window under the pointer.
xdotool mousemove $((width / 2)) $((height / 2))
for _ in $(seq 100); do
    grep -aq 'wl_keyboard@[0-9]*\.enter' "$work/program.log" && break
    sleep 0.1
done
xdotool key ctrl+l
for _ in $(seq 100); do
    [ "$(titles | wc -l)" -ge 2 ] && break
    sleep 0.1
done
[ "$(titles | sed -n 2p)" = "子网列表" ] || fail "list title sent: $(titles | sed -n 2p)"
xdotool key Escape
sleep 0.5
alive

# Maximize: the third button from the right of the title bar. The window geometry the program
# declares must be the compositor's maximized size, then its own again.
geometry() {
    sleep 1
    grep -ao 'set_window_geometry([^)]*)' "$work/program.log" | tail -1
}
left=${shown#*+}; top=${left#*+}; left=${left%%+*}
xdotool mousemove $((left + 468)) $((top + 15)) click 1
alive
maximized=$(geometry)
alive
[ "$maximized" = "set_window_geometry(0, 0, $width, $height)" ] || fail "maximized: $maximized"
# Restore: the same button, now at the right edge of the output.
xdotool mousemove $((width - 40)) 15 click 1
restored=$(geometry)
alive
[ "$restored" = "set_window_geometry(0, 0, 508, 495)" ] || fail "restored: $restored"
echo "wayland session: 4 passed, 0 failed"
