#include "app/PreferencesFile.h"
#include "app/Quavorel.h"
#include "platform/runtime/Files.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"

#include <QMetaObject>
#include <QTimer>

using platform::attach;

namespace {

PrefSources preferenceSources()
{
    return {.documentsFolder = platform::files::documentsFolder(), .shippedPath = shippedPreferencesPath()};
}

} // namespace

// The reading is readPreferences's, step by step: the copies and the rule
// are the pure ones, only the screen work is the controller's.
void Quavorel::read_config()
{
    note(QStringLiteral("read_config"));
    treat_config(read_config_local(QStringLiteral("user")), read_config_local(QStringLiteral("default")));
}

std::optional<PrefDocument> Quavorel::read_config_local(const QString& copy)
{
    return readPreferencesCopy(copy == QLatin1String("user") ? PrefCopy::User : PrefCopy::Shipped,
                               preferenceSources());
}

void Quavorel::treat_config(const std::optional<PrefDocument>& user, const std::optional<PrefDocument>& shipped)
{
    if (treatPreferenceCopies(user, shipped, bindPreferences(*this)).termsDue)
        currentModule = QStringLiteral("helpLicense");
    languageCIndex = languageCIndexFor(language);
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
