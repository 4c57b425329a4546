// SPDX-License-Identifier: MIT
#include "ui/shared/Manual.h"

#include "ui/shared/OwnWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Finds the installed manual and shows it in one reading window. openManual() gets the file from
// manualPath() and, if there is none, opens a warning and stops. Otherwise showOwnWindow() finds
// or makes the ManualWindow under the topmost window, and openAt() turns it to the section. As the
// window is a direct child of that topmost window, a later call finds the same one, whichever
// window asks.
const QString ManualFile = QStringLiteral("tolvane-subnet/manual.html");

// "使用说明": the manual as a page of its own, links inside it followed, links out of it left
// to the desktop.
class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ManualWindow(QWidget &owner)
        : QWidget(&owner, Qt::Window), m_browser(new QTextBrowser(this))
    {
        setObjectName(QStringLiteral("manual"));
        setWindowTitle(QStringLiteral("使用说明"));
        m_browser->setOpenExternalLinks(true);
        m_browser->setAccessibleName(QStringLiteral("使用说明"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_browser);
        resize(640, 720);
        // Comes after resize(): placeBeside() takes the size it finds, here 640 by 720, as the
        // preferred one and, with no least size given, as the least one too.
        placeBeside(*this, owner);
    }

    void openAt(const QString &path, const QString &section)
    {
        QUrl url = QUrl::fromLocalFile(path);
        url.setFragment(section);
        // The reader may have followed a link since, so the page now shown decides: the same file
        // only scrolls, another one is loaded and its fragment leads to the section.
        if (m_browser->source().matches(url, QUrl::RemoveFragment))
            m_browser->scrollToAnchor(section);
        else
            m_browser->setSource(url);
    }

private:
    QTextBrowser *m_browser;
};

// The main window: the manual is one for the program and lives as long as it.
QWidget &topmost(QWidget &from)
{
    QWidget *window = from.window();
    // window() stops at the nearest window, which may itself belong to another, so this climbs
    // until one has no parent.
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return *window;
}

} // namespace

QString manualPath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../share/") + ManualFile);
    if (QFileInfo::exists(beside))
        return QFileInfo(beside).canonicalFilePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, ManualFile);
}

void openManual(QWidget &from, const QString &section)
{
    const QString path = manualPath();
    if (path.isEmpty()) {
        // cleanPath() folds the ".." by text alone; a canonical path would be empty where the
        // folder does not exist.
        openWarning(
            from, QStringLiteral("使用说明"),
            QStringLiteral("找不到使用说明：在 %1 和系统的数据文件夹中都没有 %2。")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(
                         QCoreApplication::applicationDirPath() + QStringLiteral("/../share"))),
                     ManualFile),
            QStringLiteral("manualMissing"));
        return;
    }
    showOwnWindow<ManualWindow>(topmost(from))->openAt(path, section);
}

#include "Manual.moc"
