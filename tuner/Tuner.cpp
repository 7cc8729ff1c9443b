/*
 * Builds the tuner screen on demand and runs its life: entering it, starting and stopping
 * recognition, switching to full screen and back, and leaving. Entering writes the captions, wires
 * the buttons, prepares the note table and shows the Start buttons; Start opens the microphone and
 * runs two timers, one analysing the samples gathered in _buffer, the other following the input
 * level. Stop and leaving both cut the microphone off, halt the timers and wipe what was drawn.
 * The small and the big view mirror each other's buttons, and the flag tunerFullScreen tells the
 * timer handlers which of them to draw for.
 */
#include "app/Quavorel.h"

#include "app/Captions.h"
#include "app/HomeView.h"
#include "harmonica/HarmonicaViews.h"
#include "platform/mic/MicrophoneInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "platform/stage/SymbolButton.h"
#include "tuner/TunerViews.h"

#include <array>
#include <initializer_list>

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

namespace {

// Above the tuner's views and the module bar's strip, below the module box
// and every list screen, so that an open list is never painted over.
constexpr qreal kLayerDepth = 10.5;
// Lifts the big view over the small one, which stays shown beneath it in full screen.
constexpr qreal kBigViewDepth = 1;
// The piano octave is labelled C1 to B1.
constexpr int kFirstPianoRow = 3;

// The screen's captions.
constexpr std::array<Caption<tuner::TunerSmall>, 15> kCaptions = {{
    {&tuner::TunerSmall::txtnote, u"Note:", u"Note:", u"Note:"},
    {&tuner::TunerSmall::txtoctave, u"Octave:", u"Octave:", u"Oktave:"},
    {&tuner::TunerSmall::txtdisplay, u"display mode", u"Mode d'affichage", u"Anzeigemodus"},
    {&tuner::TunerSmall::txtspectre, u"Spectrum quality", u"Qualité du spectre", u"Qualität des Spektrums"},
    {&tuner::TunerSmall::txtecho, u"Echo suppression", u"Supprimer l'écho", u"Echosperre"},
    {&tuner::TunerSmall::txtfreq, u"Actual frequency:", u"Fréquence actuelle:", u"Ist Frequenz:"},
    {&tuner::TunerSmall::txtdesfreq, u"Desired frequency:", u"Fréquence désirée:", u"Soll Frequenz:"},
    {&tuner::TunerSmall::txtstartstop, u"Start/Stop recognition:", u"Lancer/Arrêter la reconnaissance:",
     u"Start/Stopp die Erkennung:"},
    {&tuner::TunerSmall::txtoptions, u"Options:", u"Options:", u"Optionen:"},
    {&tuner::TunerSmall::txtrefresh, u"Refresh rate [s]:", u"Taux de rafraîchissement[s]:", u"Bildwiederholrate[s]:"},
    {&tuner::TunerSmall::txtreffreq, u"Reference frequency [Hz]:", u"Fréquence de référence[Hz]:",
     u"Referenzfrequenz[Hz]:"},
    {&tuner::TunerSmall::txtlangue, u"Display mode:", u"Mode d'affichage:", u"Anzeigemodus:"},
    {&tuner::TunerSmall::txtinstrument, u"Transpose for an instrument of tonality:",
     u"Transposer pour un instrument de tonalité:", u"Transponieren für die Tonalität des Instruments:"},
    {&tuner::TunerSmall::txtfast, u"Fast", u"Rapide", u"Schnell"},
    {&tuner::TunerSmall::txtaccurate, u"Accurate", u"Précis", u"Präzis"},
}};

// What Start and Stop hear on both views: a release acts, the pointer over
// the button lights it, and the pointer leaving or a release elsewhere puts
// it out.
struct ButtonHandlers
{
    // Pointers to members, so that one pair of functions can wire and unwire Start and Stop alike.
    void (Quavorel::*release)();
    void (Quavorel::*over)();
    void (Quavorel::*out)();
};
constexpr ButtonHandlers kStartHandlers{&Quavorel::mouseClick_bstart, &Quavorel::bstart_OVER,
                                        &Quavorel::bstart_RELEASE_OUTSIDE};
constexpr ButtonHandlers kStopHandlers{&Quavorel::mouseClick_bstop, &Quavorel::bstop_OVER,
                                       &Quavorel::bstop_RELEASE_OUTSIDE};

// The same record has to be given to unwireButton later, as a connection is undone by naming the
// same signal and slot.
void wireButton(const PictureButton* button, const Quavorel* q, const ButtonHandlers& handlers)
{
    attach(button, &PictureButton::released, q, handlers.release);
    attach(button, &PictureButton::over, q, handlers.over);
    attach(button, &PictureButton::out, q, handlers.out);
    // Shares its handler with the pointer leaving, since both simply put the button out.
    attach(button, &PictureButton::releasedOutside, q, handlers.out);
}

// Mirrors wireButton pair for pair; a signal added to one needs its match in the other, or its
// connection would outlive the screen.
void unwireButton(const PictureButton* button, const Quavorel* q, const ButtonHandlers& handlers)
{
    detach(button, &PictureButton::released, q, handlers.release);
    detach(button, &PictureButton::over, q, handlers.over);
    detach(button, &PictureButton::out, q, handlers.out);
    detach(button, &PictureButton::releasedOutside, q, handlers.out);
}

} // namespace

