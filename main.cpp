// SPDX-License-Identifier: MIT
// Tolvane子网分割器: start-up only. Everything else lives in core/ (the calculator) and ui/
// (the window).

#include "ui/FirstFrame.h"
#include "ui/TApplication.h"
#include "ui/Unit1.h"

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler qtsOwnHandler = nullptr;

// Without a display Qt prints several lines and aborts; say it in one line and exit.
void reportMissingDisplay(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "tolvane-subnet: cannot open a display (DISPLAY=%s); start it from a "
                     "desktop session\n",
                     display ? display : "");
        std::_Exit(1);
    }
    if (!QByteArray(context.category).startsWith("qt.qpa")) // the line above says it
        qtsOwnHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    qtsOwnHandler = qInstallMessageHandler(reportMissingDisplay);
    TApplication app(argc, argv);
    qInstallMessageHandler(qtsOwnHandler);

    TApplication::setDesktopFileName(QStringLiteral("org.tolvane.SubnetSplitter"));
    TForm1 Form1;
    // Qt appends the display name to every title it formats, so the window's own title is
    // formatted (its native window created) before the display name is set.
    Form1.winId();
    TApplication::setApplicationDisplayName(TApplication::title());
    Form1.setWindowIconText(TApplication::title());
    exitAfterFirstFrameIfAsked(Form1);
    Form1.show();
    return TApplication::exec();
}
