#include "app/Quavorel.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "composer/ComposerViews.h"
#include "harmonica/CircleViews.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stage.h"
#include "platform/stage/View.h"
#include "tuner/TunerViews.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreens, "quavorel.screens", QtWarningMsg)

using platform::attach;
using platform::detach;

namespace {

constexpr int kLargeText = 26;
constexpr int kSmallText = 18;

// The main view's projection, through which the tilted icon is drawn.
constexpr double kFieldOfView = 50.865837;
constexpr QPointF kProjectionCentre{275, 200};

} // namespace

Quavorel::Quavorel(platform::Stage& stage, platform::Runtime& runtime, platform::SynthEngine& driver,
                   QObject* parent)
    : QObject(parent), m_stage(stage), m_runtime(runtime)
{
    // The main view's content: every screen's views, hidden until shown.
    buildTunerViews();
    buildComposerViews();
    buildMetronomeViews();
    buildHarmonicaViews();
    buildCircleViews();
    buildPageViews();
    accueilC = new HomeView;
    m_stage.place(accueilC, 0, 0);
    moduleBar = new ModuleBar(m_stage);

    m_stage.setTouchPointInput(true);
    m_runtime.setKeepAwake(true);

    textFormatBLANC = platform::textFormat(kLargeText, Qt::white);
    cbFmt = platform::textFormat(kLargeText, Qt::black);
    textFormatBLANCptt = platform::textFormat(kSmallText, Qt::white);
    cbFmtptt = platform::textFormat(kSmallText, Qt::black);

    _driver = &driver;

    createNotes(La440);
    read_config();

    fillModuleBox();

    attach(&m_stage, &platform::Stage::closeRequested, this, &Quavorel::onWindowClose);
}

Quavorel::~Quavorel()
{
    // The stage outlives the controller; its items go with the controller.
    delete moduleBar->titreC;
    delete moduleBar->module;
    delete moduleBar->aideC;
    delete moduleBar->logoSmallC;
    delete moduleBar;
    delete accueilC;
    for (platform::View* view : moduleViews())
        delete view;
    delete acceptB;
    delete denyB;
}

void Quavorel::note(const QString& step)
{
    qCDebug(lcScreens) << step;
    Q_EMIT stepped(step);
}

platform::View* Quavorel::screenView(const QString& name)
{
    auto* view = new platform::View(name);
    m_stage.place(view, 0, 0);
    view->hide();
    return view;
}

std::vector<platform::View*> Quavorel::moduleViews() const
{
    return {tunerSmall, tunerBig, geneSmall, geneBig, metroSmall, harmoSmall, harmoBig, circleSmall,
            globz, globzVesquel, globzTuner, globzGene, globzMetro, globzHarmo};
}

platform::View* Quavorel::pageFor(const QString& id) const
{
    if (id == QLatin1String("helpTuner"))
        return globzTuner;
    if (id == QLatin1String("helpGenerator"))
        return globzGene;
    if (id == QLatin1String("helpMetronom"))
        return globzMetro;
    if (id == QLatin1String("helpHarmonica"))
        return globzHarmo;
    if (id == QLatin1String("helpVesquel"))
        return globzVesquel;
    if (id == QLatin1String("helpLicense"))
        return globz;
    return nullptr;
}

void Quavorel::added()
{
    note(QStringLiteral("added"));
    if (firstStart == QLatin1String("no")) {
        stop_help(globz);
        init_home();
    } else {
        stop_vesquel();
        // The terms page's own id, so its set-up follows whatever the
        // reading left.
        currentModule = QStringLiteral("helpLicense");
        init_help(globz);
    }
    m_stage.setProjection({kFieldOfView, kProjectionCentre});
    accueilC->applyProjection(m_stage.projection());
}

void Quavorel::leaveShownScreen()
{
    if (currentModule == QLatin1String("tuner"))
        stop_tuner();
    else if (currentModule == QLatin1String("generator"))
        stop_generator();
    else if (currentModule == QLatin1String("metronom"))
        stop_metronom();
    else if (currentModule == QLatin1String("harmonica"))
        stop_harmonica();
    else if (currentModule == QLatin1String("cercle"))
        stop_cercle();
    else if (currentModule == QLatin1String("vesquel"))
        stop_vesquel();
    else if (platform::View* page = pageFor(currentModule))
        stop_help(page);
}