void Quavorel::setUpTuner()
{
    // initMic calls this to obtain its device, so another source can be put in its place before
    // Start.
    defaultMicrophone = &platform::openDefaultMicrophone;
    // The spectrum's markers divide by this width, so it is set before any tick; a block of 65536
    // samples gives 44100 / 65536, about 0.67 Hz per value.
    facteur = analysis.facteur();
}

void Quavorel::ensureTunerViews()
{
    // One pointer stands for the whole set, because both views and both layers are built together.
    if (!tunerSmall)
        buildTunerViews();
}

// A few tens of milliseconds of controls and pictures, left out of the
// start-up: built on the first entry to the tuner.
void Quavorel::buildTunerViews()
{
    tunerSmall = new tuner::TunerSmall;
    tunerBig = new tuner::TunerBig;
    for (platform::View* view : std::initializer_list<platform::View*>{tunerSmall, tunerBig}) {
        m_stage.place(view, 0, 0);
        view->hide();
        // Under home, as if placed with the other screens at start-up.
        if (accueilC)
            view->stackBefore(accueilC);
    }
    tunerBig->setZValue(kBigViewDepth);
    // The layers belong to the controller; they go with it, off the stage.
    for (platform::DrawingLayer** layer : {&myBar2, &myBar3}) {
        *layer = new platform::DrawingLayer(QSizeF(platform::Stage::kWidth, platform::Stage::kHeight));
        (*layer)->setParent(this);
        m_stage.place(*layer, 0, 0);
        (*layer)->setZValue(kLayerDepth);
    }
    myBar2->setObjectName(QStringLiteral("myBar2"));
    myBar3->setObjectName(QStringLiteral("myBar3"));
}

void Quavorel::init_tuner()
{
    note(QStringLiteral("init_tuner"));
    ensureTunerViews();
    tunerSmall->show();
    runtime().setFrameRate(StandardRate);

    applyCaptions(*tunerSmall, kCaptions, language);
    // Copied after the captions are applied, so that the big view gets the text in the current
    // language.
    tunerBig->txtreffreq->setText(tunerSmall->txtreffreq->text());

    // Start shown and Stop hidden is set afresh on each entry: stop_tuner halts a running
    // recognition without swapping the buttons back.
    for (PictureButton* start : {tunerSmall->bstart, tunerBig->bstart}) {
        wireButton(start, this, kStartHandlers);
        start->show();
    }
    for (PictureButton* stop : {tunerSmall->bstop, tunerBig->bstop}) {
        wireButton(stop, this, kStopHandlers);
        stop->hide();
    }

    tunerSmall->fullscreen->setTextFormat(textFormatBLANC);
    tunerSmall->fullscreen->setLabel(inLanguage(language, u"Full screen", u"Plein écran", u"Vollbild"));
    tunerBig->quitfullscreen->setTextFormat(textFormatBLANC);
    tunerBig->quitfullscreen->setLabel(inLanguage(language, u"Close", u"Fermer", u"Schließen"));
    // Both act on the press: the views change under the pointer.
    attach(tunerSmall->fullscreen, &platform::PushButton::pressed, this, &Quavorel::mouseClick_fullscreen);
    attach(tunerBig->quitfullscreen, &platform::PushButton::pressed, this,
           &Quavorel::mouseClick_quitfullscreen);
    tunerBig->hide();

    setUpTunerSettings();
    init_module();
    reCreateNotes();
    // Needs the table from reCreateNotes. Row 0 is A0 and lights key 9, so row 3 lights key (3 +
    // 9) % 12 = 0, the C; the twelve keys therefore take their names from rows 3 to 14.
    for (int key = 0; key < tuner::PianoOctave::kKeys; ++key)
        tunerSmall->pianoC->key(key)->nom->setText(tunerNoteText(kFirstPianoRow + key));
    applyStoredAnalysisSize();
    applyTimerRules();
}

void Quavorel::mouseClick_bstart()
{
    // Sound from before a Stop or from another screen is never analysed again.
    analysis.reset();
    // Replaces the previous microphone and subscribes anew, which a Stop had undone. If none can
    // be opened, mic is null and the timers still run: the level tick returns at once and the
    // analysis finds no samples.
    initMic();
    attach(&timer, &platform::IntervalTimer::tick, this, &Quavorel::timerHandler);
    attach(&timerMic, &platform::IntervalTimer::tick, this, &Quavorel::timerMicHandler);
    timer.start();
    timerMic.start();
    for (platform::SymbolButton* start : {tunerSmall->bstart, tunerBig->bstart}) {
        start->hide();
        // Put out while hidden, so that the button comes back unlit at the next Stop.
        start->gotoFrame(Frame::Unselected);
    }
    tunerSmall->bstop->show();
    tunerBig->bstop->show();
}

