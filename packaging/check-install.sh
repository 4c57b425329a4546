#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging folder as under /usr and checks what a desktop needs:
# valid desktop entry and AppStream data, both icons, the font mapping, and that the
# installed program finds its mapping and shows its first frame.
set -euo pipefail
build=$1
stage=$2
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
id=org.tolvane.SubnetSplitter

desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
test -s "$usr/share/icons/hicolor/32x32/apps/$id.png"
test -s "$usr/share/icons/hicolor/scalable/apps/$id.svg"

mapping=$usr/share/tolvane-subnet/fonts.conf
FONTCONFIG_FILE=$mapping fc-match 宋体 | grep -q 'AR PL UMing'

# The line names the face the window's font resolved to: found only through the mapping.
frame=$(env -u FONTCONFIG_FILE QT_QPA_PLATFORM=offscreen TOLVANE_EXIT_AFTER_FIRST_FRAME=1 \
    timeout 60 "$usr/bin/tolvane-subnet")
echo "$frame"
grep -qx 'first frame, font AR PL UMing CN' <<<"$frame"
echo "install: 1 passed, 0 failed"
