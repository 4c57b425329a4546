// SPDX-License-Identifier: MIT
#include "ui/TApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

QString TApplication::title()
{
    return QStringLiteral("子网分割器v1.0 IPv4 Tolvane 团队编写，2026年12月16日 11:00");
}

TApplication::TApplication(int &argc, char **argv) : QApplication(prepareEnvironment(argc), argv)
{
    // The window is laid out in pixels for the classic look: captions on the group frames,
    // flat bevelled buttons. A user's QT_STYLE_OVERRIDE still wins.
    if (!qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE"))
        setStyle(QStringLiteral("Windows"));

    // Qt's own texts (the edits' context menus) in Chinese like the rest of the window, where
    // the translations are installed.
    auto *translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

int &TApplication::prepareEnvironment(int &argc)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}
