// SPDX-License-Identifier: MIT
#include "ui/shared/CsvExport.h"

#include "ui/shared/FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

CsvExport::CsvExport(std::unique_ptr<table::Table> rows, const QString &path, QObject *parent)
    : QObject(parent), m_table(std::move(rows)), m_writer(*m_table, table::Style::Csv),
      // 2^64 rows are one more than a 64-bit count holds, and more than any disk takes: the
      // count stops one short of them.
      m_rowCount(m_table->isEmpty() ? 0 : std::max(m_table->lastRow() + 1, m_table->lastRow())),
      m_path(path), m_file(path)
{
    setChunkRows(ChunkRows);
}

void CsvExport::setChunkRows(quint32 rows)
{
    const std::size_t rowBytes = std::max<std::size_t>(m_writer.maxRowBytes(), 1);
    const std::size_t fitting = std::max<std::size_t>(ChunkBytes / rowBytes, 1);
    m_chunkRows = static_cast<quint32>(std::clamp<std::size_t>(rows, 1, fitting));
}

CsvExport::~CsvExport()
{
    stopFormatting();
}

void CsvExport::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Writing;
    m_before = fileState(m_path);
    m_sinceProgress.invalidate();
    m_next = 0;
    m_bytesWritten = 0;
    // Unbuffered: the chunks are large already, and QSaveFile's own buffer would copy them.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        fail(openFailureReason(m_path, error), systemErrorText(m_file.errorString(), error));
        return;
    }
    table::TextChunk header;
    header.append(table::Utf8Bom);
    m_writer.appendHeader(header);
    if (!write(header.data(), static_cast<qint64>(header.size())))
        return;
    if (m_rowCount == 0) {
        writeReady(); // nothing to format: commit the header alone
        return;
    }
    for (int i = 0; i < Buffers; ++i) {
        m_free.emplace_back();
        m_free.back().reserve(std::size_t{m_chunkRows} * m_writer.maxRowBytes());
    }
    m_formatter = std::thread(&CsvExport::format, this);
}

void CsvExport::format()
{
    for (quint64 row = 0; row < m_rowCount;) {
        Chunk chunk;
        {
            std::unique_lock lock(m_lock);
            m_bufferFree.wait(lock, [this] { return m_stop || !m_free.empty(); });
            if (m_stop)
                return;
            chunk.text = std::move(m_free.back());
            m_free.pop_back();
        }
        chunk.text.clear();
        // A chunk ends after chunkRows() rows, or once it holds ChunkBytes for a table whose
        // rows can be of any length.
        const quint64 end = m_rowCount - row > m_chunkRows ? row + m_chunkRows : m_rowCount;
        const quint64 batch = m_writer.rowsPerBatch();
        while (row < end && chunk.text.size() < ChunkBytes) {
            const quint64 last = std::min(end, row + batch) - 1;
            m_writer.appendRows(chunk.text, row, last);
            row = last + 1;
        }
        chunk.endRow = row;
        {
            std::lock_guard lock(m_lock);
            m_ready.push_back(std::move(chunk));
        }
        QMetaObject::invokeMethod(this, &CsvExport::writeReady, Qt::QueuedConnection);
    }
}

void CsvExport::writeReady()
{
    // Progress may run the event loop (a modal progress dialog does) and so come back here,
    // also after the last chunk: the formatter posts one call per chunk, and one call may
    // have written several.
    if (m_state != State::Writing || m_writing)
        return;
    m_writing = true;
    for (;;) {
        Chunk chunk;
        {
            std::lock_guard lock(m_lock);
            if (m_ready.empty())
                break;
            chunk = std::move(m_ready.front());
            m_ready.pop_front();
        }
        if (!write(chunk.text.data(), static_cast<qint64>(chunk.text.size()))) {
            m_writing = false;
            return;
        }
        m_next = chunk.endRow;
        {
            std::lock_guard lock(m_lock);
            m_free.push_back(std::move(chunk.text));
        }
        m_bufferFree.notify_one();
        if (m_next == m_rowCount)
            break;
        if (m_sinceProgress.isValid() && m_sinceProgress.elapsed() < 50)
            continue;
        m_sinceProgress.start();
        emit progress(m_next);
        if (m_state != State::Writing) { // cancelled from the progress dialog
            m_writing = false;
            return;
        }
    }
    m_writing = false;
    if (m_next < m_rowCount)
        return; // the formatter posts writeReady again with its next chunk
    commit();
}

void CsvExport::commit()
{
    m_state = State::Committing;
    stopFormatting();
    errno = 0;
    if (!m_file.commit()) { // it removes its temporary file itself
        const int error = errno;
        fail(writeFailureReason(error, QStringLiteral("无法完成写入。")),
             systemErrorText(m_file.errorString(), error));
        return;
    }
    emit progress(m_next);
    finish(Result::Written);
}

bool CsvExport::write(const char *data, qint64 size)
{
    errno = 0;
    if (m_file.write(data, size) != size) {
        const int error = errno;
        const QString system = systemErrorText(m_file.errorString(), error);
        stopFormatting();
        discard();
        fail(writeFailureReason(error, QStringLiteral("写入失败。")), system);
        return false;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Start writing this chunk to the disk now, while the next one is formatted: QSaveFile's
    // commit waits until every byte is on the disk (fdatasync) before it replaces the file,
    // and then has little left to wait for. It also keeps a long export from filling memory
    // with pages still to be written.
    if (const int fd = m_file.handle(); fd >= 0)
        sync_file_range(fd, m_bytesWritten, size, SYNC_FILE_RANGE_WRITE);
#endif
    m_bytesWritten += size;
    return true;
}

void CsvExport::cancel()
{
    // Once the file is committed it is written, whatever is clicked while that is shown.
    if (m_state != State::Writing)
        return;
    stopFormatting();
    discard();
    finish(Result::Cancelled);
}

void CsvExport::stopFormatting()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_bufferFree.notify_all();
    if (m_formatter.joinable())
        m_formatter.join();
    m_ready.clear();
    m_free.clear();
}

void CsvExport::discard()
{
    // With writing cancelled, commit() only removes the temporary file.
    m_file.cancelWriting();
    m_file.commit();
}

void CsvExport::fail(const QString &what, const QString &system)
{
    m_error = writeFailureMessage(QStringLiteral("导出"), m_path, what,
                                  whatIsLeft(m_before, m_path), system);
    finish(Result::Failed);
}

void CsvExport::finish(Result result)
{
    if (m_state == State::Done)
        return;
    m_state = State::Done;
    emit finished(result);
}
