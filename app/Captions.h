#pragma once

#include <QString>
#include <QStringView>

namespace platform {
class TextField;
}

// The UI speaks English, French and German; any other language reads
// English.

// Which of the three the UI language picks.
template <class T>
T pickLanguage(QStringView language, T en, T fr, T de)
{
    if (language == u"fr")
        return fr;
    if (language == u"de")
        return de;
    return en;
}

inline QString inLanguage(QStringView language, const char16_t* en, const char16_t* fr, const char16_t* de)
{
    return QString::fromUtf16(pickLanguage(language, en, fr, de));
}

// One caption of a view: the text field it goes in and its three texts.
template <class View>
struct Caption
{
    platform::TextField* View::*field;
    const char16_t* en;
    const char16_t* fr;
    const char16_t* de;
};

// Writes every caption of `table` into `view` in the UI language.
template <class View, class Table>
void applyCaptions(View& view, const Table& table, QStringView language)
{
    for (const Caption<View>& caption : table)
        (view.*caption.field)->setText(inLanguage(language, caption.en, caption.fr, caption.de));
}
