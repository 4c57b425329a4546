// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QMenuBar;
class QSplitter;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class CsvExport;
class LargeTableView;
class PlanInputModel;
class TableModel;
class TForm1;
namespace table {
class Table;
}

// "子网规划": a block divided by host counts. The user lists rows (a name and a number of
// hosts, or a network already in use) and the options; every edit recomputes the plan at once
// and the result table shows where each row goes, what is left free, and what does not fit.
// In check mode ("检查我的答案") the user's own subnets are checked instead. The plan is a
// document: kept in a file (新建/打开/保存/另存为), named in the title with the modified mark,
// copied, exported and printed, all from the menu bar. One per main window, non-modal; Esc
// and Ctrl+W close it (in a cell editor, Esc cancels the edit first). Wide and short, it puts
// its rows beside its results; otherwise above them.
class PlanWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlanWindow(TForm1 &form);
    ~PlanWindow() override;
    // Its size before placement: every result column whole, a long reason in 说明 too.
    static QSize defaultSize() { return {1260, 680}; }

    // Opens the planner of `form` (made on first use), raised and active.
    static PlanWindow *showFor(TForm1 &form);
    // The first argument that is a file opens in the planner; options are Qt's or no plan's.
    static void openArguments(TForm1 &form, const QStringList &arguments);

    PlanInputModel *input() const { return m_input; }
    // The results as shown: a plan's result with its 说明 column, or the check of the plan.
    TableModel *results() const { return m_resultModel; }
    LargeTableView *rowsView() const { return m_rowsView; }
    LargeTableView *resultsView() const { return m_resultsView; }
    QString summaryText() const;
    const QString &filePath() const { return m_path; }
    bool isModified() const;

    // Rows from spreadsheet text, after the current row (or at the end), as one undo step.
    void pasteRows(const QString &text);
    // The selected result rows (all when none is selected) with the header line, tab-separated.
    QString selectionText() const;
    // The selected rows of the plan (the current one when none is) as the results copy them:
    // the header line, then name and hosts (and the answer in check mode), tab-separated.
    QString rowsText() const;

    // Reads a plan file; a file that is not a good plan changes nothing and says why.
    bool openFile(const QString &path);
    bool saveTo(const QString &path);
    // Writes the result table as a CSV file; the message follows when it is written or failed.
    void exportTo(const QString &path);
    // 打印…: the plan as the page shows it, through the print dialog.
    void printAsked();
    // 导出 PDF…: asks for a path, then writes the plan's pages as a PDF file.
    void exportPdfAsked();
    // Writes the plan's pages to `path`; false, with the reason shown, when it cannot.
    bool exportPdfTo(const QString &path);
    // The last message shown (an error or a finished export), for the status line and tests.
    const QString &lastMessage() const { return m_lastMessage; }

    // File choosers and the question on closing a changed plan, replaceable by tests.
    enum class FileUse { Open, Save, Export, Pdf };
    using PathChooser =
        std::function<QString(QWidget *parent, FileUse use, const QString &proposed)>;
    using CloseQuestion = std::function<QMessageBox::StandardButton(QWidget *parent)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    void setCloseQuestion(CloseQuestion question) { m_askClose = std::move(question); }
    // The print dialog, replaceable by tests: true when the user prints.
    using PrintDialog = std::function<bool(QWidget *parent, QPrinter &printer)>;
    void setPrintDialog(PrintDialog dialog) { m_askPrint = std::move(dialog); }

    // Asks about a changed plan before it goes: false when the user keeps it (cancelled, or a
    // save that failed). Closing the planner throws a discarded change away; closing the
    // program or opening another plan needs only the answer.
    enum class AfterDiscard { Revert, Keep };
    bool confirmClose(AfterDiscard afterDiscard);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildActions();
    void showDocumentState();
    // Rows beside the results when the window is wide enough for both, above them otherwise.
    void arrangePanes();
    void showSettings();
    void showFamilyOptions();
    void settingsEdited();
    void recompute();
    void modeChanged();
    void fitResultColumns();
    void revert();
    void applyResultRow(const QModelIndex &index);
    // The results as copies and exports write them: a plan's result without 说明, its reasons
    // in 子网; the check as shown.
    std::unique_ptr<table::Table> writtenResults() const;

    void addRow();
    void removeRows();
    void moveRows(int delta);
    void pasteFromClipboard();
    void copySelection();
    void newAsked();
    void openAsked();
    bool saveAsked();
    bool saveAsAsked();
    void exportAsked();
    QString choosePath(FileUse use, const QString &proposed);
    static QString askPath(QWidget *parent, FileUse use, const QString &proposed);
    static QMessageBox::StandardButton askClose(QWidget *parent);
    static bool askPrint(QWidget *parent, QPrinter &printer);
    // The main window's network as the default parent: 192.168.1.130/24 gives 192.168.1.0/24.
    static std::string formNetwork(const TForm1 &form);
    void showMessage(const QString &text, bool error);
    QString proposedName(const QString &suffix) const;

    TForm1 &m_form;
    PlanInputModel *m_input;
    TableModel *m_resultModel;
    // In reading order: screen readers meet the children in the order they were made.
    QLineEdit *m_parent;
    QCheckBox *m_gateway;
    QCheckBox *m_p2p31;
    QSpinBox *m_growth;
    QCheckBox *m_nibble;
    LargeTableView *m_rowsView;
    QPushButton *m_add, *m_remove, *m_up, *m_down;
    QCheckBox *m_checkMode;
    QCheckBox *m_showReference;
    QCheckBox *m_byAddress;
    QLabel *m_optionsInForce;
    LargeTableView *m_resultsView;
    QLabel *m_summary;
    QLabel *m_status;
    QPushButton *m_open, *m_save, *m_export;
    QMenuBar *m_menuBar;
    QSplitter *m_panes;
    int m_resultsWidth = 0; // of the result columns as fitted to their texts

    QPointer<CsvExport> m_csvExport; // while one runs

    PathChooser m_choosePath;
    CloseQuestion m_askClose;
    PrintDialog m_askPrint = askPrint;
    QString m_path;
    QString m_lastFolder;
    QString m_lastMessage;
    bool m_showingSettings = false;
    bool m_holdRecompute = false;
};
