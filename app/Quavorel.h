#pragma once

#include "app/NoteTable.h"
#include "platform/runtime/DeviceKeys.h"
#include "platform/runtime/IntervalTimer.h"
#include "platform/stage/TextFormat.h"

#include <QList>
#include <QObject>
#include <QString>

class SynthEngine;
class HomeView;
class ModuleBar;

namespace platform {
class DropDownBox;
class PictureButton;
class PushButton;
class Runtime;
class Stage;
class View;
} // namespace platform

// One row of a pick list: the shown text in font-size markup, the value
// given back, and for a bar row its caption.
struct PickItem
{
    QString label;
    QString label2;
    QString texte;
};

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
    Quavorel(platform::Stage& stage, platform::Runtime& runtime, QObject* parent = nullptr);
    ~Quavorel() override;

    platform::Stage& stage() const { return m_stage; }
    platform::Runtime& runtime() const { return m_runtime; }

    // --- Shell: start-up, switching, device keys, exit, deactivation (app/Quavorel.cpp)
    QString currentModule = QStringLiteral("vesquel");
    int moduleIndex = 0;
    bool quit = false;
    int StandardRate = 25;
    int HighRate = 30;
    bool ordinateur = false;
    SynthEngine* _driver = nullptr;
    int i = 0;
    int j = 0;
    int k = 0;
    int oct = 0;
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
    static constexpr double La440 = 440.0;
    QString language = QStringLiteral("en");
    QString international = QStringLiteral("english");
    bool modeDiese = true;
    double referenceNote = La440;
    NoteTable notes;
    int tessiture = 88;
    int octave_actu = 4;
    double beatNb = 60;
    bool is_Playing = false;

    // --- Preferences file (app/Quavorel.cpp stand-ins until the file lands)
    QString firstStart = QStringLiteral("yes");
    int versionXML = 24;
    QString versionNum = QStringLiteral("1.2.4");

    void read_config();
    void write_config();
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

    void onHelp();
    void aideLangue(platform::View* page);
    void init_help(platform::View* page);
    void stop_help(platform::View* page);

    // --- Pick lists and the module list (with the pick lists)

    // --- Tuner (tuner/Tuner.cpp)
    platform::View* tunerSmall = nullptr;
    platform::View* tunerBig = nullptr;
    int accuracyFFT = 16;
    int resolution = 1 << accuracyFFT;
    double facteur = 0;
    platform::IntervalTimer timer{500};
    platform::IntervalTimer timerMic{500};

    void init_tuner();
    void stop_tuner();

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

    // --- Harmonica (harmonica/Harmonica.cpp)
    platform::View* harmoSmall = nullptr;
    platform::View* harmoBig = nullptr;

    void init_harmo();
    void stop_harmonica();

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
    void openModuleList();
    void fillModuleBox();
    platform::View* pageFor(const QString& id) const;
    platform::View* screenView(const QString& name);
    void buildPageViews();
    void buildTunerViews();
    void buildComposerViews();
    void buildMetronomeViews();
    void buildHarmonicaViews();
    void buildCircleViews();

    platform::Stage& m_stage;
    platform::Runtime& m_runtime;
};
