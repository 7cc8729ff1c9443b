/*
 * Plays a scale or a groove through the shared synthesizer and follows it on the small chart. Both
 * Play buttons go through playHarmonica, which recompiles the text at the current tempo and
 * connects one of two lighting handlers; each started note then reaches DisplayNote. Both Stop
 * buttons undo this and redraw the chart. lastNote and lastNote2 carry the lit cells from one note
 * to the next, with -1 for none.
 */
#include "app/Quavorel.h"

#include "harmonica/Grooves.h"
#include "harmonica/HarmonicaModel.h"
#include "harmonica/HarmonicaViews.h"
#include "harmonica/Scales.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/SymbolButton.h"

#include <algorithm>

// Scale and groove playback: the texts compiled, Play and Stop, the cells
// lit in red as the synthesizer's notes are heard, and a tapped cell's note.

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

namespace {

const QColor kLitTint(0xFF, 0x00, 0x00);
const QColor kUnlitTint(0x00, 0x00, 0x00);

} // namespace

void Quavorel::update_groove()
{
    note(QStringLiteral("update_groove"));
    runtime().setFrameRate(StandardRate);
    // A stored octave outside the range plays at its nearer end: the
    // synthesizer refuses octaves past its own.
    groove_txt = harmonica::grooveBody(rythmeS, tonalityS, std::clamp(octave_actu, 0, harmonica::kHighestOctave));
    _driver->compileSequence(harmonica::sequenceText(beatNb, groove_txt));
}

void Quavorel::playHarmonica(const QString& body, void (Quavorel::*lighting)(int), PictureButton* button)
{
    _driver->compileSequence(harmonica::sequenceText(beatNb, body));
    // Both handlers go before one is attached, so a scale started during a groove is not lit twice
    // with different corrections.
    removeNoteLighting();
    attach(_driver, &platform::SynthEngine::noteStarted, this, lighting);
    // This also wipes the scale's marks, which is why both Stop handlers end by redrawing the
    // chart.
    for (harmonica::HoleCell* cell : harmoSmall->t)
        cell->fond->setTint(kUnlitTint);
    is_Playing = true;
    lastNote = -1;
    lastNote2 = -1;
    _driver->startOutput();
    button->gotoFrame(Frame::Unselected);
}

void Quavorel::harmoScalePlay_UP()
{
    playHarmonica(groove_txt_gamme, &Quavorel::_ShowNoteGamme, harmoSmall->harmoScalePlay);
}

void Quavorel::groovePlay_UP()
{
    playHarmonica(groove_txt, &Quavorel::_ShowNoteGroove, harmoSmall->groovePlay);
}

void Quavorel::removeNoteLighting()
{
    detach(_driver, &platform::SynthEngine::noteStarted, this, &Quavorel::_ShowNoteGamme);
    detach(_driver, &platform::SynthEngine::noteStarted, this, &Quavorel::_ShowNoteGroove);
}

void Quavorel::stopHarmonicaPlayback()
{
    is_Playing = false;
    _driver->stopOutput();
    _driver->clearSequence();
    removeNoteLighting();
}

void Quavorel::grooveStop_UP()
{
    stopHarmonicaPlayback();
    harmoSmall->grooveStop->gotoFrame(Frame::Unselected);
    update_harmo_layout();
}

void Quavorel::harmoScaleStop_UP()
{
    harmoScaleStop();
}

void Quavorel::harmoScaleStop()
{
    note(QStringLiteral("harmoScaleStop"));
    runtime().setFrameRate(StandardRate);
    stopHarmonicaPlayback();
    harmoSmall->harmoScaleStop->gotoFrame(Frame::Unselected);
    update_harmo_layout();
}

// The old cells are put out before the new ones are lit, so a cell that belongs to both notes ends
// up red.
void Quavorel::DisplayNote(int correction, int note)
{
    for (int lit : {lastNote, lastNote2})
        if (lit >= 0)
            harmoSmall->t[static_cast<std::size_t>(lit)]->fond->setTint(kUnlitTint);
    const auto [first, second] = harmonica::litCells(harmonicaS, note, correction);
    for (int cell : {first, second})
        if (cell >= 0)
            harmoSmall->t[static_cast<std::size_t>(cell)]->fond->setTint(kLitTint);
    // Nothing lit leaves nothing to put out at the next note.
    lastNote = first;
    lastNote2 = second;
}

void Quavorel::_ShowNoteGamme(int note)
{
    DisplayNote(0, note);
}

// Song key 7 gives a correction of 0, key 9 gives 2 and key 0 gives -7.
void Quavorel::_ShowNoteGroove(int note)
{
    // The song key now, not the one the groove was compiled in.
    DisplayNote(tonalityS - 7, note);
}

void Quavorel::harmoNote_UP(PictureButton* button)
{
    runtime().setFrameRate(StandardRate);
    const auto* cell = qobject_cast<const harmonica::HoleCell*>(button);
    if (!cell)
        return;
    const std::optional<int> tapped = harmonica::tapNote(harmonicaS, octave_actu, cell->cell());
    // The sequence is dropped even if the cell has no note to play. Play is unaffected, as it
    // compiles its text again.
    _driver->clearSequence();
    if (!tapped)
        return;
    allNoteOff();
    _driver->startOutput();
    if (const platform::SynthVoice* voice =
            presets.voice(platform::VoiceBank::kBass, platform::VoiceBank::kHarmonicaTapVoice))
        _driver->startNote(*tapped, *voice);
}

// --- Hover pictures

void Quavorel::harmoScalePlay_OVER()
{
    // Pressing the button restores the picture too, through playHarmonica or the Stop handlers;
    // the outside release covers the press that ends elsewhere.
    harmoSmall->harmoScalePlay->gotoFrame(Frame::Selected);
}

void Quavorel::harmoScalePlay_RELEASE_OUTSIDE()
{
    harmoSmall->harmoScalePlay->gotoFrame(Frame::Unselected);
}

void Quavorel::harmoScaleStop_OVER()
{
    harmoSmall->harmoScaleStop->gotoFrame(Frame::Selected);
}

void Quavorel::harmoScaleStop_RELEASE_OUTSIDE()
{
    harmoSmall->harmoScaleStop->gotoFrame(Frame::Unselected);
}

void Quavorel::groovePlay_OVER()
{
    harmoSmall->groovePlay->gotoFrame(Frame::Selected);
}

void Quavorel::groovePlay_RELEASE_OUTSIDE()
{
    harmoSmall->groovePlay->gotoFrame(Frame::Unselected);
}

void Quavorel::grooveStop_OVER()
{
    harmoSmall->grooveStop->gotoFrame(Frame::Selected);
}

void Quavorel::grooveStop_RELEASE_OUTSIDE()
{
    harmoSmall->grooveStop->gotoFrame(Frame::Unselected);
}
