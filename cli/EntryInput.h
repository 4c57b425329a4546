// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"
#include "core/summary/EntryReader.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The entries of a summary command: its arguments, or standard input when there are none,
// read a block at a time so that a million lines never sit in memory as text. Each wrong entry
// goes to `err` with its line or argument number and reason.
struct EntryInput {
    std::vector<summary::Range> ranges;
    bool anyWrong = false;
};

EntryInput readEntryInput(std::string_view command, CommandArguments entries, std::istream &in,
                          std::ostream &err);

// Writes `text` to `out` and empties it once it has grown past a block (or always), so that a
// million lines go out in a few large writes.
void flushBlock(std::string &text, std::ostream &out, bool always = false);
