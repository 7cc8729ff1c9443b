/*
 * Creates the composer's two screens, then switches the composer on and off. buildComposerViews
 * must run first, because init_generator and stop_generator both dereference the views it creates.
 * init_generator repairs stored settings, fills the lists, builds the note table, wires the
 * controls and starts the driver's output. stop_generator silences the sound, then undoes the
 * wiring and hides both views. What one wires or attaches, the other must unwire or detach, since
 * the same views serve every entry.
 */
#include "app/Quavorel.h"

#include "composer/ComposerViews.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "platform/stage/View.h"

#include <QLoggingCategory>

#include <array>

// The composer's entry and leaving.

namespace {

// Over the composer screen, below the module bar.
constexpr qreal kBigViewDepth = 1;

struct Caption
{
    // A pointer to member, so the table can be built before a GeneSmall exists; init_generator
    // applies it to geneSmall.
    platform::TextField* composer::GeneSmall::*field;
    const char16_t* en;
    const char16_t* fr;
    const char16_t* de;
};

// Any language but French and German reads English.
constexpr std::array<Caption, 10> kCaptions = {{
    {&composer::GeneSmall::txtvolume, u"Volume", u"Volume", u"Lautstärke"},
    {&composer::GeneSmall::txtoctave, u"Octave:", u"Octave:", u"Oktave:"},
    {&composer::GeneSmall::txtMIDIinstrument, u"Synthetic instrument:", u"Instrument de synthèse:",
     u"Synthetisches Instrument:"},
    {&composer::GeneSmall::txtrecord, u"record", u"Enregistrer", u"Aufzeichnen"},
    {&composer::GeneSmall::txtfrequence, u"Specific frequency to generate [Hz]:",
     u"Fréquence spécifique à générer [Hz]:", u"Spezifische Frequenz abzuspielen [Hz]:"},
    {&composer::GeneSmall::txtoctaveinf, u"Octave inf", u"Octave inf", u"untere Oktave"},
    {&composer::GeneSmall::txtoctavesup, u"Octave sup", u"Octave sup", u"obere Oktave"},
    {&composer::GeneSmall::txtoptions, u"Options:", u"Options:", u"Optionen:"},
    {&composer::GeneSmall::txtaccord, u"Multiple note (chord):", u"Notes multiples (Accord):",
     u"Mehrere Noten (Akkord):"},
    {&composer::GeneSmall::txtreffreq, u"Reference frequency [Hz]:", u"Fréquence de référence[Hz]:",
     u"Referenzfrequenz [Hz]:"},
}};

QString captionIn(const QString& language, const Caption& caption)
{
    // The match is exact: "fr" gives French, while a regional form such as "fr_CA" falls through
    // to English.
    if (language == QLatin1String("fr"))
        return QString::fromUtf16(caption.fr);
    if (language == QLatin1String("de"))
        return QString::fromUtf16(caption.de);
    return QString::fromUtf16(caption.en);
}

} // namespace

// Both views start hidden, and init_generator shows only the small one. The two button pointers
// set at the end are aliases into geneSmall, not separate objects.
void Quavorel::buildComposerViews()
{
    geneSmall = new composer::GeneSmall;
    geneBig = new composer::GeneBig;
    for (platform::View* view : std::initializer_list<platform::View*>{geneSmall, geneBig}) {
        m_stage.place(view, 0, 0);
        view->hide();
    }
    geneBig->setZValue(kBigViewDepth);
    // Drawn with the views and never changed.
    geneSmall->txtplaystop->setText(QStringLiteral("Play / Stop"));
    geneBig->txtplaystop->setText(QStringLiteral("Play / Stop"));
    geneBig->txtrecord->setText(QStringLiteral("Rec"));
    b_intrumentCategoryC = geneSmall->b_intrumentCategoryC;
    b_intrumentC = geneSmall->b_intrumentC;
    composerClock = &platform::clockMs;
}

