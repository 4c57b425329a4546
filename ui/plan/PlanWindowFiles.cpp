// SPDX-License-Identifier: MIT
// The planner's files: opening, saving and exporting, and what happens to a changed plan
// when it goes.

#include "ui/plan/PlanWindow.h"

#include "core/plan/PlanFile.h"
#include "core/table/StoredTable.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanInputModel.h"
#include "ui/shared/CsvExport.h"
#include "ui/shared/FileErrors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QUndoStack>
#include <QWindow>

namespace {

// While a question about a changed plan is up, the window system may ask again to close the
// planner or the main window (the title bar's ✕, the window manager's delete). Qt would then
// hide the planner under the question, or close a window whose closing is being asked about;
// the question that is up answers those requests instead: it is brought forward.
class CloseRequestsHeld : public QObject
{
public:
    // The filters sit on the native windows, so a close request is caught before the widgets'
    // closeEvent sees it. A window not yet created natively has a null handle and is skipped.
    // Destroying this object removes the filters.
    explicit CloseRequestsHeld(std::initializer_list<QWindow *> windows)
    {
        for (QWindow *window : windows)
            if (window)
                window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // Both halves matter: ignoring the event reports the close as refused, and returning true
        // keeps it from the window itself.
        event->ignore();
        if (QWidget *question = QApplication::activeModalWidget()) {
            question->raise();
            question->activateWindow();
        }
        return true;
    }
};

} // namespace

