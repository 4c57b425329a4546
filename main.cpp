// SPDX-License-Identifier: MIT
// Tolvane子网分割器: start-up only. Everything else lives in core/ (the calculator) and ui/
// (the window).

#include "ui/FirstFrame.h"
#include "ui/TApplication.h"
#include "ui/Unit1.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts with a long message; say it in one line instead.
bool HasDisplay()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!HasDisplay()) {
        std::fputs("tolvane-subnet: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "start it from a desktop session\n",
                   stderr);
        return 1;
    }
    TApplication app(argc, argv);
    TApplication::setDesktopFileName(QStringLiteral("org.tolvane.SubnetSplitter"));
    TForm1 Form1;
    // Qt appends the display name to every title it formats, so the window's own title is
    // formatted (its native window created) before the display name is set.
    Form1.winId();
    TApplication::setApplicationDisplayName(TApplication::Title);
    Form1.setWindowIconText(TApplication::Title);
    ExitAfterFirstFrameIfAsked(Form1);
    Form1.show();
    return TApplication::exec();
}
