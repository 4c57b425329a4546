// SPDX-License-Identifier: MIT
#include "ui/TApplication.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <filesystem>

const QString TApplication::Title =
    QStringLiteral("子网分割器v1.0 IPv4 Tolvane 团队编写，2026年12月16日 11:00");

TApplication::TApplication(int &argc, char **argv) : QApplication(PrepareEnvironment(argc), argv)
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

int &TApplication::PrepareEnvironment(int &argc)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    // The mapping lies in the data folder beside the executable's folder, both in the build
    // tree and where it is installed. A user's own FONTCONFIG_FILE wins.
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE")) {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        const auto mapping = exe.parent_path() / TOLVANE_DATA_FROM_BIN / "fonts.conf";
        if (!error && std::filesystem::exists(mapping, error))
            qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(mapping.string()));
    }
    return argc;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    }
    return false;
}

void TApplication::ShowException(const std::exception &error)
{
    QMessageBox::critical(activeWindow(), Title, QString::fromUtf8(error.what()));
}
