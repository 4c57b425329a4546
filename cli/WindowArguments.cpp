// SPDX-License-Identifier: MIT
#include "cli/WindowArguments.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

// QGuiApplication's, QApplication's and the X11 platform's options, without their dash.
constexpr std::array<std::string_view, 15> ValuedOptions{
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",   "visual",
};
// These take no following argument, so the one after them is judged on its own.
constexpr std::array<std::string_view, 6> FlagOptions{
    "reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger",
};

constexpr std::string_view OpenWindow = "--open-window";

// Whole names are compared, case included: "Style" is not "style".
bool knows(auto &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name alone is enough for a .json file, so one that does not exist still counts as a plan to
// open. Other names must belong to an existing regular file.
bool isPlanFile(std::string_view argument)
{
    if (argument.size() > 5) {
        std::string suffix(argument.substr(argument.size() - 5));
        // Folds ASCII letters by hand, independent of the locale, so "PLAN.JSON" counts too.
        std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        if (suffix == ".json")
            return true;
    }
    // With an error code the check does not throw; a path that can't be examined is simply no plan
    // file.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(argument), error);
}

// How many arguments from `at` on the window takes, 0 for none.
std::size_t windowArguments(std::span<const std::string_view> arguments, std::size_t at)
{
    const std::string_view argument = arguments[at];
    // Without a name after it the option is incomplete and counts as no window argument.
    if (argument == OpenWindow)
        return at + 1 < arguments.size() ? 2 : 0;
    // The equal case has returned above, so a match here is longer than the option and the index
    // is in range.
    if (argument.starts_with(OpenWindow) && argument[OpenWindow.size()] == '=')
        return 1;
    // The size check protects argument[1]; a lone "-" falls through to the file test.
    if (argument.size() > 1 && argument[0] == '-') {
        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        const auto equals = name.find('=');
        const bool hasValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (knows(FlagOptions, name))
            return 1;
        // "-style=Fusion" takes one argument, "-style Fusion" two, and "-style" at the very end
        // none.
        if (knows(ValuedOptions, name))
            return hasValue ? 1 : at + 1 < arguments.size() ? 2 : 0;
        return 0;
    }
    return isPlanFile(argument) ? 1 : 0;
}

} // namespace

std::optional<std::string_view> firstNonWindowArgument(std::span<const std::string_view> arguments)
{
    for (std::size_t at = 0; at < arguments.size();) {
        const std::size_t taken = windowArguments(arguments, at);
        if (taken == 0)
            return arguments[at];
        // A count of 2 is returned only when a second argument exists, so `at` never passes the
        // end.
        at += taken;
    }
    return std::nullopt;
}
