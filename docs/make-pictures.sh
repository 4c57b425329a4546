#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the planner and the summary window from the real windows
# (tests/ui/WindowPictures.cpp) on a 1920x1080 screen of the offscreen platform, into docs/.
# The main window's picture, docs/window.png, comes from the layout test (CONTRIBUTING.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target tolvane_WindowPictures
screen=$(mktemp --suffix=.json)
trap 'rm -f "$screen"' EXIT
echo '{"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' >"$screen"
QT_QPA_PLATFORM=offscreen:configfile=$screen TOLVANE_PICTURES=$root/docs build/bin/tolvane_WindowPictures
