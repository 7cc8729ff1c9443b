#include "app/Quavorel.h"

#include "platform/mic/MicrophoneInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "tuner/Estimation.h"
#include "tuner/TunerViews.h"

#include <QAbstractButton>

#include <array>

using platform::attach;
using platform::detach;
using platform::Frame;
using platform::PictureButton;

namespace {

// Above the tuner's views and the module bar's strip, below the module box
// and every list screen, so that an open list is never painted over.
constexpr qreal kLayerDepth = 10.5;
constexpr qreal kBigViewDepth = 1;
// The piano octave is labelled C1 to B1.
constexpr int kFirstPianoRow = 3;

struct Caption
{
    platform::TextField* tuner::TunerSmall::*field;
    const char16_t* en;
    const char16_t* fr;
    const char16_t* de;
};

// The screen's captions; any language but French and German reads English.
constexpr std::array<Caption, 15> kCaptions = {{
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

QString inLanguage(const QString& language, const char16_t* en, const char16_t* fr, const char16_t* de)
{
    if (language == QLatin1String("fr"))
        return QString::fromUtf16(fr);
    if (language == QLatin1String("de"))
        return QString::fromUtf16(de);
    return QString::fromUtf16(en);
}

} // namespace

void Quavorel::buildTunerViews()
{
    tunerScreen = new tuner::TunerSmall;
    tunerFull = new tuner::TunerBig;
    tunerSmall = tunerScreen;
    tunerBig = tunerFull;
    for (platform::View* view : {tunerSmall, tunerBig}) {
        m_stage.place(view, 0, 0);
        view->hide();
    }
    tunerBig->setZValue(kBigViewDepth);
    defaultMicrophone = &platform::openDefaultMicrophone;
    analysis = std::make_shared<FrequencyEstimator>(resolution);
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
    tunerScreen->show();
    runtime().setFrameRate(StandardRate);

    for (const Caption& caption : kCaptions)
        (tunerScreen->*caption.field)->setText(inLanguage(language, caption.en, caption.fr, caption.de));
    tunerFull->txtreffreq->setText(tunerScreen->txtreffreq->text());

    for (PictureButton* start : {tunerScreen->bstart, tunerFull->bstart}) {
        attach(start, &PictureButton::released, this, &Quavorel::mouseClick_bstart);
        attach(start, &PictureButton::over, this, &Quavorel::bstart_OVER);
        attach(start, &PictureButton::out, this, &Quavorel::bstart_RELEASE_OUTSIDE);
        attach(start, &PictureButton::releasedOutside, this, &Quavorel::bstart_RELEASE_OUTSIDE);
        start->show();
    }
    for (PictureButton* stop : {tunerScreen->bstop, tunerFull->bstop}) {
        attach(stop, &PictureButton::released, this, &Quavorel::mouseClick_bstop);
        attach(stop, &PictureButton::over, this, &Quavorel::bstop_OVER);
        attach(stop, &PictureButton::out, this, &Quavorel::bstop_RELEASE_OUTSIDE);
        attach(stop, &PictureButton::releasedOutside, this, &Quavorel::bstop_RELEASE_OUTSIDE);
        stop->hide();
    }

    tunerScreen->fullscreen->setTextFormat(textFormatBLANC);
    tunerScreen->fullscreen->setLabel(inLanguage(language, u"Full screen", u"Plein écran", u"Vollbild"));
    tunerFull->quitfullscreen->setTextFormat(textFormatBLANC);
    tunerFull->quitfullscreen->setLabel(inLanguage(language, u"Close", u"Fermer", u"Schließen"));
    // Both act on the press: the views change under the pointer.
    attach(tunerScreen->fullscreen->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_fullscreen);
    attach(tunerFull->quitfullscreen->button(), &QAbstractButton::pressed, this,
           &Quavorel::mouseClick_quitfullscreen);
    tunerFull->hide();

    setUpTunerSettings();
    init_module();
    reCreateNotes();
    for (int key = 0; key < tuner::PianoOctave::kKeys; ++key)
        tunerScreen->pianoC->key(key)->nom->setText(tunerNoteText(kFirstPianoRow + key));
    applyStoredAnalysisSize();
    applyTimerRules();
}

void Quavorel::mouseClick_bstart()
{
    initMic();
    attach(&timer, &platform::IntervalTimer::tick, this, &Quavorel::timerHandler);
    attach(&timerMic, &platform::IntervalTimer::tick, this, &Quavorel::timerMicHandler);
    timer.start();
    timerMic.start();
    for (tuner::SymbolButton* start : {tunerScreen->bstart, tunerFull->bstart}) {
        start->hide();
        start->gotoFrame(Frame::Unselected);
    }
    tunerScreen->bstop->show();
    tunerFull->bstop->show();
}

void Quavorel::mouseClick_bstop()
{
    applyTimerRules();
    unsubscribeMic();
    timer.stop();
    timerMic.stop();
    deactiveTouche();
    tunerScreen->bstart->show();
    tunerFull->bstart->show();
    tunerScreen->bstop->hide();
    tunerFull->bstop->hide();
    for (platform::TextField* readout : {tunerScreen->mps, tunerScreen->temps, tunerFull->temps, tunerFull->temps2,
                                         tunerScreen->octaveText, tunerScreen->freqRe, tunerFull->noteprec,
                                         tunerFull->notesuiv})
        readout->setText(QString());
    myBar2->clear();
    myBar3->clear();
    _buffer.clear();
    tunerScreen->bstop->gotoFrame(Frame::Unselected);
    tunerFull->bstop->gotoFrame(Frame::Unselected);
}

void Quavorel::bstart_OVER()
{
    tunerScreen->bstart->gotoFrame(Frame::Selected);
    tunerFull->bstart->gotoFrame(Frame::Selected);
}

void Quavorel::bstart_RELEASE_OUTSIDE()
{
    tunerScreen->bstart->gotoFrame(Frame::Unselected);
    tunerFull->bstart->gotoFrame(Frame::Unselected);
}

void Quavorel::bstop_OVER()
{
    tunerScreen->bstop->gotoFrame(Frame::Selected);
    tunerFull->bstop->gotoFrame(Frame::Selected);
}

void Quavorel::bstop_RELEASE_OUTSIDE()
{
    tunerScreen->bstop->gotoFrame(Frame::Unselected);
    tunerFull->bstop->gotoFrame(Frame::Unselected);
}

void Quavorel::stop_tuner()
{
    note(QStringLiteral("stop_tuner"));
    _buffer.clear();
    tunerScreen->instrument->close();
    tunerScreen->inter->close();
    unsubscribeMic();
    timer.stop();
    timerMic.stop();
    deactiveTouche();
    myBar3->clear();
    myBar2->clear();

    for (PictureButton* start : {tunerScreen->bstart, tunerFull->bstart}) {
        detach(start, &PictureButton::released, this, &Quavorel::mouseClick_bstart);
        detach(start, &PictureButton::over, this, &Quavorel::bstart_OVER);
        detach(start, &PictureButton::out, this, &Quavorel::bstart_RELEASE_OUTSIDE);
        detach(start, &PictureButton::releasedOutside, this, &Quavorel::bstart_RELEASE_OUTSIDE);
    }
    for (PictureButton* stop : {tunerScreen->bstop, tunerFull->bstop}) {
        detach(stop, &PictureButton::released, this, &Quavorel::mouseClick_bstop);
        detach(stop, &PictureButton::over, this, &Quavorel::bstop_OVER);
        detach(stop, &PictureButton::out, this, &Quavorel::bstop_RELEASE_OUTSIDE);
        detach(stop, &PictureButton::releasedOutside, this, &Quavorel::bstop_RELEASE_OUTSIDE);
    }
    detach(tunerScreen->fullscreen->button(), &QAbstractButton::pressed, this, &Quavorel::mouseClick_fullscreen);
    detach(tunerFull->quitfullscreen->button(), &QAbstractButton::pressed, this,
           &Quavorel::mouseClick_quitfullscreen);
    unwireTunerSettings();

    tunerScreen->hide();
    tunerFull->hide();
    tunerFullScreen = false;
    if (quit)
        quitter();
}

// Shared with the harmonica screen.
void Quavorel::mouseClick_fullscreen()
{
    if (currentModule == QLatin1String("tuner")) {
        tunerFull->show();
        tunerFull->noteprec->setText(QString());
        tunerFull->notesuiv->setText(QString());
        attach(tunerFull->quitfullscreen->button(), &QAbstractButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
        tunerFullScreen = true;
    } else if (currentModule == QLatin1String("harmonica")) {
        // The harmonica's close button is wired here when its chart lands.
        harmoBig->show();
        harmoSmall->hide();
    }
}

void Quavorel::mouseClick_quitfullscreen()
{
    if (currentModule == QLatin1String("tuner")) {
        tunerFull->hide();
        detach(tunerFull->quitfullscreen->button(), &QAbstractButton::pressed, this,
               &Quavorel::mouseClick_quitfullscreen);
        tunerFullScreen = false;
    } else if (currentModule == QLatin1String("harmonica")) {
        // The harmonica's close button is unwired here when its chart lands.
        harmoBig->hide();
        harmoSmall->show();
    }
}
