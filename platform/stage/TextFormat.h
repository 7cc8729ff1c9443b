#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace platform {

// The family name under which the system asks for the embedded font.
inline const QString kEmbeddedFont = QStringLiteral("arialUnicode");

// A text format: font family, size in stage pixels, colour, weight and
// horizontal alignment.
struct TextFormat
{
    QString font = kEmbeddedFont;
    int size = 18;
    QColor color = Qt::white;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
};

inline TextFormat textFormat(int size, const QColor& color, Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    TextFormat format;
    format.size = size;
    format.color = color;
    format.align = align;
    format.bold = bold;
    return format;
}

// Registers the compiled-in font once and makes kEmbeddedFont name it.
// Event thread; safe to call again.
void registerEmbeddedFont();

// The real family of the embedded font (empty when it could not load).
QString embeddedFontFamily();

QFont fontOf(const TextFormat& format);

} // namespace platform
