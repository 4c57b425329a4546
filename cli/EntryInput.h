// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"
#include "core/summary/EntryReader.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The entries of a summary command: its arguments, or standard input when there are none or
// where an argument is "-". Arguments are read with the grammar of a line of standard input:
// "10.0.0.0" "0.0.0.255" are one entry, as on a line, and "permit 10.0.0.0 0.0.0.255" in one
// argument is a configuration line. Standard input is read a block at a time, so that a
// million lines, or one line of any length, never sit in memory as text.
//
// Each wrong entry goes to `err` with its line or argument number and reason, at most 100 of
// them and then how many more; so do notices (deny lines, ignored ge and le), and at the end
// how many entries had host bits dropped.
struct EntryInput {
    summary::RangeList ranges;
    bool anyWrong = false;
};

EntryInput readEntryInput(std::string_view command, CommandArguments entries, std::istream &in,
                          std::ostream &err);

// Writes `text` to `out` and empties it once it has grown past a block (or always), so that a
// million lines go out in a few large writes.
void flushBlock(std::string &text, std::ostream &out, bool always = false);
