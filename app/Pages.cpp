/*
 * Builds the pages on demand, opens and closes them from the help button, and drags the open one
 * by the stage's pointer signals. The id in currentModule is the state: a module's own id leads to
 * opening its page, a help id to closing it and starting the module again. A press records where
 * page and pointer stand, moves work from that record, and a release ends the drag. init_help
 * connects the press and release handlers and stop_help takes them off, so the two belong in
 * pairs. The terms page is left through its two buttons, which both go through stop_help first.
 */
#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/Modules.h"
#include "app/PageViews.h"
#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stage.h"
#include "platform/stage/TextFormat.h"
#include "platform/stage/View.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>

using platform::attach;
using platform::detach;

namespace {

constexpr QPointF kPageAt{15, kPageTop};
constexpr QPointF kAcceptAt{279, 11};
constexpr QPointF kDenyAt{384, 11};
constexpr int kButtonMargin = 10;
constexpr int kButtonTextSize = 26;
constexpr qreal kButtonDepth = 12;

// How far each page may be pulled up past its own end, in pixels.
constexpr double kHelpMargin = 600;
constexpr double kAboutMargin = 300;
constexpr double kTermsMoveMargin = 100;
// The larger margin stops the page sooner, so a release can bring it back down: at a height of
// 2000 a move may reach -1820, while the release allows no less than -1220.
constexpr double kTermsReleaseMargin = 700;

// The terms page is one page for every language, and so are its buttons.
const QString kAcceptCaption = QStringLiteral("\u2713");
const QString kDenyCaption = QStringLiteral("\u2717");

// Null for a null view and for a view of another class, so callers test the result.
PageView* asPage(platform::View* view)
{
    return qobject_cast<PageView*>(view);
}

platform::PushButton* makeTermsButton(const QString& name, const QString& caption)
{
    const QFontMetrics metrics(platform::fontOf(platform::textFormat(kButtonTextSize, Qt::white)));
    // The button grows with its caption: one 20 pixels wide gives 20 + 2 * 10 = 40.
    const QSizeF size(metrics.horizontalAdvance(caption) + 2 * kButtonMargin, metrics.height() + 2 * kButtonMargin);
    auto* button = new platform::PushButton(size);
    button->setObjectName(name);
    button->setLabel(caption);
    return button;
}

// Each page's wording takes a few milliseconds to lay out, and only the
// terms page can be the first screen: a page is built when first needed.
struct PageSource
{
    // The field that holds the page serves as its key: builtPage finds the row by it and stores
    // the new view through it.
    platform::View* Quavorel::*member;
    const char16_t* name;
    const char16_t* resource;
    bool languages;
};

constexpr std::array<PageSource, 6> kPageSources{{
    {&Quavorel::globz, u"globz", u"terms", false},
    {&Quavorel::globzVesquel, u"globzVesquel", u"about", true},
    {&Quavorel::globzTuner, u"globzTuner", u"help_tuner", true},
    {&Quavorel::globzGene, u"globzGene", u"help_composer", true},
    {&Quavorel::globzMetro, u"globzMetro", u"help_metronome", true},
    {&Quavorel::globzHarmo, u"globzHarmo", u"help_harmonica", true},
}};

} // namespace

platform::View* Quavorel::builtPage(platform::View* Quavorel::*member)
{
    // A reference to the field itself, so the assignment at the end is what the next call finds.
    platform::View*& page = this->*member;
    if (page)
        return page;
    const auto source = std::find_if(kPageSources.begin(), kPageSources.end(),
                                     [member](const PageSource& s) { return s.member == member; });
    // Every page member has its row; anything else has no page.
    if (source == kPageSources.end())
        return nullptr;
    const QString name = QString::fromUtf16(source->name);
    const QString resource = QString::fromUtf16(source->resource);
    auto* view = source->languages ? PageView::withLanguages(name, resource) : PageView::whole(name, resource);
    stage().place(view, kPageAt.x(), kPageAt.y());
    // Built hidden; aideLangue shows it.
    view->hide();
    // Under home, as if placed with the screens at start-up.
    if (accueilC)
        view->stackBefore(accueilC);
    page = view;
    return page;
}

// Has to run before init_help takes its terms branch, which uses both buttons directly.
void Quavorel::buildTermsButtons()
{
    acceptB = makeTermsButton(QStringLiteral("acceptB"), kAcceptCaption);
    denyB = makeTermsButton(QStringLiteral("denyB"), kDenyCaption);
    for (platform::PushButton* button : {acceptB, denyB}) {
        button->setZValue(kButtonDepth);
        stage().place(button, 0, 0);
        button->hide();
    }
    acceptB->setPos(kAcceptAt);
    denyB->setPos(kDenyAt);
}

void Quavorel::onHelp()
{
    note(QStringLiteral("onHelp"));
    menuHelp();
}

void Quavorel::menuHelp()
{
    moduleBar->module->close();
    // The module is stopped while currentModule still holds its own id. openHelpPage then puts the
    // help id there, and that sends the next press of the help button to the closing branch.
    if (const ModuleEntry* module = moduleById(currentModule); module && module->helpPage) {
        (this->*module->stop)();
        openHelpPage(*module);
    } else if (const ModuleEntry* owner = moduleByHelpId(currentModule)) {
        closeHelpPage(*owner);
    }
    // The circle of fifths has no page; the terms page is left only by its
    // buttons or BACK.
}

