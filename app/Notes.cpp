#include "app/NoteTable.h"
#include "app/Quavorel.h"

void Quavorel::createNotes(double RefFreq)
{
    buildNoteTable(notes, RefFreq, international, modeDiese);
}

// The tuner's transposition joins here with the tuner's settings.
void Quavorel::reCreateNotes()
{
    createNotes(referenceNote);
}
