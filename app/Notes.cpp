/*
 * Rebuilds the controller's note table, using its current naming, sign form and transposed
 * reference.
 */
#include "app/NoteTable.h"
#include "app/Quavorel.h"

void Quavorel::createNotes(double RefFreq)
{
    buildNoteTable(notes, RefFreq, international, modeDiese);
}

void Quavorel::reCreateNotes()
{
    createNotes(transposedReference(referenceNote, instrumentAt(instrumentS)));
}
