#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a built .deb with lintian, Debian's package checker: any error or warning fails.
set -euo pipefail
deb=$1
if lintian --allow-root --fail-on error,warning "$deb"; then
    echo "lintian: 1 passed, 0 failed"
else
    echo "lintian: 0 passed, 1 failed"
    exit 1
fi