void Quavorel::mouseClick_bstop()
{
    applyTimerRules();
    // Left connected, the microphone would go on filling _buffer with no tick to empty it. The
    // object itself is kept until the next Start replaces it.
    unsubscribeMic();
    timer.stop();
    timerMic.stop();
    // A tick normally puts out the key lit by the one before; with the ticks ended, the last note
    // has to be put out here.
    deactiveTouche();
    tunerSmall->bstart->show();
    tunerBig->bstart->show();
    tunerSmall->bstop->hide();
    tunerBig->bstop->hide();
    clearTunerReadouts();
    myBar2->clear();
    myBar3->clear();
    _buffer.clear();
    tunerSmall->bstop->gotoFrame(Frame::Unselected);
    tunerBig->bstop->gotoFrame(Frame::Unselected);
}

// Lights the button on both views, so that they agree whichever one is showing.
void Quavorel::bstart_OVER()
{
    tunerSmall->bstart->gotoFrame(Frame::Selected);
    tunerBig->bstart->gotoFrame(Frame::Selected);
}

void Quavorel::bstart_RELEASE_OUTSIDE()
{
    tunerSmall->bstart->gotoFrame(Frame::Unselected);
    tunerBig->bstart->gotoFrame(Frame::Unselected);
}

void Quavorel::bstop_OVER()
{
    tunerSmall->bstop->gotoFrame(Frame::Selected);
    tunerBig->bstop->gotoFrame(Frame::Selected);
}

void Quavorel::bstop_RELEASE_OUTSIDE()
{
    tunerSmall->bstop->gotoFrame(Frame::Unselected);
    tunerBig->bstop->gotoFrame(Frame::Unselected);
}

void Quavorel::stop_tuner()
{
    note(QStringLiteral("stop_tuner"));
    // Leaving may be asked for before the tuner was ever entered, and the lines below use the
    // views without checking them.
    ensureTunerViews();
    _buffer.clear();
    tunerSmall->instrument->close();
    tunerSmall->inter->close();
    unsubscribeMic();
    timer.stop();
    timerMic.stop();
    deactiveTouche();
    myBar3->clear();
    myBar2->clear();

    for (PictureButton* start : {tunerSmall->bstart, tunerBig->bstart})
        unwireButton(start, this, kStartHandlers);
    for (PictureButton* stop : {tunerSmall->bstop, tunerBig->bstop})
        unwireButton(stop, this, kStopHandlers);
    detach(tunerSmall->fullscreen, &platform::PushButton::pressed, this, &Quavorel::mouseClick_fullscreen);
    detach(tunerBig->quitfullscreen, &platform::PushButton::pressed, this,
           &Quavorel::mouseClick_quitfullscreen);
    unwireTunerSettings();

    tunerSmall->hide();
    tunerBig->hide();
    // The next entry starts in the small view, and a flag left set would keep its level bar and
    // spectrum from being drawn.
    tunerFullScreen = false;
    // Comes last, once the microphone is cut off, the timers are stopped and the buttons are
    // unwired.
    if (quit)
        quitter();
}

// Shared with the harmonica screen.
void Quavorel::mouseClick_fullscreen()
{
    // One handler serves two screens, so the current module picks the views; any other module
    // changes nothing.
    if (currentModule == moduleId::kTuner) {
        ensureTunerViews();
        tunerBig->show();
        // update_display writes the neighbours' names only in full screen, so those of an earlier
        // visit would otherwise show until the next recognised note.
        tunerBig->noteprec->setText(QString());
        tunerBig->notesuiv->setText(QString());
        // Neither is drawn in full screen; the next tick would be late.
        myBar2->clear();
        myBar3->clear();
        attach(tunerBig->quitfullscreen, &platform::PushButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
        // From here the ticks leave out the level bar and the spectrum, and fill in the neighbours
        // and the needle instead.
        tunerFullScreen = true;
    } else if (currentModule == moduleId::kHarmonica) {
        harmoBig->show();
        harmoSmall->hide();
        attach(harmoBig->quitfullscreen, &platform::PushButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
    }
}

void Quavorel::mouseClick_quitfullscreen()
{
    if (currentModule == moduleId::kTuner) {
        ensureTunerViews();
        tunerBig->hide();
        detach(tunerBig->quitfullscreen, &platform::PushButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
        // Recognition is not interrupted: the following ticks draw the bar and the spectrum again.
        tunerFullScreen = false;
    } else if (currentModule == moduleId::kHarmonica) {
        // Unlike the tuner's, the harmonica's small view was hidden in full screen and has to be
        // shown again.
        harmoBig->hide();
        harmoSmall->show();
        detach(harmoBig->quitfullscreen, &platform::PushButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
    }
}
