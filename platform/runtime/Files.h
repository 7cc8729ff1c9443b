#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {

// File-system facts the system asks the platform for, so that tests can
// set them: the user's documents folder, the free space of a folder and
// the local date and time.
//
// Threading: event thread only; the overrides are meant for tests, set
// before the code under test runs.
namespace files {

// The user's documents folder (the platform's documents location; under
// QStandardPaths test mode, the test location).
QString documentsFolder();

// Bytes available to the user in the file system holding folder, or -1
// when that cannot be told.
qint64 freeSpace(const QString& folder);

QDateTime localDateTime();

void setDocumentsFolderOverride(std::optional<QString> folder);
void setFreeSpaceOverride(std::optional<qint64> bytes);
void setLocalDateTimeOverride(std::optional<QDateTime> now);

} // namespace files
} // namespace platform
