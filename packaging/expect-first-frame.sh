#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts an installed program on the offscreen platform until its first frame and checks the
# line it prints: it names the face the window's font resolved to, which must be the Song
# face that stands in for 宋体 (SimSun).
set -euo pipefail
frame=$(QT_QPA_PLATFORM=offscreen TOLVANE_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$1")
echo "$frame"
[ "$frame" = "first frame, font AR PL UMing CN" ]
