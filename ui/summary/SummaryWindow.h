// SPDX-License-Identifier: MIT
#pragma once

#include "ui/summary/EntriesEdit.h"
#include "ui/summary/SummaryWorker.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class BinaryView;
class DocumentReader;
class IndexedText;
class LargeTextView;
class LineIndexer;
class QComboBox;
class QGroupBox;
class QMenuBar;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class ResultPane;
class TForm1;
class WildcardPanel;

// "路由汇总": networks typed, pasted or read from a file, and side by side what they summarize
// to: the exact merge (精确汇总), one covering block (汇总为一条) and at most K blocks (最多 K 条),
// each summary with the blocks it absorbs; the inputs in binary with the common prefix
// marked; the exact merge as ACL lines; a wildcard check. Results follow every edit; the work
// runs on a worker thread with progress and cancel. Double click or Enter on a block sets the
// main window to it, or opens an IPv6 one in the IPv6 window. One per main window, non-modal,
// closed by Esc or Ctrl+W; closing hides it with its input, so that it opens again as it was.
class SummaryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SummaryWindow(TForm1 &form);

    // Opens the window of `form` (made on first use), raised and active.
    static SummaryWindow *showFor(TForm1 &form);

    QPlainTextEdit *input() const { return m_input; }
    // Where a large input is shown instead of the editor (LargeTextView::isLarge).
    LargeTextView *largeInput() const { return m_large; }
    bool isInputLarge() const;
    // True from an edit until its results are shown (or the work is cancelled).
    bool isComputing() const;
    QString statusText() const;

    // "打开…": asks for a file (the chooser returns the chosen path, empty for none), then
    // reads it into the input.
    void chooseFile();
    // Replaces the input with the text of the file; false, with the reason shown, when the
    // file cannot be read. A file of a megabyte or more is read on another thread: a failure
    // to read it is shown later, leaving the input as it was.
    bool openFile(const QString &path);
    using PathChooser = std::function<QString(QWidget *parent)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // How long the results wait after an edit before they are computed.
    void setDelay(int milliseconds);

    void cancel();

signals:
    // The results of the current input are on screen.
    void resultsShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Tall: the binary view and the wildcard check below the results. Low: in tabs beside
    // them, so that a window below the main one still shows many result lines. Compact: low,
    // with fewer lines kept for each list, for a window squeezed in below the main window and
    // the other tool windows' title bars.
    enum class Arrangement { Tall, Low, Compact };
    // The least lines a summary shows, and the other lists; fewer when compact.
    static constexpr int LeastResultRows = 8;
    static constexpr int LeastOtherRows = 4;
    static constexpr int LeastCompactResultRows = 4;
    static constexpr int LeastCompactOtherRows = 2;
    static constexpr int InputWidth = 230;
    // Lower windows are arranged low: the tall arrangement needs about 580 pixels with long
    // notes and many wildcard ranges.
    static constexpr int TallHeight = 620;

    QMenuBar *makeMenuBar();
    void arrange(Arrangement arrangement);
    void setLeastRooms(Arrangement arrangement);
    void inputEdited();
    void start();
    void textRead(const QString &text);
    // Puts `text` in the input: the editor, or the large view when it is large.
    void setInput(const QString &text);
    // Indexes a large text on another thread, then shows it (showLarge).
    template <typename Text> void indexLarge(Text text);
    void showLarge(std::shared_ptr<IndexedText> text);
    void showReadError(const QString &path, const QString &why);
    void showEditor(const QString &text);
    void submit();
    void showProgress(quint64 request, int perMille);
    void showResults(quint64 request, std::shared_ptr<const SummaryResults> results);
    void showAcl();
    void showBinary();
    void clearResults();
    void applyBlock(const IpPrefix &block);
    void goToWrongEntry(int row);

    // Which blocks of the results a pane lists: the IPv4 ones, then the IPv6 ones.
    using BlocksOf = summary::PrefixView (*)(const SummaryResults &);

    TForm1 &m_form;
    SummaryWorker *m_worker;
    QTimer *m_delay;
    // In reading order: screen readers meet the children in the order they were made.
    EntriesEdit *m_input;
    DocumentReader *m_reader;
    LargeTextView *m_large;
    LineIndexer *m_indexer;
    QStackedWidget *m_inputStack;
    QPushButton *m_open;
    ResultPane *m_errors;
    ResultPane *m_exact;
    ResultPane *m_acl;
    QComboBox *m_aclForm;
    ResultPane *m_single;
    ResultPane *m_singleAbsorbed;
    QSpinBox *m_maxRoutes;
    ResultPane *m_best;
    ResultPane *m_bestAbsorbed;
    BinaryView *m_binary;
    WildcardPanel *m_wildcard;
    QGroupBox *m_binaryBox;
    QSplitter *m_panes;
    QSplitter *m_below;
    QTabWidget *m_beside;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QPushButton *m_restart;

    std::vector<std::pair<ResultPane *, BlocksOf>> m_blockPanes;
    PathChooser m_choosePath;
    std::shared_ptr<const SummaryResults> m_results;
    // The input's text as last read, and which version of it.
    QString m_text;
    std::uint64_t m_readVersion = 0;
    std::uint64_t m_textVersion = 1;
    quint64 m_request = 0;
    Arrangement m_arrangement = Arrangement::Tall;
    int m_lowHeight = 0; // the least height of the low arrangement
};
