#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a C++ source of the project is not as clang-format (with the project's
# .clang-format) writes it, naming each place. Usage: check-format.sh SOURCE_DIR
# The files are those git knows of (tracked, or new and not ignored); in a copy without git,
# every *.cpp and *.h outside build trees (folders holding a CMakeCache.txt).
set -eu
cd "$1"
command -v clang-format >/dev/null || {
    echo "clang-format is not installed: apt-get install clang-format" >&2
    exit 1
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'; }
else
    list() {
        find . -type d -exec test -e '{}/CMakeCache.txt' ';' -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print
    }
fi
# A file deleted but not yet committed is still listed by git: skip what is not there.
list | while IFS= read -r file; do [ -f "$file" ] && printf '%s\n' "$file"; done |
    xargs -r -d '\n' clang-format --dry-run --Werror || {
    echo "Out of format; fix with: clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
}
