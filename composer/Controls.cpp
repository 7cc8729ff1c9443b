/*
 * Connects the controls of both composer views to their handlers and carries out what they ask
 * for. wireComposerControls(true) attaches the handlers and loads the current settings into the
 * controls; with false it detaches them and ends a volume drag. Both views share the Play, Stop,
 * Record and octave handlers, so frames and visibility are changed in pairs and the views agree
 * when full screen opens or closes. Handlers keep their results in members such as amplitudeG,
 * referenceNoteG and accord, from which the controls are filled at the next entry.
 */
#include "app/Quavorel.h"

#include "app/Captions.h"
#include "composer/ComposerViews.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"

#include <QAbstractButton>

#include <initializer_list>

// The composer's controls beside the keys: Play and Stop with the sine
// tone, the hover frames, volume, reference pitch, the chord box and full
// screen.

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

namespace {

using Handler = void (Quavorel::*)();
using ButtonHandler = void (Quavorel::*)(PictureButton*);

// What a button of both views hears: a release over it acts, the pointer
// over it lights it, leaving it or a release elsewhere puts it out.
struct ButtonWiring
{
    Handler release;
    Handler over;
    Handler out;
};

// Slot is Handler for Play, Stop and Record, and ButtonHandler for the octave arrows, whose
// handlers are told which button was used. Both branches must name the same pairs, or a connection
// would outlive the screen.
template <class Slot>
void wire(bool on, const PictureButton* button, const Quavorel* q, Slot release, Slot over, Slot out)
{
    if (on) {
        attach(button, &PictureButton::released, q, release);
        attach(button, &PictureButton::over, q, over);
        attach(button, &PictureButton::out, q, out);
        attach(button, &PictureButton::releasedOutside, q, out);
    } else {
        detach(button, &PictureButton::released, q, release);
        detach(button, &PictureButton::over, q, over);
        detach(button, &PictureButton::out, q, out);
        detach(button, &PictureButton::releasedOutside, q, out);
    }
}

// Takes a list so that a button and its twin in the other view change together.
void showFrame(Frame frame, std::initializer_list<PictureButton*> buttons)
{
    for (PictureButton* button : buttons)
        button->gotoFrame(frame);
}

} // namespace

