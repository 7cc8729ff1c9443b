#include "app/Quavorel.h"
#include "platform/sound/SynthEngine.h"

// What the composer's keys sound and light.

void Quavorel::keyOn(int note)
{
    // Looked up at every press: a choice in the pick lists takes effect at
    // the next key, and held notes keep the voice they started with.
    if (MIDIgroupCIndex < 0 || MIDIgroupCIndex >= InstrumentCategoryC_constantes.size())
        return;
    const platform::SynthVoice* voice =
        presets.voice(InstrumentCategoryC_constantes.at(MIDIgroupCIndex).label2, MIDInameCIndex);
    if (voice)
        _driver->startNote(note, *voice);
}

void Quavorel::keyOff(int note)
{
    _driver->releaseNote(note);
}

void Quavorel::allNoteOff()
{
    _driver->releaseAllNotes();
}

void Quavorel::deactiveToucheG()
{
}

void Quavorel::reactiveToucheG()
{
    for (int row = 0; row < static_cast<int>(notes.size()); ++row) {
        const NoteEntry& entry = notes[static_cast<std::size_t>(row)];
        if (entry.octave == octave_actu && entry.sounding)
            activeToucheG(row);
    }
}

void Quavorel::activeToucheG(int)
{
}
