#pragma once

#include "app/ListLayouts.h"
#include "app/Modules.h"
#include "app/NoteTable.h"
#include "app/PreferencesFile.h"
#include "composer/ComposerRules.h"
#include "harmonica/HarmonicaModel.h"
#include "platform/listkit/ListKit.h"
#include "platform/listkit/PickItem.h"
#include "platform/runtime/DeviceKeys.h"
#include "platform/runtime/IntervalTimer.h"
#include "platform/sound/SynthEngine.h"
#include "platform/sound/VoiceBank.h"
#include "platform/stage/TextFormat.h"
#include "platform/stage/View.h"
#include "metronome/Pendulum.h"
#include "tuner/Estimation.h"
#include "utils/Metronome.h"
#include "utils/MidiFile.h"
#include "utils/Note.h"
#include "utils/Tone.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HomeView;
class ModuleBar;

namespace platform {
class SynthEngine;
class DrawingLayer;
class DropDownBox;
class MicrophoneInput;
class PictureButton;
class PushButton;
class Runtime;
class Stage;
class View;
} // namespace platform

namespace harmonica {
class CircleSmall;
class HarmoBig;
class HarmoSmall;
} // namespace harmonica

namespace metronome {
class Lamp;
class MetroSmall;
} // namespace metronome

namespace composer {
class GeneBig;
class GeneSmall;
} // namespace composer

namespace tuner {
class TunerBig;
class TunerSmall;
} // namespace tuner

using PickItem = platform::PickItem;

// The application's one controller: every screen's fields and handlers,
// on the stage's single event thread. Each module is a pair of operations,
// an init that shows and wires its screen and a stop that silences,
// unwires and hides it; the shown screen is named by currentModule.
//
// Member functions live in the folder of the module they belong to.
class Quavorel : public QObject
{
    Q_OBJECT

public:
    // The synthesizer is made once by the caller, with 2048-frame blocks
    // and two channels, and outlives the controller.
    Quavorel(platform::Stage& stage, platform::Runtime& runtime, platform::SynthEngine& driver,
             QObject* parent = nullptr);
    ~Quavorel() override;

    platform::Stage& stage() const { return m_stage; }
    platform::Runtime& runtime() const { return m_runtime; }

    // --- Shell: start-up, switching, device keys, exit, deactivation (app/Quavorel.cpp)
    QString currentModule = moduleId::kHome.toString();
    int moduleIndex = 0;
    bool quit = false;
    int StandardRate = 25;
    int HighRate = 30;
    bool ordinateur = false;
    platform::SynthEngine* _driver = nullptr;
    platform::TextFormat textFormatBLANC;
    platform::TextFormat cbFmt;
    platform::TextFormat textFormatBLANCptt;
    platform::TextFormat cbFmtptt;

    void added();
    void switch_module(int index);
    void _onKeyDown(platform::KeyPress& press);
    void quitter();
    void app_close_up();
    void onDeactivate();
    void onActivate();
    void stageFocusListenerOut();
    void stageFocusListenerIn();
    // The desktop window closed: ends the system as the close button does,
    // after the shown screen's stop operation.
    void onWindowClose();

    // --- Shared state, read and written by several modules
    QString language = QStringLiteral("en");
    QString international = QStringLiteral("english");
    bool modeDiese = true;
    double referenceNote = La440;
    NoteTable notes;
    int octave_actu = 4;
    double beatNb = 60;
    bool is_Playing = false;

    // --- Preferences file (app/Preferences.cpp)
    // The settings kept across runs, each named like its element, with its
    // built-in default; language, international, modeDiese, referenceNote,
    // octave_actu and beatNb are with the shared state above.
    QString firstStart = QStringLiteral("yes");
    int versionXML = 24;
    QString versionNum = QStringLiteral("1.2.4");
    int instrumentS = 0;
    int refreshRateS = 500;
    double accuracyFFT = 16;
    bool echo = false;
    bool autoMic = true;
    int MIDIgroupCIndex = 0;
    int MIDInameCIndex = 0;
    int InstrumentMIDI = 0;
    bool PedaleEcho = false;
    double amplitudeG = 1;
    double referenceNoteG = La440;
    QString timbre = QStringLiteral("digital");
    double mesure = 4;
    int mesureIndex = 11;
    int timbreIndex = 2;
    int beatAccent = 1;
    double force = 0.9;
    int harmoModeS = 1;
    int harmonicaS = 0;
    int tonalityS = 7;
    int positionS = 2;
    int scaleS = 0;
    int schemaS = 0;
    int rythmeS = 0;