void Quavorel::wireComposerControls(bool on)
{
    composer::GeneSmall* s = geneSmall;
    composer::GeneBig* b = geneBig;
    for (PictureButton* play : {static_cast<PictureButton*>(s->synthePlay), static_cast<PictureButton*>(b->synthePlay)})
        wire<Handler>(on, play, this, &Quavorel::synthePlay_onClick, &Quavorel::synthePlay_OVER,
                      &Quavorel::synthePlay_RELEASE_OUTSIDE);
    for (PictureButton* stop : {static_cast<PictureButton*>(s->syntheStop), static_cast<PictureButton*>(b->syntheStop)})
        wire<Handler>(on, stop, this, &Quavorel::syntheStop_onClick, &Quavorel::syntheStop_OVER,
                      &Quavorel::syntheStop_RELEASE_OUTSIDE);
    for (PictureButton* record : {static_cast<PictureButton*>(s->syntheRecord),
                                  static_cast<PictureButton*>(b->syntheRecord)})
        wire<Handler>(on, record, this, &Quavorel::syntheRecord_onClick, &Quavorel::syntheRecord_OVER,
                      &Quavorel::syntheRecord_RELEASE_OUTSIDE);
    for (PictureButton* up : {static_cast<PictureButton*>(s->octaSup), static_cast<PictureButton*>(b->octaSup)})
        wire<ButtonHandler>(on, up, this, &Quavorel::octaSup_onClick, &Quavorel::octa_OVER, &Quavorel::octa_OUT);
    for (PictureButton* down : {static_cast<PictureButton*>(s->octaInf), static_cast<PictureButton*>(b->octaInf)})
        wire<ButtonHandler>(on, down, this, &Quavorel::octaInf_onClick, &Quavorel::octa_OVER, &Quavorel::octa_OUT);

    // Leaving must undo more than entry attaches: the stage's pointerReleased is attached by
    // volumeG_drag, and quitfullscreen by mouseClick_fullscreenG, and either may still be
    // connected when the screen closes.
    if (!on) {
        detach(s->basisFreqG->bmoins, &PictureButton::released, this, &Quavorel::basisFreqG_dec);
        detach(s->basisFreqG->bplus, &PictureButton::released, this, &Quavorel::basisFreqG_inc);
        detach(s->basisFreqG, &platform::Stepper::keyDown, this, &Quavorel::_onKeyDown);
        detach(s->volumeG, &platform::Slider::pressed, this, &Quavorel::volumeG_drag);
        detach(s->volumeG, &platform::Slider::released, this, &Quavorel::volumeG_change);
        // A drag under way ends with the screen.
        detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::volumeG_change);
        m_stage.stopDrag();
        detach(s->accordG, &platform::CheckBox::changed, this, &Quavorel::accordG_change);
        detach(s->fullscreenG->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_fullscreenG);
        detach(b->quitfullscreen->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_quitfullscreenG);
        // CheckBox and TextInput pointers differ in type; the casts give the braced list one
        // element type.
        for (platform::Control* control : {static_cast<platform::Control*>(s->accordG),
                                           static_cast<platform::Control*>(s->freqgen)})
            detach(control, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
        return;
    }

    attach(s->basisFreqG->bmoins, &PictureButton::released, this, &Quavorel::basisFreqG_dec);
    attach(s->basisFreqG->bplus, &PictureButton::released, this, &Quavorel::basisFreqG_inc);
    attach(s->basisFreqG, &platform::Stepper::keyDown, this, &Quavorel::_onKeyDown);
    s->basisFreqG->txt->setText(numberToText(referenceNoteG));
    // The frequency field starts at the reference pitch too, but the stepper's handlers do not
    // rewrite it afterwards.
    s->freqgen->setText(numberToText(referenceNoteG));

    attach(s->volumeG, &platform::Slider::pressed, this, &Quavorel::volumeG_drag);
    attach(s->volumeG, &platform::Slider::released, this, &Quavorel::volumeG_change);
    // Puts the ball where the stored volume belongs, the reverse of what volumeG_change reads from
    // it.
    s->volumeG->setBallX(composer::volumeBallX(amplitudeG, s->volumeG->lineWidth()));

    attach(s->accordG, &platform::CheckBox::changed, this, &Quavorel::accordG_change);
    for (platform::Control* control : {static_cast<platform::Control*>(s->accordG),
                                       static_cast<platform::Control*>(s->freqgen)})
        attach(control, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    s->accordG->setSelected(accord);

    attach(s->fullscreenG->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_fullscreenG);
    s->fullscreenG->setTextFormat(textFormatBLANC);
    b->quitfullscreen->setTextFormat(textFormatBLANC);
    // Labels are written at each entry, so they follow the language set at that time.
    s->fullscreenG->setLabel(inLanguage(language, u"Full screen", u"Plein écran", u"Vollbild"));
    b->quitfullscreen->setLabel(inLanguage(language, u"Close", u"Fermer", u"Schließen"));
}

// Play and Record give way to Stop while busy, and come back when it ends. Both views are
// switched, so opening or closing full screen while a tone plays still shows the right buttons.
void Quavorel::setComposerBusy(bool busy)
{
    for (PictureButton* idle : std::initializer_list<PictureButton*>{geneSmall->synthePlay, geneBig->synthePlay,
                                                                     geneSmall->syntheRecord, geneBig->syntheRecord})
        idle->setVisible(!busy);
    geneSmall->syntheStop->setVisible(busy);
    geneBig->syntheStop->setVisible(busy);
}

// Text that does not parse ("440 Hz") or lies out of range ("30000") starts nothing and leaves
// Play visible; the button just goes dark again.
void Quavorel::synthePlay_onClick()
{
    synthePlay_OVER();
    const std::optional<double> hz = composer::parseFrequency(geneSmall->freqgen->text());
    if (hz && composer::playableFrequency(*hz)) {
        // Created at the first Play that passes the checks and then reused. The tone gets a bare
        // pointer, so toneSound must stay alive while the tone can use it.
        if (!toneSound)
            toneSound = platform::createSampleOutput();
        tone.setSound(toneSound.get());
        tone.setFrequency(*hz);
        tone.setAmplitude(amplitudeG);
        tone.playMusic();
        setComposerBusy(true);
    }
    // Reached on both paths. After a start the button is hidden, and this makes it dark when Stop
    // brings it back.
    synthePlay_RELEASE_OUTSIDE();
}

// Ends whatever Stop can stand for: the sine tone, held notes and a recording. The steps run
// whichever of them was under way.
void Quavorel::syntheStop_onClick()
{
    syntheStop_OVER();
    tone.stopMusic();
    // Held notes stop with the output; keys sound again at once after it.
    _driver->stopOutput();
    // Cleared between the stop and the restart, so the output does not come back with the old
    // sequence.
    _driver->clearSequence();
    _driver->startOutput();
    deactiveToucheG();
    // The notes were silenced together by stopping the output, not one by one, so their flags have
    // to be reset here or they would still count as sounding.
    for (NoteEntry& entry : notes)
        entry.sounding = false;
    setComposerBusy(false);
    finishRecording();
    syntheStop_RELEASE_OUTSIDE();
}

void Quavorel::synthePlay_OVER()
{
    showFrame(Frame::Selected, {geneSmall->synthePlay, geneBig->synthePlay});
}

void Quavorel::syntheStop_OVER()
{
    showFrame(Frame::Selected, {geneSmall->syntheStop, geneBig->syntheStop});
}

void Quavorel::syntheRecord_OVER()
{
    showFrame(Frame::Selected, {geneSmall->syntheRecord, geneBig->syntheRecord});
}

// Serves as the handler for leaving the button and for a release elsewhere, and as the last step
// of a click.
void Quavorel::synthePlay_RELEASE_OUTSIDE()
{
    showFrame(Frame::Unselected, {geneSmall->synthePlay, geneBig->synthePlay});
}

void Quavorel::syntheStop_RELEASE_OUTSIDE()
{
    showFrame(Frame::Unselected, {geneSmall->syntheStop, geneBig->syntheStop});
}

void Quavorel::syntheRecord_RELEASE_OUTSIDE()
{
    showFrame(Frame::Unselected, {geneSmall->syntheRecord, geneBig->syntheRecord});
}

// The ball follows the pointer from here on, but the volume changes at the release. Listening to
// the stage catches a release that happens away from the slider.
void Quavorel::volumeG_drag()
{
    platform::Slider* slider = geneSmall->volumeG;
    m_stage.startDrag(slider->ball, slider->dragBounds());
    attach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::volumeG_change);
}

