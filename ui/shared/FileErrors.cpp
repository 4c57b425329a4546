// SPDX-License-Identifier: MIT
#include "ui/shared/FileErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

// Turns a failed save into one message for the user. writeWholeFile() opens, writes and commits;
// whichever step fails keeps its errno and takes the plain words from writeFailureReason() and the
// technical ones from systemErrorText(). A failed open goes through openFailureReason() first,
// which looks at the path itself. An errno of 0, or one not listed, falls back to the words the
// caller supplies.
QString writeFailureReason(int error, const QString &otherwise)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘已满。");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有在这个位置写入的权限。");
    case EROFS:
        return QStringLiteral("这个位置是只读的。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case EFBIG:
        return QStringLiteral("文件超出了这个磁盘所允许的大小。");
    default:
        return otherwise;
    }
}

QString openFailureReason(const QString &path, int error)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    // Asked before isDir(), which is false for a missing folder too and would give the wrong
    // reason.
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在。")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹。").arg(QDir::toNativeSeparators(folder.filePath()));
    if (target.isDir())
        return QStringLiteral("这个名字是一个文件夹。");
    return writeFailureReason(error, QStringLiteral("这个位置不能写入。"));
}

QString systemErrorText(const QString &qt, int error)
{
    if (error != 0 && (qt.isEmpty() || qt == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(error));
    return qt;
}

QString writeFailureMessage(const QString &action, const QString &path, const QString &reason,
                            const QString &system)
{
    // One arg() call with all four texts fills them in a single pass, so a "%1" inside a path
    // stays as it is.
    return QStringLiteral("无法%1到“%2”：%3\n原有的文件（如果有）没有改动。\n\n系统信息：%4")
        .arg(action, QDir::toNativeSeparators(path), reason, system);
}

std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes,
                                      const QString &action)
{
    QSaveFile file(path);
    // A successful call need not clear errno, so a value left by earlier work could otherwise be
    // reported as this step's reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // Copied at once: the file checks made for the message may change errno.
        const int error = errno;
        return writeFailureMessage(action, path, openFailureReason(path, error),
                                   systemErrorText(file.errorString(), error));
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        const QString message = writeFailureMessage(
            action, path, writeFailureReason(error, QStringLiteral("写入失败。")),
            systemErrorText(file.errorString(), error));
        // The message is built before this, because cancelWriting() replaces the file's error
        // text. The commit() after it then discards the temporary file and leaves the old one in
        // place.
        file.cancelWriting();
        file.commit();
        return message;
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        return writeFailureMessage(action, path,
                                   writeFailureReason(error, QStringLiteral("无法完成写入。")),
                                   systemErrorText(file.errorString(), error));
    }
    return std::nullopt;
}