void Quavorel::switch_module(int index)
{
    note(QStringLiteral("switch_module %1").arg(index));
    leaveShownScreen();
    write_config();
    switch (index) {
    case 0:
        currentModule = QStringLiteral("vesquel");
        init_home();
        break;
    case 1:
        currentModule = QStringLiteral("tuner");
        init_tuner();
        break;
    case 2:
        currentModule = QStringLiteral("generator");
        init_generator();
        break;
    case 3:
        currentModule = QStringLiteral("metronom");
        init_metronom();
        break;
    case 4:
        currentModule = QStringLiteral("harmonica");
        init_harmo();
        break;
    case 5:
        currentModule = QStringLiteral("cercle");
        init_cercle();
        break;
    case 6:
        currentModule = QStringLiteral("helpVesquel");
        aideLangue(globzVesquel);
        init_help(globzVesquel);
        break;
    default:
        break;
    }
}

void Quavorel::_onKeyDown(platform::KeyPress& press)
{
    if (press.key() == platform::DeviceKey::Back) {
        press.preventDefault();
        backKey();
        return;
    }
    if (press.key() == platform::DeviceKey::Menu || press.keyCode() == platform::kContextMenuKeyCode) {
        press.preventDefault();
        openModuleList();
    }
    // SEARCH and every other key: nothing, and their default action stays.
}

void Quavorel::backKey()
{
    // No way out by BACK writes the preferences.
    const QString& id = currentModule;
    if (id == QLatin1String("tuner")) {
        quit = true;
        stop_tuner();
    } else if (id == QLatin1String("generator")) {
        quit = true;
        stop_generator();
    } else if (id == QLatin1String("metronom")) {
        quit = true;
        stop_metronom();
    } else if (id == QLatin1String("harmonica")) {
        quit = true;
        stop_harmonica();
    } else if (id == QLatin1String("helpTuner")) {
        stop_help(globzTuner);
        currentModule = QStringLiteral("tuner");
        init_tuner();
    } else if (id == QLatin1String("helpGenerator")) {
        stop_help(globzGene);
        currentModule = QStringLiteral("generator");
        init_generator();
    } else if (id == QLatin1String("helpMetronom")) {
        stop_help(globzMetro);
        currentModule = QStringLiteral("metronom");
        init_metronom();
    } else if (id == QLatin1String("helpHarmonica")) {
        stop_help(globzHarmo);
        currentModule = QStringLiteral("harmonica");
        init_harmo();
    } else if (id == QLatin1String("helpVesquel")) {
        stop_help(globzVesquel);
        currentModule = QStringLiteral("vesquel");
        init_home();
    } else {
        // Home, the circle of fifths (not stopped first), the terms page and
        // any other id end the system at once.
        quitter();
    }
}

void Quavorel::quitter()
{
    note(QStringLiteral("quitter"));
    m_runtime.setKeepAwake(false);
    m_runtime.exitApp();
}

void Quavorel::app_close_up()
{
    quit = true;
    write_config();
}

void Quavorel::onWindowClose()
{
    note(QStringLiteral("window close"));
    // Closing the terms unanswered is declining them: nothing is written.
    if (currentModule == QLatin1String("helpLicense")) {
        denyB_change();
        return;
    }
    leaveShownScreen();
    quit = true;
    write_config();
}

void Quavorel::onDeactivate()
{
    note(QStringLiteral("onDeactivate"));
    if (currentModule == QLatin1String("metronom")) {
        penduleStop();
    } else if (currentModule == QLatin1String("harmonica")) {
        _driver->stopOutput();
        m_runtime.setFrameRate(StandardRate);
    }
}

// A metronome or harmonica stopped by deactivation stays silent until the
// user starts it again.
void Quavorel::onActivate() {}

void Quavorel::stageFocusListenerOut()
{
    detach(&m_stage, &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
}

void Quavorel::stageFocusListenerIn()
{
    attach(&m_stage, &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
}