void Quavorel::volumeG_change()
{
    m_stage.stopDrag();
    detach(&m_stage, &platform::Stage::pointerReleased, this, &Quavorel::volumeG_change);
    const platform::Slider* slider = geneSmall->volumeG;
    amplitudeG = composer::sliderVolume(slider->ballX(), slider->lineWidth());
    _driver->setMasterVolume(amplitudeG);
    // Reaches a tone that is already playing; amplitudeG serves the next Play.
    tone.setAmplitude(amplitudeG);
}

// One step down, 440 to 439.5. createNotes takes the new pitch, so it must follow the step. The
// sine tone is untouched, as its frequency comes from freqgen at Play.
void Quavorel::basisFreqG_dec()
{
    referenceNoteG = composer::stepReference(referenceNoteG, -1);
    geneSmall->basisFreqG->txt->setText(numberToText(referenceNoteG));
    createNotes(referenceNoteG);
}

void Quavorel::basisFreqG_inc()
{
    referenceNoteG = composer::stepReference(referenceNoteG, +1);
    geneSmall->basisFreqG->txt->setText(numberToText(referenceNoteG));
    createNotes(referenceNoteG);
}

// The generator is stopped while accord still holds the old mode and started once it holds the new
// one, so neither call meets a flag that changes under it.
void Quavorel::accordG_change()
{
    const bool ticked = geneSmall->accordG->selected();
    stop_generator();
    accord = ticked;
    init_generator();
}

void Quavorel::mouseClick_fullscreenG()
{
    geneBig->show();
    // The small view reaches octaves 0 to 8 but full screen 1 to 6; 4 lies in both ranges, so an
    // octave such as 8 is not carried over.
    octave_actu = 4;
    geneFullScreen = true;
    attach(geneBig->quitfullscreen->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_quitfullscreenG);
    // Comes last, once the octave and the view flag are both set.
    writeOctaveCaptions();
}

void Quavorel::mouseClick_quitfullscreenG()
{
    geneBig->hide();
    // Starts again at 4; the octave in use before full screen is not restored.
    octave_actu = 4;
    geneFullScreen = false;
    detach(geneBig->quitfullscreen->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_quitfullscreenG);
    writeOctaveCaptions();
}
