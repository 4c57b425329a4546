// SPDX-License-Identifier: MIT
#include "ui/app/TApplication.h"

#include "ui/shared/DisplaySystem.h"
#include "ui/shared/FixedSizeWindows.h"
#include "ui/shared/WindowTitles.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Set while the application object starts, for it alone: programs started from here choose
// their own.
bool platformChosenHere = false;

} // namespace

QString TApplication::title()
{
    return QStringLiteral("子网分割器v1.0 IPv4 Tolvane 团队编写，2026年12月16日 11:00");
}

TApplication::TApplication(int &argc, char **argv)
    : QApplication(prepareEnvironment(argc, argv), argv)
{
    if (platformChosenHere)
        qunsetenv("QT_QPA_PLATFORM");

    // The window is laid out for the classic look: captions on the group frames, flat
    // bevelled buttons. A user's QT_STYLE_OVERRIDE still wins.
    if (!qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE"))
        setStyle(QStringLiteral("Windows"));

    // Qt's own texts (the edits' context menus) in Chinese like the rest of the window, where
    // the translations are installed.
    auto *translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    installEventFilter(new WindowTitles(this));
    if (platformName() == QLatin1String("wayland"))
        installEventFilter(new FixedSizeWindows(this));
}

int &TApplication::prepareEnvironment(int &argc, char **argv)
{
    const QByteArray platform = preferredPlatform(argc, argv);
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
        platformChosenHere = true;
    }
    // Every window scales by the desktop's factor, 1.25 and 1.5 included, not rounded to a
    // whole number: the layout is in logical pixels and the fonts follow.
    setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return argc;
}