void Quavorel::init_generator()
{
    note(QStringLiteral("init_generator"));
    geneSmall->show();
    runtime().setFrameRate(HighRate);

    for (const Caption& caption : kCaptions)
        (geneSmall->*caption.field)->setText(captionIn(language, caption));

    PedaleEcho = false;
    TNOTE_mouseOver.fill(false);
    // A hand-edited file can hold what no control could set.
    amplitudeG = composer::enteredVolume(amplitudeG);
    // Must come before createNotes, which builds the table from this reference.
    referenceNoteG = composer::enteredReference(referenceNoteG);

    wireComposerControls(true);
    setComposerBusy(false);
    writeOctaveCaptions();

    populateCategories();
    // The stored index can only be checked once the categories are filled. It becomes 0 even when
    // the list is empty, so the isEmpty test below is still needed before at().
    if (MIDIgroupCIndex < 0 || MIDIgroupCIndex >= InstrumentCategoryC_constantes.size())
        MIDIgroupCIndex = 0;
    const QString category =
        InstrumentCategoryC_constantes.isEmpty() ? QString() : InstrumentCategoryC_constantes.at(MIDIgroupCIndex).label2;
    geneSmall->b_intrumentCategoryC->texte->setText(category);
    // Runs after the category index has been settled; the voice index is then checked against the
    // voice list in the same way.
    populateVoices();
    if (MIDInameCIndex < 0 || MIDInameCIndex >= InstrumentC_constantes.size())
        MIDInameCIndex = 0;
    geneSmall->b_intrumentC->texte->setText(
        InstrumentC_constantes.isEmpty() ? QString() : InstrumentC_constantes.at(MIDInameCIndex).label2);
    platform::attach(b_intrumentCategoryC, &platform::PictureButton::released, this,
                     &Quavorel::b_intrumentCategoryC_UP);
    platform::attach(b_intrumentC, &platform::PictureButton::released, this, &Quavorel::b_intrument_UP);
    // The voice index counts as a MIDI instrument only in the kMidi category. In another category,
    // voice 14 leaves InstrumentMIDI at 0.
    InstrumentMIDI = category == platform::VoiceBank::kMidi ? MIDInameCIndex : 0;

    // The key labels below are read from notes by key number, so the table has to be built first.
    createNotes(referenceNoteG);
    for (composer::Keyboard* keyboard : {geneSmall->keyboard, geneBig->keyboard}) {
        for (composer::KeyPicture* key : keyboard->keys())
            key->nom->setText(shownName(notes[static_cast<std::size_t>(key->keyNumber())], international));
    }
    wireComposerKeys(true);

    // The low-pass starts open. All three slots are set before output starts, so the first sound
    // already passes through them.
    _driver->setEffectSlot(0, platform::LowPassFilter{1, 0});
    _driver->setEffectSlot(1, platform::StereoDelay{200, 0.2, false});
    _driver->setEffectSlot(2, platform::StereoChorus{20, 0.2, 4, 20});
    _driver->clearSequence();
    _driver->startOutput();
    _driver->setMasterVolume(amplitudeG);

    init_module();
}

// Sound stops first, then the input handlers go, and the views are hidden last. init_generator can
// then enter again on the same views.
void Quavorel::stop_generator()
{
    note(QStringLiteral("stop_generator"));
    tone.stopMusic();
    _driver->stopOutput();
    platform::detach(b_intrumentCategoryC, &platform::PictureButton::released, this,
                     &Quavorel::b_intrumentCategoryC_UP);
    platform::detach(b_intrumentC, &platform::PictureButton::released, this, &Quavorel::b_intrument_UP);
    // An open list would act on a screen that is no longer shown.
    hidePickList(PickListId::Category);
    hidePickList(PickListId::Voice);
    // Only the table's flags are cleared here: output has already stopped, and a flag left set
    // would still mark its note as sounding at the next entry.
    for (NoteEntry& entry : notes)
        entry.sounding = false;
    finishRecording();
    deactiveToucheG();
    wireComposerKeys(false);
    wireComposerControls(false);
    geneSmall->hide();
    geneBig->hide();
    geneFullScreen = false;
    // A pending quit is acted on last, after the recording is finished and the controls are
    // unwired.
    if (quit)
        quitter();
}
