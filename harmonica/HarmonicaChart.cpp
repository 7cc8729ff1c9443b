#include "app/Quavorel.h"

#include "composer/ComposerRules.h"
#include "harmonica/HarmonicaModel.h"
#include "harmonica/HarmonicaViews.h"
#include "harmonica/Scales.h"
#include "platform/stage/Handlers.h"

// The chart: every cell named after the note it plays on this harmonica,
// the scale's cells marked, the scale's notes and its sequence body, the
// full-screen captions. No state of its own: it runs again after anything
// that changes what it shows.

namespace {

const QColor kInScaleTint(0x33, 0x99, 0xFF);
const QColor kUnlitTint(0x00, 0x00, 0x00);

} // namespace

void Quavorel::update_harmo_layout()
{
    note(QStringLiteral("update_harmo_layout"));
    const harmonica::ScaleSpelling spelling =
        harmonica::spellScale(tonalityS, scaleS, std::clamp(octave_actu, 0, harmonica::kHighestOctave), modeDiese,
                              notes, international);
    for (int cell = 0; cell < harmonica::kCells; ++cell) {
        harmonica::HoleCell* small = harmoSmall->t[static_cast<std::size_t>(cell)];
        const std::size_t row = static_cast<std::size_t>(harmonica::cellRow(harmonicaS, cell));
        small->symbole->setText(row < notes.size() ? shownName(notes[row], international) : QString());
        platform::attach(small, &platform::PictureButton::released, this, &Quavorel::harmoNote_UP);
        const bool marked = harmonica::inScale(harmonicaS, tonalityS, scaleS, cell);
        small->fond->setTint(marked ? kInScaleTint : kUnlitTint);
        harmoBig->t[static_cast<std::size_t>(cell)]->gotoFrame(
            harmonica::chartFrame(harmonicaS, tonalityS, scaleS, cell));
    }
    harmoSmall->txtGamme->setText(spelling.notes);
    groove_txt_gamme = spelling.body;

    const harmonica::FullScreenCaptions captions = harmonica::fullScreenCaptions(
        harmonica::languageOf(language), {harmonicaS, tonalityS, positionS}, scaleS);
    harmoBig->txtHarmonica->setText(captions.txtHarmonica);
    harmoBig->txtTonality->setText(captions.txtTonality);
    harmoBig->txtPosition->setText(captions.txtPosition);
    harmoBig->txtScale->setText(captions.txtScale);
    // The octave buttons redraw the chart on every press; the caption goes with it.
    harmoSmall->octaveG->setText(composer::octaveCaption(octave_actu));
}
