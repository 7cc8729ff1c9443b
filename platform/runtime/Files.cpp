/*
 * Answers each question from its override when one is set, otherwise from Qt. Each override lives
 * in a static behind an accessor that returns a reference, so setter and query share one value. It
 * holds until it is set again, and std::nullopt brings the real answer back.
 */
#include "platform/runtime/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace platform::files {
namespace {

std::optional<QString>& documentsOverride()
{
    static std::optional<QString> folder;
    return folder;
}

std::optional<qint64>& freeSpaceOverride()
{
    static std::optional<qint64> bytes;
    return bytes;
}

std::optional<QDateTime>& nowOverride()
{
    static std::optional<QDateTime> now;
    return now;
}

} // namespace

QString documentsFolder()
{
    if (documentsOverride())
        return *documentsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

qint64 freeSpace(const QString& folder)
{
    if (freeSpaceOverride())
        return *freeSpaceOverride();
    // A folder not made yet lies on the file system of its nearest parent.
    QString path = QDir(folder).absolutePath();
    // Climbs one level at a time: if only /a exists, /a/b/c is measured at /a.
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        // A root is its own parent, so a missing root ends the climb instead of looping forever.
        if (parent == path)
            break;
        path = parent;
    }
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

QDateTime localDateTime()
{
    if (nowOverride())
        return *nowOverride();
    return QDateTime::currentDateTime();
}

void setDocumentsFolderOverride(std::optional<QString> folder)
{
    documentsOverride() = std::move(folder);
}

void setFreeSpaceOverride(std::optional<qint64> bytes)
{
    freeSpaceOverride() = bytes;
}

void setLocalDateTimeOverride(std::optional<QDateTime> now)
{
    nowOverride() = std::move(now);
}

} // namespace platform::files
