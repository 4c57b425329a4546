// SPDX-License-Identifier: MIT
#include "cli/Arguments.h"

#include "core/text/ShownText.h"

#include <algorithm>
#include <string>

// Sorts a command's arguments into flags, valued options and positional ones in a single pass,
// throwing UsageError at the first it cannot place. The result holds views, not copies, so the
// caller's argument text must outlive it. This lookup tells an option that was not given (nullopt)
// from one written "--growth=", whose value is empty.
std::optional<std::string_view> ParsedArguments::value(std::string_view option) const
{
    const auto found = values.find(option);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::string quotedArgument(std::string_view text)
{
    return "“" + shownText(text) + "”";
}

ParsedArguments parseArguments(CommandArguments arguments,
                               std::initializer_list<std::string_view> flags,
                               std::initializer_list<std::string_view> valued)
{
    const auto knows = [](std::initializer_list<std::string_view> names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ParsedArguments parsed;
    parsed.positional.reserve(arguments.size());
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // After "--" even "--csv" is positional, and so is a second "--".
        if (!options || !argument.starts_with("--")) {
            parsed.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
            continue;
        }
        const auto equals = argument.find('=');
        // Without "=", `equals` is npos and substr keeps the whole argument; "--growth=20" gives
        // "--growth".
        const std::string_view name = argument.substr(0, equals);
        if (knows(flags, name)) {
            if (equals != std::string_view::npos)
                throw UsageError("选项 " + std::string(name) + " 不带值：" +
                                 quotedArgument(argument));
            parsed.flags.insert(name);
        } else if (knows(valued, name)) {
            // A separate value is taken whatever it looks like: "--growth --csv" makes "--csv" the
            // value, and ++i keeps the loop from reading it again. A repeated option keeps its
            // last value.
            if (equals != std::string_view::npos)
                parsed.values[name] = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                parsed.values[name] = arguments[++i];
            else
                throw UsageError("选项 " + std::string(name) + " 缺少值");
        } else {
            throw UsageError("未知选项 " + quotedArgument(argument));
        }
    }
    return parsed;
}
