#pragma once

#include "app/ListLayouts.h"
#include "app/Modules.h"
#include "app/NoteTable.h"
#include "app/PreferencesFile.h"
#include "platform/listkit/ListKit.h"
#include "platform/listkit/PickItem.h"
#include "platform/runtime/DeviceKeys.h"
#include "platform/runtime/IntervalTimer.h"
#include "platform/sound/VoiceBank.h"
#include "platform/stage/TextFormat.h"
#include "platform/stage/View.h"
#include "tuner/Estimation.h"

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

    // --- Composer (composer/Composer.cpp)
    platform::View* geneSmall = nullptr;
    platform::View* geneBig = nullptr;

    void init_generator();
    void stop_generator();

    // --- Metronome (metronome/Metronom.cpp)
    platform::View* metroSmall = nullptr;
    platform::IntervalTimer timerPendule{1000};

    void init_metronom();
    void stop_metronom();
    void penduleStop();
    void penduleStart();

    // --- Harmonica (harmonica/Harmonica.cpp)
    platform::View* harmoSmall = nullptr;
    platform::View* harmoBig = nullptr;

    void init_harmo();
    void stop_harmonica();
    void update_harmo_layout();
    void update_groove();
    void harmoScaleStop();

    // --- Circle of fifths (harmonica/Circle.cpp)
    platform::View* circleSmall = nullptr;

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