    void read_config();
    // "user" (the documents folder's copy) or "default" (the shipped one).
    std::optional<PrefDocument> read_config_local(const QString& copy);
    // Either copy may be none: the shipped one stands in for the user's,
    // the built-in values for the shipped one.
    void treat_config(const std::optional<PrefDocument>& user, const std::optional<PrefDocument>& shipped);
    void write_config();
    void write_config_local(const QByteArray& text);
    void WrittenComplete();

    // --- Note table (app/Notes.cpp)
    void createNotes(double RefFreq);
    void reCreateNotes();

    // --- Home screen and module bar (app/Home.cpp, app/HomeView, app/ModuleBar)
    HomeView* accueilC = nullptr;
    ModuleBar* moduleBar = nullptr;
    int languageCIndex = 0;
    QList<PickItem> list_menu;
    QString OS;

    void init_home();
    void stop_vesquel();
    void init_languageC();
    void languageC_change();
    void icon_change(platform::PictureButton* icon);
    void init_module();
    void module_change();

    // --- Help, About and terms pages (app/Pages.cpp)
    platform::View* globz = nullptr;
    platform::View* globzVesquel = nullptr;
    platform::View* globzTuner = nullptr;
    platform::View* globzGene = nullptr;
    platform::View* globzMetro = nullptr;
    platform::View* globzHarmo = nullptr;
    platform::PushButton* acceptB = nullptr;
    platform::PushButton* denyB = nullptr;

    double pos_ini = 0;
    double souris_ini = 0;

    void onHelp();
    void menuHelp();
    void aideLangue(platform::View* page);
    void init_help(platform::View* page);
    void stop_help(platform::View* page);
    void aideEnterScroll(QPointF pointer);
    void aideScroll(QPointF pointer);
    void aideStopScroll(QPointF pointer);
    void scrollClip(platform::View* page, double pointerY, double margin);
    void scrollClipTween(double pointerY);
    void acceptB_change();
    void denyB_change();
    // The page in that member, built the first time it is needed.
    platform::View* builtPage(platform::View* Quavorel::*member);

    // --- Pick lists and the module list (app/PickLists.cpp)
    platform::VoiceBank presets;
    platform::PickRows mesureC_constantes;
    platform::PickRows InstrumentCategoryC_constantes;
    platform::PickRows InstrumentC_constantes;
    QStringList ScaleC_constantes;
    QStringList GrooveC_constantes;
    // The buttons that open the lists, made by their module's screen; each
    // shows the choice in its text child `texte`.
    platform::PictureButton* b_mesureC = nullptr;
    platform::PictureButton* b_intrumentCategoryC = nullptr;
    platform::PictureButton* b_intrumentC = nullptr;
    platform::PictureButton* b_list_scale = nullptr;
    platform::PictureButton* b_list_groove = nullptr;

    void b_list_mesureC_UP();
    void inputListMesureC_click(int row);
    void goCloseMesureC();
    void b_intrumentCategoryC_UP();
    void inputListInstrumentCategoryC_click(int row);
    void goCloseInstrumentCategoryC();
    void b_intrument_UP();
    void inputListInstrumentC_click(int row);
    void goCloseInstrumentC();
    void b_list_scale_UP();
    void inputlistScaleC_click(int row);
    void goCloseScaleC();
    void b_list_groove_UP();
    void inputlistGrooveC_click(int row);
    void goCloseGrooveC();
    void inputListMenu_click(int row);
    void populateCategories();
    void populateVoices();

    platform::ListKit& listKit();
    // The container the list was last opened in (mesureCwide,
    // InstrumentCategoryC, InstrumentC, listScaleC, listGrooveC,
    // inputListMenu); null before its first opening.
    platform::View* listContainer(PickListId list) const;

