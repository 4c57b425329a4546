// SPDX-License-Identifier: MIT
#include "ui/shared/DisplaySystem.h"

#include <cstring>

// Settles the user's own choice first, from the environment and then the command line, and looks
// at the announced display servers only when neither names a platform.
QByteArray preferredPlatform(int argc, const char *const *argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return {};
    for (int i = 1; i < argc; ++i) {
        // Qt reads "-platform name" and "--platform name".
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return {};
    }
    // Unlike QT_QPA_PLATFORM above, a variable that is set but empty counts as absent.
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (x11)
        return wayland ? "xcb;wayland" : "xcb";
    return wayland ? "wayland" : QByteArray();
}
