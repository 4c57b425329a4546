// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

class QByteArray;

// Why a file could not be written, in the user's words, for every window that saves one.

// From the system's error number, or `otherwise` for one without words of its own.
QString writeFailureReason(int error, const QString &otherwise);
// Why `path` could not be opened for writing: a missing folder, a folder in its place, or
// the error number's reason.
QString openFailureReason(const QString &path, int error);
// The system's own words: Qt's, or the error number's when Qt has none.
QString systemErrorText(const QString &qt, int error);

// What is at a path, so that after a failed write the user can be told whether the file
// there is still the one they had.
struct FileState {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    bool operator==(const FileState &) const = default;
};
FileState fileState(const QString &path);
// What a failed write left at `path`, against what was there `before` it began.
QString whatIsLeft(const FileState &before, const QString &path);

// What the user is told when `action` ("导出", "保存") to `path` failed: the reason, what is
// left at the path, and the system's words.
QString writeFailureMessage(const QString &action, const QString &path, const QString &reason,
                            const QString &left, const QString &system);

// Writes the whole file through QSaveFile: the new file or, on any failure, the old one and
// the message saying why.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes,
                                      const QString &action);