    // --- Tuner: screen and displays (tuner/Tuner.cpp), capture and analysis
    //     (tuner/Analysis.cpp), settings (tuner/TunerSettings.cpp)
    tuner::TunerSmall* tunerSmall = nullptr;
    tuner::TunerBig* tunerBig = nullptr;
    int resolution = 1 << static_cast<int>(accuracyFFT);
    double facteur = 0;
    // Kept across ticks, as its transform plan is costly to make;
    // setAnalysisSize keeps it, resolution and facteur in step.
    FrequencyEstimator analysis{resolution};
    double maFreq = 0;
    std::vector<float> _buffer;
    // The microphone Start opened, owned here; none without a device.
    platform::MicrophoneInput* mic = nullptr;
    // Where Start asks for the default microphone (a test gives its own).
    std::function<std::unique_ptr<platform::MicrophoneInput>()> defaultMicrophone;
    platform::IntervalTimer timer{500};
    platform::IntervalTimer timerMic{500};
    // The delays as the timer rules give them; the timers run at them
    // rounded to whole milliseconds.
    double timerDelay = 500;
    double timerMicDelay = 500;
    bool tunerFullScreen = false;
    double H0 = 0;
    double maxi = 0;
    QString unit = QStringLiteral("Hz");
    platform::DrawingLayer* myBar2 = nullptr;
    platform::DrawingLayer* myBar3 = nullptr;

    void init_tuner();
    void stop_tuner();
    void mouseClick_bstart();
    void mouseClick_bstop();
    void bstart_OVER();
    void bstop_OVER();
    void bstart_RELEASE_OUTSIDE();
    void bstop_RELEASE_OUTSIDE();
    void mouseClick_fullscreen();
    void mouseClick_quitfullscreen();
    void deactiveTouche();
    void activeTouche(int row);
    void update_display(int row);
    void trace_spectre();
    void initMic();
    void micSampleDataHandler(const QList<float>& block);
    void timerMicHandler();
    int getActivityLevel() const;
    void adjustMic(int currentGain, int level);
    void setGain(int gain);
    void sliderMicGain_drag();
    void sliderMicGain_change();
    void timerHandler();
    double detection_FFT();
    int recognize(double f) const;
    void basisFreq_inc();
    void basisFreq_dec();
    void instrument_change();
    void inter_change();
    void dieseBemol_change();
    void echoSuppr_change();
    void autoMicLevel_change();
    void refreshRate_inc();
    void refreshRate_dec();
    void refreshRate_change();
    void accuracy_drag();
    void accuracy_change();
    // The note text of a row in the naming in use.
    QString tunerNoteText(int row) const;
    // Every readout of both views blank, as with no note.
    void clearTunerReadouts();
    // Analysis delay max(50, refreshRateS); level delay the shorter of that
    // and one block.
    void applyTimerRules();
    void applyLevelDelay();
    // N = 2^bits: a new transform, block and intensities.
    void setAnalysisSize(int bits);
    void applyStoredAnalysisSize();
    void setUpTunerSettings();
    void unwireTunerSettings();
    void unsubscribeMic();
    // Builds both views and the drawing layers, the first time only: every
    // path to them goes through init_tuner, or through this.
    void ensureTunerViews();

    // --- Composer: entry and leaving (composer/Composer.cpp), keys (composer/Keys.cpp),
    //     octave buttons shared with the harmonica (composer/Octave.cpp), controls
    //     (composer/Controls.cpp), recording (composer/Recording.cpp)
    composer::GeneSmall* geneSmall = nullptr;
    composer::GeneBig* geneBig = nullptr;
    bool accord = false;
    bool geneFullScreen = false;
    // Index: key number - 3 of the one-octave keys.
    std::array<bool, 12> TNOTE_mouseOver{};
    // octaveCName[o] names octave o, 0 to 8; composer::octaveName guards the rest.
    const std::array<QString, composer::kOctaveNames>& octaveCName = composer::octaveCName;
    // The tone's output, made at the first Play unless a test gave one;
    // declared before the tone, which stops it on going.
    std::unique_ptr<platform::SampleOutput> toneSound;
    Tone tone{La440, 0.25};
    bool recording = false;
    MidiFile Midi2{0};
    QString nomMIDI;
    std::vector<Note> notesMIDI;
    double tempsPrec = 0;
    double tempsActu = 0;
    // Milliseconds on the monotonic clock; a test sets its own.
    std::function<qint64()> composerClock;

