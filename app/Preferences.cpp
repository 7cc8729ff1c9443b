#include "app/PreferencesFile.h"
#include "app/Quavorel.h"
#include "platform/runtime/Files.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"

#include <QMetaObject>
#include <QTimer>

using platform::attach;

void Quavorel::read_config()
{
    note(QStringLiteral("read_config"));
    const std::optional<PrefDocument> user = read_config_local(QStringLiteral("user"));
    const std::optional<PrefDocument> shipped = read_config_local(QStringLiteral("default"));
    treat_config(user ? user : shipped, shipped);
}

std::optional<PrefDocument> Quavorel::read_config_local(const QString& copy)
{
    if (copy == QLatin1String("user")) {
        const QString documents = platform::files::documentsFolder();
        if (documents.isEmpty())
            return std::nullopt;
        return readPreferencesFile(userPreferencesPath(documents));
    }
    std::optional<PrefDocument> shipped = readPreferencesFile(kShippedPreferencesPath.toString());
    if (!shipped) {
        // Never expected with the copy compiled in. The built-in values equal
        // it, so the user's settings are still honoured rather than reset.
        qCWarning(lcPreferences) << "shipped preferences unreadable; using the built-in values";
        shipped = builtInPreferences();
    }
    return shipped;
}

void Quavorel::treat_config(const std::optional<PrefDocument>& user, const std::optional<PrefDocument>& shipped)
{
    if (user && shipped) {
        if (treatPreferences(*user, *shipped, bindPreferences(*this)))
            currentModule = QStringLiteral("helpLicense");
        languageCIndex = languageCIndexFor(language);
    }
    attach(&stage(), &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
    if (stage().isVisible())
        QTimer::singleShot(0, this, &Quavorel::added);
    else
        connect(&stage(), &platform::Stage::displayed, this, &Quavorel::added, Qt::SingleShotConnection);
}

void Quavorel::write_config()
{
    note(QStringLiteral("write_config"));
    write_config_local(preferencesText(bindPreferences(*this)));
}

// The text is on disk, whole, before this returns; the completion notice
// still comes from the event loop, so no caller ever sees it inside its own
// call.
void Quavorel::write_config_local(const QByteArray& text)
{
    switch (writePreferencesFile(platform::files::documentsFolder(), text)) {
    case PrefWriteOutcome::Written:
    case PrefWriteOutcome::Failed:
        // A failed write keeps the previous copy whole; its notice still
        // comes, so a pending exit is never stuck.
        ++m_pendingWrites;
        QMetaObject::invokeMethod(this, &Quavorel::WrittenComplete, Qt::QueuedConnection);
        break;
    case PrefWriteOutcome::NotStarted:
        // Nothing to wait for from this write: an exit pending ends now, or
        // with the last notice of the writes before it.
        if (quit && m_pendingWrites == 0)
            quitter();
        break;
    }
}

void Quavorel::WrittenComplete()
{
    if (m_pendingWrites > 0)
        --m_pendingWrites;
    if (quit && m_pendingWrites == 0)
        quitter();
}
