// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/Table.h"
#include "core/table/TableWriter.h"
#include "ui/shared/FileErrors.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSaveFile>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Writes every row of a table to a CSV file: UTF-8 with a byte-order mark, the table's
// header, then its records (RFC 4180, CRLF), as the one table writer makes them.
//
// A thread formats the records (plain core code) into a few buffers of chunkRows() rows while
// the event loop writes the finished ones through QSaveFile, so formatting and writing overlap
// and the windows stay responsive. A cancelled or failed export discards what it wrote and
// leaves whatever file was at the path before. The export owns its table, a copy of what the
// window shows: the window may change while it writes.
class CsvExport : public QObject
{
    Q_OBJECT

public:
    enum class Result { Written, Cancelled, Failed };
    Q_ENUM(Result)

    CsvExport(std::unique_ptr<table::Table> rows, const QString &path, QObject *parent = nullptr);
    ~CsvExport() override;

    // Opens the file and starts writing; finished() follows once, also when it cannot be
    // opened.
    void start();
    void cancel();
    bool isRunning() const { return m_state == State::Writing; }

    const QString &path() const { return m_path; }
    quint64 rowCount() const { return m_rowCount; }
    quint64 rowsWritten() const { return m_next; }
    qint64 bytesWritten() const { return m_bytesWritten; }
    // Why it failed, in Chinese, with the system's own words last.
    const QString &errorText() const { return m_error; }

    // Rows per buffer (a subnet list's take about 2 MB of text), fewer when a table's records
    // are long: a buffer is cut once it holds ChunkBytes. And how many buffers the formatter may
    // fill ahead.
    static constexpr quint32 ChunkRows = 32768;
    static constexpr std::size_t ChunkBytes = std::size_t{4} << 20;
    static constexpr int Buffers = 3;
    // Smaller chunks make a small table take the long path (many chunks, progress between
    // them); set before start().
    void setChunkRows(quint32 rows);
    quint32 chunkRows() const { return m_chunkRows; }

signals:
    // After the first chunk, then at most every 50 ms, and once at the end.
    void progress(quint64 rowsWritten);
    void finished(CsvExport::Result result);

private:
    struct Chunk {
        table::TextChunk text;
        quint64 endRow = 0;
    };

    // Writing until the last chunk is written; Committing from then on, so that anything
    // the event loop delivers while the file is committed or the last progress is shown (a
    // queued writeReady, the dialog's cancel) finds nothing left to do; Done after finished().
    enum class State { Idle, Writing, Committing, Done };

    void format(); // the formatting thread
    void writeReady();
    void commit();
    bool write(const char *data, qint64 size);
    void stopFormatting();
    void discard();
    void fail(const QString &what, const QString &system);
    void finish(Result result);

    // Used by the formatting thread alone once it runs.
    const std::unique_ptr<table::Table> m_table;
    table::TableWriter m_writer;
    const quint64 m_rowCount;
    QString m_path;
    QSaveFile m_file;
    // What was at the path before, to tell the user the truth after a failure.
    FileState m_before;
    quint32 m_chunkRows;
    quint64 m_next = 0; // rows written
    qint64 m_bytesWritten = 0;
    State m_state = State::Idle;
    bool m_writing = false;
    QElapsedTimer m_sinceProgress; // progress() after the first chunk, then every 50 ms
    QString m_error;

    // Shared with the formatting thread, under m_lock.
    std::mutex m_lock;
    std::condition_variable m_bufferFree;
    std::vector<table::TextChunk> m_free;
    std::deque<Chunk> m_ready;
    bool m_stop = false;
    std::thread m_formatter;
};
