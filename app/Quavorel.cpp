#include "app/Quavorel.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/Modules.h"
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

// The warning threshold keeps the step trace silent by default; the category has to be enabled for
// debug output before note() prints anything.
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
    // The tuner's views and the pages are built when first needed.
    setUpTuner();
    buildComposerViews();
    buildMetronomeViews();
    buildHarmonicaViews();
    buildCircleViews();
    buildTermsButtons();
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
    // The bar goes after its four parts, because they are reached through its pointers.
    delete moduleBar;
    delete accueilC;
    for (platform::View* view : moduleViews())
        delete view;
    delete acceptB;
    delete denyB;
}

// The signal is emitted whether or not the log category is enabled, so listeners see the step
// either way.
void Quavorel::note(const QString& step)
{
    qCDebug(lcScreens) << step;
    Q_EMIT stepped(step);
}

// The caller keeps the returned pointer in a member. That member also has to appear in
// moduleViews(), the list the destructor deletes from.
platform::View* Quavorel::screenView(const QString& name)
{
    auto* view = new platform::View(name);
    m_stage.place(view, 0, 0);
    view->hide();
    return view;
}

std::vector<platform::View*> Quavorel::moduleViews() const
{
    std::vector<platform::View*> views{tunerSmall, tunerBig, geneSmall, geneBig, metroSmall,
                                       harmoSmall, harmoBig, circleSmall, globz, globzVesquel,
                                       globzTuner, globzGene, globzMetro, globzHarmo};
    // Those not built yet.
    std::erase(views, nullptr);
    return views;
}

platform::View* Quavorel::pageFor(QStringView id)
{
    if (id == moduleId::kTerms)
        return builtPage(&Quavorel::globz);
    const ModuleEntry* module = moduleByHelpId(id);
    return module ? builtPage(module->helpPage) : nullptr;
}

void Quavorel::added()
{
    note(QStringLiteral("added"));
    if (firstStart == QLatin1String("no")) {
        // A terms page never built was never shown.
        if (globz)
            stop_help(globz);
        init_home();
    } else {
        stop_vesquel();
        // The terms page's own id, so its set-up follows whatever the
        // reading left.
        currentModule = moduleId::kTerms.toString();
        init_help(builtPage(&Quavorel::globz));
    }
    m_stage.setProjection({kFieldOfView, kProjectionCentre});
    accueilC->applyProjection(m_stage.projection());
}

void Quavorel::leaveShownScreen()
{
    if (const ModuleEntry* module = moduleById(currentModule))
        (this->*module->stop)();
    else if (platform::View* page = pageFor(currentModule))
        stop_help(page);
}

void Quavorel::switch_module(int index)
{
    note(QStringLiteral("switch_module %1").arg(index));
    leaveShownScreen();
    write_config();
    if (const ModuleEntry* module = moduleAt(index)) {
        currentModule = module->id.toString();
        (this->*module->init)();
    } else if (index == kAboutIndex) {
        openHelpPage(*moduleById(moduleId::kHome));
    }
}

void Quavorel::_onKeyDown(platform::KeyPress& press)
{
    // On the desktop Escape first closes an open list, and only then is BACK.
    if (press.key() == platform::DeviceKey::Back && closeOpenList()) {
        press.preventDefault();
        return;
    }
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
    if (const ModuleEntry* module = moduleById(currentModule); module && module->stopBeforeQuit) {
        quit = true;
        (this->*module->stop)();
    } else if (const ModuleEntry* owner = moduleByHelpId(currentModule)) {
        closeHelpPage(*owner);
    } else {
        // Home, the circle of fifths (not stopped first), the terms page and
        // any other id end the system at once.
        quitter();
    }
}

// Exits without waiting for anything and without writing preferences.
void Quavorel::quitter()
{
    note(QStringLiteral("quitter"));
    m_runtime.setKeepAwake(false);
    m_runtime.exitApp();
}

// Makes no exit call of its own. The flag goes up before write_config(), so the write and its
// completion notice run with the exit already pending.
void Quavorel::app_close_up()
{
    quit = true;
    write_config();
}

void Quavorel::onWindowClose()
{
    note(QStringLiteral("window close"));
    // Closing the terms unanswered is declining them: nothing is written.
    if (currentModule == moduleId::kTerms) {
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
    if (currentModule == moduleId::kMetronome) {
        penduleStop();
    } else if (currentModule == moduleId::kHarmonica) {
        _driver->stopOutput();
        m_runtime.setFrameRate(StandardRate);
    }
}

// A metronome or harmonica stopped by deactivation stays silent until the
// user starts it again.
void Quavorel::onActivate() {}

// Must name the same signal, object and handler as stageFocusListenerIn(), or the connection made
// there would not be the one removed. Until it is attached again, key presses do not reach
// _onKeyDown().
void Quavorel::stageFocusListenerOut()
{
    detach(&m_stage, &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
}

void Quavorel::stageFocusListenerIn()
{
    attach(&m_stage, &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
}

bool Quavorel::closeOpenList()
{
    if (platform::DropDownBox* box = platform::DropDownBox::openBox()) {
        box->close();
        return true;
    }
    for (std::size_t i = 0; i < m_listContainers.size(); ++i) {
        if (m_listContainers[i] && m_listContainers[i]->isVisible()) {
            // As its close button would, then hidden: the module list has none.
            listClosed(static_cast<PickListId>(i));
            hidePickList(static_cast<PickListId>(i));
            return true;
        }
    }
    return false;
}