    void init_generator();
    void stop_generator();
    // Single-note mode: a press on a one-octave key, and the pointer
    // coming over it (phones); a notice on a full-screen key.
    void TNOTE_onClick(platform::PictureButton* key);
    void TNOTE_over(platform::PictureButton* key);
    void GeneBig_note_onClick(platform::PictureButton* key);
    // Chord mode: a touch tap.
    void TNOTE_onTouch(platform::PictureButton* key);
    void GeneBig_note_onTouch(platform::PictureButton* key);
    void noteSimple(int m, platform::PictureButton* key);
    void noteMulti(int m, platform::PictureButton* key);
    // Starts `note` (a MIDI key) in the voice chosen now: the category row
    // MIDIgroupCIndex, the voice row MIDInameCIndex.
    void keyOn(int note);
    void keyOff(int note);
    // Releases every sounding note; the output keeps running.
    void allNoteOff();
    void deactiveToucheG();
    void reactiveToucheG();
    void activeToucheG(int row);
    // Shared by the octave buttons of both composer views and of the
    // harmonica screen: the pressed button shows its frames, every press
    // relights the keys, redraws the harmonica chart and writes the
    // preferences; a change of octave rewrites the composer's captions and,
    // on the harmonica screen, rebuilds the groove.
    void octaSup_onClick(platform::PictureButton* button);
    void octaInf_onClick(platform::PictureButton* button);
    void octa_OVER(platform::PictureButton* button);
    void octa_OUT(platform::PictureButton* button);
    void octaveStep(platform::PictureButton* button, int delta);
    // The octave captions of the composer screen, and of the full-screen
    // view while full screen is on.
    void writeOctaveCaptions();
    void synthePlay_onClick();
    void syntheStop_onClick();
    void synthePlay_OVER();
    void syntheStop_OVER();
    void syntheRecord_OVER();
    void synthePlay_RELEASE_OUTSIDE();
    void syntheStop_RELEASE_OUTSIDE();
    void syntheRecord_RELEASE_OUTSIDE();
    void volumeG_drag();
    void volumeG_change();
    void basisFreqG_dec();
    void basisFreqG_inc();
    void accordG_change();
    void mouseClick_fullscreenG();
    void mouseClick_quitfullscreenG();
    void syntheRecord_onClick();
    void ecrireNote(int n);
    // Writes the running recording's file and ends it; nothing without one.
    void finishRecording();
    // Play, Stop and Record of both views: busy hides Play and Record and
    // shows Stop.
    void setComposerBusy(bool busy);
    void wireComposerKeys(bool on);
    void wireComposerControls(bool on);

    // --- Metronome: screen and tempo (metronome/Metronom.cpp), sound (metronome/MetronomeSound.cpp)
    metronome::MetroSmall* metroSmall = nullptr;
    platform::IntervalTimer timerPendule{1000};
    // The output the click generator plays through, made at its first
    // start by metronomeOutput (a test gives its own); it outlives the
    // generator.
    std::unique_ptr<platform::SampleOutput> beatChannel;
    // Bar 4, tempo 60, phase 0, decay 1, index 0, 1175 Hz, 784 Hz, accent,
    // force 0.9, not a desktop.
    Metronome _metro{4, 60, 0, 1, 0, 1175, 784, 1, 0.9, false};
    std::function<std::unique_ptr<platform::SampleOutput>()> metronomeOutput;
    platform::SynthSequence _s1;
    // The synthesizer timbres' two lamps, on the metronome screen.
    metronome::Lamp* LED2 = nullptr;
    metronome::Lamp* LED3 = nullptr;
    bool mute = false;
    bool metroStarted = false;
    double pulsation = 0;
    double periode = 0;
    double _startTime = 0;
    bool areConstantListCreated = false;
    static constexpr double ampli = metronome::kAmpli;
    static constexpr double M = metronome::kBobMass;
    static constexpr double m = metronome::kWeightMass;
    static constexpr double L = metronome::kBobDepth;
    static constexpr double R = metronome::kBobRadius;
    static constexpr double echelle = metronome::kEchelle;
    static constexpr double g = metronome::kGravity;

    void init_metronom();
    void stop_metronom();
    // mode "curseur": value is the weight's height in pixels, and sets the
    // tempo; mode "texte": value is a tempo, and places the weight.
    void calcul(double value, const QString& mode);
    QString tempo(double b) const;
    void metroPlay_onClick();
    void penduleStopEvent();
    void metroPlay_OVER();
    void metroStop_OVER();
    void metroPlay_RELEASE_OUTSIDE();
    void metroStop_RELEASE_OUTSIDE();
    void dragstart();
    void penduleSlide();
    void dragstop();
    void timerPenduleHandler();
    void timbreG_change();
    void beatAccentG_change();
    void muteG_change();
    void penduleStop();
    void penduleStart();
    // What penduleStop does, without its step notice (for leaving and
    // restarting).
    void silenceMetronome();
    void _onBeat();
    // The lamps follow the sound as heard, at every display frame.
    void metronomeRender();

