#include "app/Quavorel.h"

#include "composer/ComposerViews.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "platform/stage/FormControls.h"

// What the composer's keys sound and light, and how they are wired: on a
// desktop a press strikes, on a phone the pointer coming over a key; in
// chord mode touch taps alone.

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

namespace {

int keyNumberOf(const PictureButton* key)
{
    const auto* picture = qobject_cast<const composer::KeyPicture*>(key);
    return picture ? picture->keyNumber() : -1;
}

std::size_t hoverIndex(int keyNumber)
{
    return static_cast<std::size_t>(keyNumber - composer::GeneSmall::kFirstKey);
}

} // namespace

namespace {

using KeyHandler = void (Quavorel::*)(PictureButton*);

// One keyboard's wiring: everything off, then, when on, the one notice the
// mode and the device call for.
void wireKeyboard(Quavorel* q, const composer::Keyboard& keyboard, bool on, KeyHandler press, KeyHandler over,
                  KeyHandler touch)
{
    for (composer::KeyPicture* key : keyboard.keys()) {
        detach(key, &PictureButton::pressed, q, press);
        detach(key, &PictureButton::over, q, over);
        detach(key, &composer::KeyPicture::tapped, q, touch);
        key->setTouchTaps(on && q->accord);
        if (!on)
            continue;
        if (q->accord)
            attach(key, &composer::KeyPicture::tapped, q, touch);
        else if (q->ordinateur)
            attach(key, &PictureButton::pressed, q, press);
        else
            attach(key, &PictureButton::over, q, over);
    }
}

} // namespace

void Quavorel::wireComposerKeys(bool on)
{
    // On a phone the one-octave keys take the press of the key the pointer
    // came over last, too (TNOTE_over).
    wireKeyboard(this, *geneSmall->keyboard, on, &Quavorel::TNOTE_onClick, &Quavorel::TNOTE_over,
                 &Quavorel::TNOTE_onTouch);
    wireKeyboard(this, *geneBig->keyboard, on, &Quavorel::GeneBig_note_onClick, &Quavorel::GeneBig_note_onClick,
                 &Quavorel::GeneBig_note_onTouch);
    if (on && accord)
        m_stage.setTouchPointInput(true);
}

void Quavorel::TNOTE_over(PictureButton* key)
{
    const int m = keyNumberOf(key);
    if (m < 0)
        return;
    noteSimple(m, key);
    // The press that comes with this touch is this strike's, not another.
    for (composer::KeyPicture* other : geneSmall->keyboard->keys()) {
        if (other == key)
            attach(other, &PictureButton::pressed, this, &Quavorel::TNOTE_onClick);
        else
            detach(other, &PictureButton::pressed, this, &Quavorel::TNOTE_onClick);
    }
    TNOTE_mouseOver[hoverIndex(m)] = true;
}

void Quavorel::TNOTE_onClick(PictureButton* key)
{
    const int m = keyNumberOf(key);
    if (m < 0)
        return;
    bool& armed = TNOTE_mouseOver[hoverIndex(m)];
    if (armed) {
        armed = false;
        return;
    }
    noteSimple(m, key);
}

void Quavorel::GeneBig_note_onClick(PictureButton* key)
{
    const int m = keyNumberOf(key);
    if (m >= 0)
        noteSimple(m, key);
}

void Quavorel::TNOTE_onTouch(PictureButton* key)
{
    const int m = keyNumberOf(key);
    if (m >= 0)
        noteMulti(m, key);
}

void Quavorel::GeneBig_note_onTouch(PictureButton* key)
{
    const int m = keyNumberOf(key);
    if (m >= 0)
        noteMulti(m, key);
}

void Quavorel::noteSimple(int m, PictureButton* key)
{
    if (const std::optional<int> row = composer::keyRow(octave_actu, m)) {
        const int n = *row;
        allNoteOff();
        keyOn(kLowestMidiNumber + n);
        deactiveToucheG();
        key->gotoFrame(Frame::Selected);
        if (recording)
            ecrireNote(n);
        geneSmall->freqgen->setText(composer::frequencyText(notes[static_cast<std::size_t>(n)].frequency));
    }
    setComposerBusy(true);
}

void Quavorel::noteMulti(int m, PictureButton* key)
{
    if (const std::optional<int> row = composer::keyRow(octave_actu, m)) {
        NoteEntry& entry = notes[static_cast<std::size_t>(*row)];
        const int note = kLowestMidiNumber + *row;
        if (!entry.sounding) {
            entry.sounding = true;
            keyOn(note);
        } else {
            // Struck again: it stays held.
            keyOff(note);
            key->gotoFrame(Frame::Unselected);
            keyOn(note);
        }
        key->gotoFrame(Frame::Selected);
    }
    setComposerBusy(true);
}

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
    for (composer::Keyboard* keyboard : {geneSmall->keyboard, geneBig->keyboard}) {
        for (composer::KeyPicture* key : keyboard->keys())
            key->gotoFrame(Frame::Unselected);
    }
}

void Quavorel::reactiveToucheG()
{
    for (int row = 0; row < static_cast<int>(notes.size()); ++row) {
        const NoteEntry& entry = notes[static_cast<std::size_t>(row)];
        if (entry.octave == octave_actu && entry.sounding)
            activeToucheG(row);
    }
}

void Quavorel::activeToucheG(int row)
{
    const long long m = row - (static_cast<long long>(octave_actu) - 1) * kPitchClasses;
    if (m < composer::GeneSmall::kFirstKey || m >= composer::GeneSmall::kFirstKey + composer::GeneSmall::kKeys)
        return;
    geneSmall->TNOTE(static_cast<int>(m))->gotoFrame(Frame::Selected);
}
