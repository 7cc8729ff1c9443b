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
constexpr double kTermsReleaseMargin = 700;

// The terms page is one page for every language, and so are its buttons.
const QString kAcceptCaption = QStringLiteral("\u2713");
const QString kDenyCaption = QStringLiteral("\u2717");

PageView* asPage(platform::View* view)
{
    return qobject_cast<PageView*>(view);
}

platform::PushButton* makeTermsButton(const QString& name, const QString& caption)
{
    const QFontMetrics metrics(platform::fontOf(platform::textFormat(kButtonTextSize, Qt::white)));
    const QSizeF size(metrics.horizontalAdvance(caption) + 2 * kButtonMargin, metrics.height() + 2 * kButtonMargin);
    auto* button = new platform::PushButton(size);
    button->setObjectName(name);
    button->setLabel(caption);
    return button;
}

} // namespace

platform::View* Quavorel::placePage(PageView* page)
{
    stage().place(page, kPageAt.x(), kPageAt.y());
    page->hide();
    return page;
}

void Quavorel::buildPageViews()
{
    globz = placePage(PageView::whole(QStringLiteral("globz"), QStringLiteral("terms")));
    globzVesquel = placePage(PageView::withLanguages(QStringLiteral("globzVesquel"), QStringLiteral("about")));
    globzTuner = placePage(PageView::withLanguages(QStringLiteral("globzTuner"), QStringLiteral("help_tuner")));
    globzGene = placePage(PageView::withLanguages(QStringLiteral("globzGene"), QStringLiteral("help_composer")));
    globzMetro = placePage(PageView::withLanguages(QStringLiteral("globzMetro"), QStringLiteral("help_metronome")));
    globzHarmo = placePage(PageView::withLanguages(QStringLiteral("globzHarmo"), QStringLiteral("help_harmonica")));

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
    currentModule = module.helpId.toString();
    aideLangue(this->*module.helpPage);
    init_help(this->*module.helpPage);
}

void Quavorel::closeHelpPage(const ModuleEntry& owner)
{
    stop_help(this->*owner.helpPage);
    currentModule = owner.id.toString();
    (this->*owner.init)();
}

void Quavorel::aideLangue(platform::View* page)
{
    note(QStringLiteral("aideLangue ") + page->objectName());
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
        aideLangue(globz);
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
    attach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    runtime().setFrameRate(StandardRate);
}

void Quavorel::stop_help(platform::View* page)
{
    note(QStringLiteral("stop_help ") + page->objectName());
    page->hide();
    detach(&stage(), &platform::Stage::pointerPressed, this, &Quavorel::aideEnterScroll);
    detach(&stage(), &platform::Stage::pointerMoved, this, &Quavorel::aideScroll);
    detach(&stage(), &platform::Stage::pointerReleased, this, &Quavorel::aideStopScroll);
    m_pagePressed = false;
}

platform::View* Quavorel::draggedPage() const
{
    platform::View* page = pageFor(currentModule);
    return page ? page : globz;
}

double Quavorel::dragMargin() const
{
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
    if (m_pagePressed && globz->isVisible())
        scrollClipTween(pointer.y());
    m_pagePressed = false;
}

void Quavorel::scrollClip(platform::View* page, double pointerY, double margin)
{
    const PageView* view = asPage(page);
    const double height = view ? view->pictureHeight() : 0;
    page->setY(pageDragY(pos_ini, souris_ini, pointerY, height, margin));
}

void Quavorel::scrollClipTween(double pointerY)
{
    scrollClip(globz, pointerY, kTermsReleaseMargin);
}

void Quavorel::acceptB_change()
{
    note(QStringLiteral("accept"));
    firstStart = QStringLiteral("no");
    stop_help(globz);
    // The help button comes back with the screens.
    moduleBar->aideC->show();
    init_home();
    write_config();
}

void Quavorel::denyB_change()
{
    note(QStringLiteral("deny"));
    stop_help(globz);
    quitter();
}