    // --- Harmonica: screen, model and tempo (harmonica/Harmonica.cpp), chart
    //     (harmonica/HarmonicaChart.cpp), playback (harmonica/HarmonicaPlayback.cpp)
    harmonica::HarmoSmall* harmoSmall = nullptr;
    harmonica::HarmoBig* harmoBig = nullptr;
    QString groove_txt;
    QString groove_txt_gamme;
    int lastNote = -1;
    int lastNote2 = -1;

    void init_harmo();
    void stop_harmonica();
    void modeC_change();
    void harmonica_change();
    void tonality_change();
    void position_change();
    void schema_change();
    void tempoSup_onClick(platform::PictureButton* button);
    void tempoInf_onClick(platform::PictureButton* button);
    void update_harmo_layout();
    void update_groove();
    void harmoScalePlay_UP();
    void groovePlay_UP();
    void harmoScaleStop_UP();
    void grooveStop_UP();
    void harmoScaleStop();
    void harmoNote_UP(platform::PictureButton* cell);
    // Lights the cells of `note` heard `correction` semitones above its
    // written number: the scale's lighting corrects by 0, a groove's by the
    // song key less G.
    void DisplayNote(int correction, int note);
    void _ShowNoteGamme(int note);
    void _ShowNoteGroove(int note);
    void harmoScalePlay_OVER();
    void harmoScalePlay_RELEASE_OUTSIDE();
    void harmoScaleStop_OVER();
    void harmoScaleStop_RELEASE_OUTSIDE();
    void groovePlay_OVER();
    void groovePlay_RELEASE_OUTSIDE();
    void grooveStop_OVER();
    void grooveStop_RELEASE_OUTSIDE();
    // One combo-box choice: the model moves, the chart and the groove
    // follow and the preferences are written.
    void harmoComboChosen(harmonica::HarmoCombo combo, int row);
    void harmoTempoStepped(platform::PictureButton* button, double tempo);
    void playHarmonica(const QString& body, void (Quavorel::*lighting)(int), platform::PictureButton* button);
    // Stops what plays: both lightings go, nothing is pending.
    void stopHarmonicaPlayback();
    void removeNoteLighting();
    void wireHarmonicaButtons(bool on);

    // --- Circle of fifths (harmonica/Circle.cpp, harmonica/CircleViews)
    harmonica::CircleSmall* circleSmall = nullptr;

    void init_cercle();
    void stop_cercle();

Q_SIGNALS:
    // Each init, stop, write and exit step as it happens, for diagnostics
    // and for tests that follow the screens.
    void stepped(const QString& step);

private:
    void note(const QString& step);
    void leaveShownScreen();
    void backKey();
    // Closes the open drop-down or pick list, if any; true when one was open.
    bool closeOpenList();
    // The window's key handler, and the focus listeners that detach and
    // attach it again.
    void listenToWindowKeys();
    void openModuleList();
    void fillModuleBox();
    platform::View* pageFor(QStringView id);
    // Shows a module's help page, or leaves it for the module's screen.
    void openHelpPage(const ModuleEntry& module);
    void closeHelpPage(const ModuleEntry& owner);
    platform::View* screenView(const QString& name);
    // Every module screen's and page's view: all hidden on the home screen.
    std::vector<platform::View*> moduleViews() const;
    void buildTermsButtons();
    platform::View* draggedPage();
    double dragMargin() const;
    platform::ListView* openPickList(PickListId list);
    // Opens the list with these rows, scrolled to its first offset.
    template <class Rows>
    void showPickList(PickListId list, const Rows& rows);
    void hidePickList(PickListId list);
    void listChosen(PickListId list, int row);
    void listClosed(PickListId list);
    void lockInstrumentButtons(bool locked);
    void lockHarmonicaListButtons(bool locked);
    bool chosenCategoryIsMidi() const;
    void setUpTuner();
    void buildTunerViews();
    void buildComposerViews();
    void buildMetronomeViews();
    void buildHarmonicaViews();
    void buildCircleViews();

    platform::Stage& m_stage;
    platform::Runtime& m_runtime;

    // Preferences writes whose completion notice has not come yet.
    int m_pendingWrites = 0;
    // A page drag began with a press since the page was shown.
    bool m_pagePressed = false;
    // Declared before the kit, so the kit goes first.
    std::array<std::unique_ptr<platform::View>, kPickLists.size()> m_listContainers;
    std::unique_ptr<platform::ListKit> m_listKit;
};
