// SPDX-License-Identifier: MIT
// Tolvane子网分割器: start-up only. Everything else lives in core/ (the calculator), cli/ (the
// commands) and ui/ (the window).

#include "cli/CommandLine.h"
#include "ui/WindowFeatures.h"
#include "ui/app/FirstFrame.h"
#include "ui/app/TApplication.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanWindow.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QtMessageHandler qtsOwnHandler = nullptr;

// Qt's messages while the application object starts. When no window can be opened Qt prints
// several of them and aborts; the user gets one line with the first reason instead (a
// platform plugin's own, such as Wayland's "Failed to create wl_display", comes without a
// category). When a window can be opened, they are passed on as Qt would have printed them
// (a fallback from one platform to the next, for instance).
struct HeldMessage {
    QtMsgType type;
    const char *category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void reportStartFailure(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The fatal message only says that no platform started; the reason came before it.
        QString reason = text.section(u'\n', 0, 0);
        for (const HeldMessage &held : heldMessages) {
            if (held.type == QtWarningMsg || held.type == QtCriticalMsg) {
                reason = held.text;
                break;
            }
        }
        std::fprintf(stderr, "tolvane-subnet: 无法打开窗口 / cannot open the window: %s\n",
                     reason.trimmed().toUtf8().constData());
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category, text});
}

} // namespace

int main(int argc, char **argv)
{
    // A command runs without a display; anything else, Qt's own options included, is the
    // window's.
    if (const auto status = runCommandLine(argc, argv))
        return *status;
    qtsOwnHandler = qInstallMessageHandler(reportStartFailure);
    TApplication app(argc, argv);
    qInstallMessageHandler(qtsOwnHandler);
    for (const HeldMessage &held : heldMessages)
        qtsOwnHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category), held.text);
    heldMessages.clear();

    TApplication::setDesktopFileName(QStringLiteral("org.tolvane.SubnetSplitter"));
    TForm1 Form1;
    addWindowFeatures(Form1);
    // "--open-window NAME" opens that window beside the main one, once it is on the screen.
    QStringList arguments = TApplication::arguments();
    if (const auto error = openRequestedWindows(Form1, arguments)) {
        std::fprintf(stderr, "tolvane-subnet: %s\n", error->toUtf8().constData());
        return 1;
    }
    Form1.setWindowIconText(TApplication::title());
    exitAfterFirstFrameIfAsked(Form1);
    Form1.show();
    // A window manager gives a new window the focus; without one nobody does, and the first
    // keystrokes would reach no input.
    Form1.activateWindow();
    // A plan file named on the command line opens in the planner (Qt took its own options).
    PlanWindow::openArguments(Form1, arguments);
    return TApplication::exec();
}