// An empty string means the user cancelled; callers test for that before they touch a file.
QString PlanWindow::askPath(QWidget *parent, FileUse use, const QString &proposed)
{
    using Use = FileUse; // short, for the choices below
    const bool csv = use == Use::Export;
    const bool pdf = use == Use::Pdf;
    QFileDialog dialog(parent,
                       use == Use::Open   ? QStringLiteral("打开子网规划")
                       : use == Use::Save ? QStringLiteral("保存子网规划")
                       : pdf              ? QStringLiteral("导出 PDF")
                                          : QStringLiteral("导出 CSV"),
                       proposed,
                       csv   ? QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)")
                       : pdf ? QStringLiteral("PDF 文件 (*.pdf)")
                             : QStringLiteral("子网规划 (*.json);;所有文件 (*)"));
    dialog.setAcceptMode(use == Use::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(use == Use::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The suffix is added when the user types a name without one. An open has no name to propose:
    // openAsked passes an empty one, so only the folder remains.
    if (use != Use::Open) {
        dialog.setDefaultSuffix(csv   ? QStringLiteral("csv")
                                : pdf ? QStringLiteral("pdf")
                                      : QStringLiteral("json"));
        dialog.selectFile(proposed);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Enter saves, since Save is the default button, and Esc counts as Cancel, which confirmClose
// treats as keeping the plan.
QMessageBox::StandardButton PlanWindow::askClose(QWidget *parent)
{
    return QMessageBox::question(
        parent, QStringLiteral("子网规划"), QStringLiteral("子网规划已经修改，要保存吗？"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

// The program's own name is skipped, then anything starting with a dash. With the arguments "-x
// a.json b.json" only a.json is opened; with no file among them the planner is not even made.
void PlanWindow::openArguments(TForm1 &form, const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(u'-'))
            continue;
        showFor(form)->openFile(argument);
        return;
    }
}

void PlanWindow::closeEvent(QCloseEvent *event)
{
    if (confirmClose(AfterDiscard::Revert))
        event->accept();
    else
        event->ignore();
}

bool PlanWindow::confirmClose(AfterDiscard afterDiscard)
{
    if (!isModified())
        return true;
    // Held until the function returns, so it also covers the file dialog that saveAsked may open
    // for a plan without a path.
    const CloseRequestsHeld held{windowHandle(), m_form.windowHandle()};
    switch (m_askClose(this)) {
    case QMessageBox::Save:
        // False when the file dialog is cancelled or writing fails, so unsaved work stops the
        // close.
        return saveAsked();
    case QMessageBox::Discard:
        if (afterDiscard == AfterDiscard::Revert)
            revert();
        else
            m_input->undoStack()->setClean(); // asked once is enough
        return true;
    default:
        return false;
    }
}

void PlanWindow::revert()
{
    // Back to the plan as saved or opened, recomputed once at the end rather than at each step.
    QUndoStack *undo = m_input->undoStack();
    m_holdRecompute = true;
    // Saved at step 3 and edited to step 5, this undoes two steps; saved at 5 and undone to 3, it
    // redoes two. The index is -1 once the saved state can't be reached, as when the user undoes
    // past it and then makes a new edit.
    if (undo->cleanIndex() >= 0)
        undo->setIndex(undo->cleanIndex());
    m_holdRecompute = false;
    // Without a reachable saved state the file is read again. With no file, or one that no longer
    // opens, the planner falls back to an empty plan on the main window's network.
    if (undo->cleanIndex() < 0 && (m_path.isEmpty() || !openFile(m_path))) {
        m_path.clear();
        m_input->replace({formNetwork(m_form), {}, {}});
    }
    recompute();
    showDocumentState();
}

void PlanWindow::newAsked()
{
    if (!confirmClose(AfterDiscard::Keep))
        return;
    // With no path, the next saveAsked asks for a name instead of overwriting the previous plan's
    // file.
    m_path.clear();
    m_input->replace({formNetwork(m_form), {}, {}});
    showDocumentState();
}

QString PlanWindow::choosePath(FileUse use, const QString &proposed)
{
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The remembered folder may have been removed or unmounted since it was last used.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = m_choosePath(this, use, QDir(folder).filePath(proposed));
    // A cancelled choice leaves the remembered folder as it was.
    if (!path.isEmpty())
        m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

QString PlanWindow::proposedName(const QString &suffix) const
{
    if (!m_path.isEmpty())
        return QFileInfo(m_path).completeBaseName() + suffix;
    QString parent = m_parent->text().trimmed();
    parent.replace(u'/', u'_');
    parent.replace(u':', u'-'); // an IPv6 parent: no colons in names other systems refuse
    return (parent.isEmpty() ? QStringLiteral("子网规划") : parent) + suffix;
}

void PlanWindow::openAsked()
{
    if (!confirmClose(AfterDiscard::Keep))
        return;
    const QString path = choosePath(FileUse::Open, QString());
    if (!path.isEmpty())
        openFile(path);
}

// The result matters to confirmClose: true only once the plan is on disk.
bool PlanWindow::saveAsked()
{
    return m_path.isEmpty() ? saveAsAsked() : saveTo(m_path);
}

bool PlanWindow::saveAsAsked()
{
    const QString path =
        choosePath(FileUse::Save, m_path.isEmpty() ? proposedName(QStringLiteral(".json"))
                                                   : QFileInfo(m_path).fileName());
    return !path.isEmpty() && saveTo(path);
}

void PlanWindow::exportAsked()
{
    const QString path = choosePath(FileUse::Export, proposedName(QStringLiteral(".csv")));
    if (!path.isEmpty())
        exportTo(path);
}

bool PlanWindow::openFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // One check covers both a failed open and a read that broke off, so a partly read file never
    // reaches the parser.
    if (file.error() != QFileDevice::NoError) {
        showMessage(QStringLiteral("无法打开“%1”：%2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()),
                    true);
        return false;
    }
    std::variant<Plan, PlanFileError> read =
        readPlanFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (const auto *error = std::get_if<PlanFileError>(&read)) {
        showMessage(
            QStringLiteral("无法打开“%1”：%2\n正在编辑的规划没有改动。")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(error->message)),
            true);
        return false;
    }
    // Nothing of the current plan, its path or the remembered folder changes before this point,
    // which is what lets the failure message promise an untouched plan.
    m_input->replace(std::get<Plan>(std::move(read)));
    m_path = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    showDocumentState();
    showMessage(QStringLiteral("已打开 %1").arg(QDir::toNativeSeparators(path)), false);
    return true;
}

bool PlanWindow::saveTo(const QString &path)
{
    std::variant<std::string, PlanFileError> written = writePlanFile(m_input->plan());
    if (const auto *error = std::get_if<PlanFileError>(&written)) {
        showMessage(QStringLiteral("无法保存：%1").arg(QString::fromStdString(error->message)),
                    true);
        return false;
    }
    const std::string &bytes = std::get<std::string>(written);
    if (const std::optional<QString> failure =
            writeWholeFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                           QStringLiteral("保存"))) {
        showMessage(*failure, true);
        return false;
    }
    // Path and clean mark move only after a successful write. A failed save under a new name thus
    // keeps the old path and the modified state, and revert returns to the state marked here.
    m_path = path;
    m_input->undoStack()->setClean();
    showDocumentState();
    showMessage(QStringLiteral("已保存到 %1").arg(QDir::toNativeSeparators(path)), false);
    return true;
}

void PlanWindow::exportTo(const QString &path)
{
    // One export at a time: a request during a running one is dropped. The pointer clears itself
    // when the export object is deleted, which allows the next.
    if (m_csvExport)
        return;
    // The export gets a copy: the plan may change while it writes.
    m_csvExport = new CsvExport(table::StoredTable::copyOf(*writtenResults()), path, this);
    // Connected before start(), which can finish before it returns, for instance when the file
    // can't be opened or the table has no rows.
    connect(m_csvExport, &CsvExport::finished, this, [this](CsvExport::Result result) {
        if (result == CsvExport::Result::Written)
            showMessage(QStringLiteral("已导出 %1 行到 %2")
                            .arg(m_csvExport->rowCount())
                            .arg(QDir::toNativeSeparators(m_csvExport->path())),
                        false);
        else
            showMessage(m_csvExport->errorText(), true);
        // Deleted later because this runs inside the export's own signal, whose code still uses
        // the object after the handler returns.
        m_csvExport->deleteLater();
    });
    // Rows are formatted on a second thread and written by calls queued to this one, so the window
    // stays usable meanwhile.
    m_csvExport->start();
}
