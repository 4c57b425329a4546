#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging folder as under /usr and checks what a desktop needs:
# valid desktop entry and AppStream data, both icons, the manual page, the manual F1 opens,
# the copyright and changelog Debian expects, and that the installed program shows its first
# frame in the Song face.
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
for file in man/man1/tolvane-subnet.1.gz doc/tolvane-subnet/copyright doc/tolvane-subnet/changelog.gz \
    tolvane-subnet/manual.html; do
    test -s "$usr/share/$file"
done

"$(dirname "$0")/expect-first-frame.sh" "$usr/bin/tolvane-subnet"
echo "install: 1 passed, 0 failed"
