// SPDX-License-Identifier: MIT
#include "cli/CommandArguments.h"

#include <algorithm>
#include <ostream>

// Separates options from entries, keeping the order within each list, and prints usage errors;
// whether an option is known is not checked here.
CommandArguments splitArguments(const std::vector<std::string> &arguments,
                                const std::vector<std::string> &valued)
{
    CommandArguments split;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Tested before "--" and the dash rule, so a valued option takes whatever follows: "--max"
        // "--" becomes "--max=--". With nothing after it, "--max" falls through to the dash rule
        // and is kept alone.
        if (options && i + 1 < arguments.size() &&
            std::find(valued.begin(), valued.end(), argument) != valued.end()) {
            split.options.push_back(argument + "=" + arguments[++i]);
        } else if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-' &&
                   (argument[1] == '-' || (argument[1] >= 'a' && argument[1] <= 'z') ||
                    (argument[1] >= 'A' && argument[1] <= 'Z'))) {
            split.options.push_back(argument);
        } else {
            split.entries.push_back(argument);
        }
    }
    return split;
}

int usageError(const std::string &command, const std::string &message, const char *usage,
               std::ostream &err)
{
    // `usage` goes out as given, with no newline added, so it must bring its own.
    err << "tolvane-subnet " << command << ": " << message << '\n' << usage;
    return 1;
}
