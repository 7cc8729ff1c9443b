/*
 * Creates the title strip, module box, help button and small logo and places them separately on
 * the stage. Since they have no common parent view, stacking depends on the depths set here, and
 * each item has to be shown or hidden by itself. init_home and init_module do that later.
 */
#include "app/ModuleBar.h"

#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/Palette.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stage.h"
#include "platform/stage/View.h"

namespace {

constexpr qreal kStripHeight = 80;
constexpr qreal kAccentHeight = 2;
const QColor kStripColour(0x18, 0x22, 0x2E);
// All three items are centred on the middle of the 80-pixel strip: 15 + 50 / 2, 10 + 60 / 2 and 8
// + 64 / 2 each give 40.
constexpr QPointF kModuleAt{12, 15};
constexpr QSizeF kModuleSize{250, 50};
constexpr QPointF kLogoAt{276, 10};
constexpr QSizeF kLogoSize{120, 60};
constexpr QPointF kHelpAt{404, 8};
constexpr qreal kHelpSize = 64;
// Above every screen, below the pick lists.
constexpr qreal kBarDepth = 10;

} // namespace

ModuleBar::ModuleBar(platform::Stage& stage)
    : titreC(new platform::View(QStringLiteral("titreC"))),
      module(new platform::DropDownBox(kModuleSize)),
      aideC(new platform::PictureButton(QStringLiteral("button_help"), QSizeF(kHelpSize, kHelpSize))),
      logoSmallC(new platform::PictureButton(QStringLiteral("logo_small"), kLogoSize))
{
    auto* strip = new platform::DrawingLayer(QSizeF(platform::Stage::kWidth, kStripHeight), titreC);
    strip->fillRect(QRectF(0, 0, platform::Stage::kWidth, kStripHeight), kStripColour);
    // Painted after the strip colour, which would otherwise cover it; it takes up the strip's
    // bottom two pixels, 78 to 80.
    strip->fillRect(QRectF(0, kStripHeight - kAccentHeight, platform::Stage::kWidth, kAccentHeight),
                    platform::kAccentColour);

    module->setObjectName(QStringLiteral("module"));
    aideC->setObjectName(QStringLiteral("aideC"));
    aideC->setHighlightOnHover(true);
    logoSmallC->setObjectName(QStringLiteral("logoSmallC"));

    stage.place(titreC, 0, 0);
    stage.place(module, kModuleAt.x(), kModuleAt.y());
    stage.place(logoSmallC, kLogoAt.x(), kLogoAt.y());
    stage.place(aideC, kHelpAt.x(), kHelpAt.y());
    titreC->setZValue(kBarDepth);
    // One step above the strip, which would otherwise compete with the controls at the same depth.
    module->setZValue(kBarDepth + 1);
    logoSmallC->setZValue(kBarDepth + 1);
    aideC->setZValue(kBarDepth + 1);
    titreC->hide();
    module->hide();
    logoSmallC->hide();
}
