/*
 * Loads the embedded font at first need and builds QFont objects from text formats. The family
 * name found at loading is kept for the whole program and stays empty when loading fails, in which
 * case fontOf() asks for the format's own name.
 */
#include "platform/stage/TextFormat.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcFont, "quavorel.stage.font", QtWarningMsg)

namespace platform {
namespace {

QString& registeredFamily()
{
    static QString family;
    return family;
}

} // namespace

void registerEmbeddedFont()
{
    static bool done = false;
    if (done)
        return;
    // Set before loading, so a failure is neither retried nor logged twice.
    done = true;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/embedded.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcFont) << "embedded font not loaded; texts use the default font";
        return;
    }
    registeredFamily() = families.first();
    // Lets a QFont made elsewhere with the name kEmbeddedFont resolve to the loaded family too.
    QFont::insertSubstitution(kEmbeddedFont, registeredFamily());
}

QString embeddedFontFamily()
{
    registerEmbeddedFont();
    return registeredFamily();
}

QFont fontOf(const TextFormat& format)
{
    QFont font;
    if (format.font == kEmbeddedFont && !embeddedFontFamily().isEmpty())
        font.setFamily(embeddedFontFamily());
    else
        font.setFamily(format.font);
    // QFont needs a pixel size above zero, so 0 or a negative size becomes 1.
    font.setPixelSize(format.size > 0 ? format.size : 1);
    font.setBold(format.bold);
    return font;
}

} // namespace platform
