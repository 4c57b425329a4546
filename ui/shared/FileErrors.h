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

// What the user is told when `action` ("导出", "保存") to `path` failed: the reason, that the
// older file is untouched, and the system's words.
QString writeFailureMessage(const QString &action, const QString &path, const QString &reason,
                            const QString &system);

// Writes the whole file through QSaveFile: the new file or, on any failure, the old one and
// the message saying why.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes,
                                      const QString &action);
