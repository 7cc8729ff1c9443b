#include "app/NoteTable.h"
#include "app/Quavorel.h"

#include <QStringView>

#include <array>

namespace {

// The tuner's transposition rows, as its instrument list shows them.
constexpr std::array<QStringView, 7> kInstrumentRows = {u"C", u"D", u"Eb", u"F", u"G", u"A", u"Bb"};

// The value the tuner's instrument list shows for a stored row; a row the
// list does not have transposes nothing.
QStringView instrumentShown(int row)
{
    if (row < 0 || row >= static_cast<int>(kInstrumentRows.size()))
        return {};
    return kInstrumentRows[static_cast<std::size_t>(row)];
}

} // namespace

void Quavorel::createNotes(double RefFreq)
{
    buildNoteTable(notes, RefFreq, international, modeDiese);
}

void Quavorel::reCreateNotes()
{
    createNotes(transposedReference(referenceNote, instrumentShown(instrumentS)));
}
