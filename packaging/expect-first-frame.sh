#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts an installed program on the offscreen platform until its first frame and checks the
# line it prints: it names the face the window's font resolved to, which is the Song face
# only when the program found its font mapping.
set -euo pipefail
frame=$(env -u FONTCONFIG_FILE QT_QPA_PLATFORM=offscreen TOLVANE_EXIT_AFTER_FIRST_FRAME=1 \
    timeout 60 "$1")
echo "$frame"
[ "$frame" = "first frame, font AR PL UMing CN" ]
