#include "app/ModuleBar.h"
#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Stage.h"
#include "platform/stage/View.h"

namespace {

constexpr QPointF kPageAt{15, 80};
constexpr QPointF kAcceptAt{279, 11};
constexpr QPointF kDenyAt{384, 11};
constexpr QSizeF kAcceptSize{95, 58};
constexpr QSizeF kDenySize{86, 58};
constexpr int kButtonMargin = 10;
constexpr qreal kButtonDepth = 12;

} // namespace

void Quavorel::buildPageViews()
{
    globz = screenView(QStringLiteral("globz"));
    globzVesquel = screenView(QStringLiteral("globzVesquel"));
    globzTuner = screenView(QStringLiteral("globzTuner"));
    globzGene = screenView(QStringLiteral("globzGene"));
    globzMetro = screenView(QStringLiteral("globzMetro"));
    globzHarmo = screenView(QStringLiteral("globzHarmo"));

    acceptB = new platform::PushButton(kAcceptSize);
    acceptB->setObjectName(QStringLiteral("acceptB"));
    acceptB->setLabel(QStringLiteral("Accept"));
    denyB = new platform::PushButton(kDenySize);
    denyB->setObjectName(QStringLiteral("denyB"));
    denyB->setLabel(QStringLiteral("Deny"));
    for (platform::PushButton* button : {acceptB, denyB}) {
        button->setMargin(kButtonMargin);
        button->setZValue(kButtonDepth);
        stage().place(button, 0, 0);
        button->hide();
    }
    acceptB->setPos(kAcceptAt);
    denyB->setPos(kDenyAt);
}

// The help toggle opens the pages once they have their pictures.
void Quavorel::onHelp()
{
    note(QStringLiteral("onHelp"));
}

void Quavorel::aideLangue(platform::View* page)
{
    note(QStringLiteral("aideLangue ") + page->objectName());
    page->setPos(kPageAt);
    page->show();
}

void Quavorel::init_help(platform::View* page)
{
    note(QStringLiteral("init_help ") + page->objectName());
    if (currentModule != QLatin1String("helpLicense")) {
        init_module();
    } else {
        aideLangue(globz);
        acceptB->setTextFormat(textFormatBLANC);
        denyB->setTextFormat(textFormatBLANC);
        acceptB->show();
        denyB->show();
    }
    runtime().setFrameRate(StandardRate);
}

void Quavorel::stop_help(platform::View* page)
{
    note(QStringLiteral("stop_help ") + page->objectName());
    page->hide();
}
