// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// tolvane-subnet summarize [--max K] [--absorbed] [ENTRY...]
//
// Prints one CIDR per line in address order: the exact merge of the entries (the arguments, or
// standard input when there are none); with --max K the best summary of at most K routes; with
// --absorbed the blocks the summary takes in instead of its routes. Exit status 0, 2 when an
// entry is wrong (reported on `err`, the rest still summarized), 1 for a usage error.
extern const char *const SummarizeUsage;

int runSummarize(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                 std::ostream &err);
