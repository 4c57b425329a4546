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

"$(dirname "$0")/expect-first-frame.sh" "$usr/bin/tolvane-subnet"
echo "install: 1 passed, 0 failed"