void Quavorel::openHelpPage(const ModuleEntry& module)
{
    // Set before init_help, which compares it with the terms id to choose its branch.
    currentModule = module.helpId.toString();
    platform::View* page = builtPage(module.helpPage);
    aideLangue(page);
    init_help(page);
}

void Quavorel::closeHelpPage(const ModuleEntry& owner)
{
    stop_help(builtPage(owner.helpPage));
    // The module's own id is back before its init runs, and the page's handlers are already off by
    // then.
    currentModule = owner.id.toString();
    (this->*owner.init)();
}

void Quavorel::aideLangue(platform::View* page)
{
    note(QStringLiteral("aideLangue ") + page->objectName());
    // An earlier drag may have left the page elsewhere; each opening starts at the top.
    page->setPos(kPageAt);
    page->show();
    if (PageView* view = asPage(page); view && page != globz)
        view->showLanguage(language);
}

void Quavorel::init_help(platform::View* page)
{
    note(QStringLiteral("init_help ") + page->objectName());
    if (currentModule != moduleId::kTerms) {
        init_module();
    } else {
        // No help button while the terms are unanswered: the deny button
        // takes its place.
        moduleBar->aideC->hide();
        aideLangue(builtPage(&Quavorel::globz));
        acceptB->setPos(kAcceptAt);
        denyB->setPos(kDenyAt);
        for (platform::PushButton* button : {acceptB, denyB}) {
            button->setMargin(kButtonMargin);
            button->setTextFormat(textFormatBLANC);
            button->show();
        }
        attach(acceptB, &platform::PushButton::clicked, this, &Quavorel::acceptB_change);
        attach(denyB, &platform::PushButton::clicked, this, &Quavorel::denyB_change);
    }
    attach(&stage(), &platform::Stage::pointerPressed, this, &Quavorel::aideEnterScroll);
    // aideStopScroll takes this connection off again, and aideEnterScroll renews it at the next
    // press.
    attach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    runtime().setFrameRate(StandardRate);
}

void Quavorel::stop_help(platform::View* page)
{
    note(QStringLiteral("stop_help ") + page->objectName());
    page->hide();
    detach(&stage(), &platform::Stage::pointerPressed, this, &Quavorel::aideEnterScroll);
    // The move handler is connected only during a drag, but a page can be closed in the middle of
    // one.
    detach(&stage(), &platform::Stage::pointerMoved, this, &Quavorel::aideScroll);
    detach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    m_pagePressed = false;
}

platform::View* Quavorel::draggedPage()
{
    platform::View* page = pageFor(currentModule);
    // With no page for the current id, the drag applies to the terms page, built here if need be.
    return page ? page : builtPage(&Quavorel::globz);
}

double Quavorel::dragMargin() const
{
    // Tested before the help ids, so About keeps its own margin even if a module lists it as a
    // help id.
    if (currentModule == moduleId::kAbout)
        return kAboutMargin;
    if (moduleByHelpId(currentModule))
        return kHelpMargin;
    return kTermsMoveMargin;
}

void Quavorel::aideEnterScroll(QPointF pointer)
{
    attach(&stage(), &platform::Stage::pointerMoved, this, &Quavorel::aideScroll);
    attach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    // Both starting points are taken once per press. Moves are measured from them and not from the
    // last position, so a pointer that overshoots a bound and comes back finds the page where it
    // was.
    pos_ini = draggedPage()->y();
    souris_ini = pointer.y();
    m_pagePressed = true;
}

void Quavorel::aideScroll(QPointF pointer)
{
    if (m_pagePressed)
        scrollClip(draggedPage(), pointer.y(), dragMargin());
}

void Quavorel::aideStopScroll(QPointF pointer)
{
    detach(&stage(), &platform::Stage::pointerMoved, this, &Quavorel::aideScroll);
    detach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    // A release with no press of its own on this page has no drag to end.
    if (m_pagePressed && globz && globz->isVisible())
        scrollClipTween(pointer.y());
    m_pagePressed = false;
}

void Quavorel::scrollClip(platform::View* page, double pointerY, double margin)
{
    const PageView* view = asPage(page);
    // A view that is not a PageView counts as height 0, which puts the bottom bound below the top
    // one and holds the view at kPageTop.
    const double height = view ? view->pictureHeight() : 0;
    page->setY(pageDragY(pos_ini, souris_ini, pointerY, height, margin));
}

void Quavorel::scrollClipTween(double pointerY)
{
    scrollClip(builtPage(&Quavorel::globz), pointerY, kTermsReleaseMargin);
}

void Quavorel::acceptB_change()
{
    note(QStringLiteral("accept"));
    // Set before write_config so that it is saved: settingsCurrent asks for "no" at the next
    // reading, and any other value makes the terms due again.
    firstStart = QStringLiteral("no");
    stop_help(builtPage(&Quavorel::globz));
    // The help button comes back with the screens.
    moduleBar->aideC->show();
    init_home();
    write_config();
}

void Quavorel::denyB_change()
{
    note(QStringLiteral("deny"));
    // Unlike acceptB_change, this leaves firstStart as it is.
    stop_help(builtPage(&Quavorel::globz));
    quitter();
}
