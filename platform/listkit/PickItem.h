#pragma once

#include <QList>
#include <QString>

namespace platform {

// One row of a pick list.
struct PickItem
{
    // The shown text in size markup: <font size="16">…</font> in the pick
    // lists, <font size="20">…</font> in the module list.
    QString label;
    // The value given back: beats per bar, a voice-bank category key, a
    // voice name or a module key.
    QString label2;
    // Bar rows only: the bar as the bar button and the list title show it.
    QString texte;
};

// Rows are implicitly shared: a list given an array shares it with the
// caller, so either copy stays readable whatever becomes of the other.
using PickRows = QList<PickItem>;

} // namespace platform
