// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"

#include <iosfwd>

// `summarize [--max K] [--absorbed] [ENTRY...]`: one CIDR per line in address order, the exact
// merge of the entries (the arguments, or standard input when there are none); with --max K the
// best summary of at most K routes; with --absorbed the blocks the summary takes in instead of
// its routes. A wrong entry is reported on `err` with its line or argument number, the rest is
// still summarized, and the status is 2.
Command summarizeCommand();

// The command reading `in` where the program reads standard input.
int runSummarize(CommandArguments arguments, std::istream &in, std::ostream &out,
                 std::ostream &err);
