/*
 * Builds the home screen from fixed pixel positions and creates its icons, texts, buttons and
 * language box as children of the view. The constructor does all the placing; captions and version
 * texts are left for the controller to fill in. Icons are reached by number through icon(), and
 * their object names carry the same number, which the controller reads back when one is released.
 * applyProjection later tilts the picture of the first icon alone.
 */
#include "app/HomeView.h"

#include "platform/stage/DropDownBox.h"
#include "platform/stage/Projection.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Place.h"
#include "platform/stage/TextField.h"

#include <array>

namespace {

constexpr qreal kIconSize = 120;
constexpr qreal kCaptionWidth = 150;
// The columns are 150 apart, the same as kCaptionWidth, so captions of neighbouring icons meet
// without overlapping. A wider caption needs wider columns.
constexpr std::array<qreal, 3> kColumns{30, 180, 330};
constexpr std::array<qreal, 2> kRows{262, 446};
constexpr int kCaptionPixels = 16;

constexpr QPointF kLogoAt{40, 88};
constexpr QSizeF kLogoSize{400, 160};
constexpr QPointF kLanguageAt{30, 636};
constexpr QSizeF kLanguageSize{220, 50};
// Centred on the same height as the language box: 629 + 64 / 2 and 636 + 50 / 2 both give 661.
constexpr QPointF kCloseAt{386, 629};
constexpr qreal kCloseSize = 64;
constexpr QPointF kVersion2At{30, 706};
constexpr QPointF kVersionAt{30, 742};
constexpr QPointF kVersionOSAt{30, 768};
// Shares its line with the system text. Each is half of kTextWidth, 210 wide, so that one ends at
// 240 and this one starts at 250.
constexpr QPointF kUpdateAt{250, 768};
constexpr qreal kTextWidth = 420;
constexpr qreal kSmallTextHeight = 26;
constexpr qreal kTitleTextHeight = 34;

// The tuning fork leans back a little and turns to the left.
constexpr double kForkYaw = -25.0;
constexpr double kForkPitch = 10.0;

const QColor kSecondaryText(0x8A, 0x9B, 0xB0);

platform::Icon* makeIcon(const char* name, const char* picture, int column, int row, QGraphicsItem* parent)
{
    const platform::TextFormat caption = platform::textFormat(kCaptionPixels, Qt::white, Qt::AlignHCenter);
    auto* icon = new platform::Icon(QString::fromLatin1(picture), QSizeF(kIconSize, kIconSize), caption,
                                    kCaptionWidth, parent);
    // Quavorel::icon_change takes the module index from the last digit of this name, so the name
    // must end in the icon's number.
    icon->setObjectName(QString::fromLatin1(name));
    icon->setHighlightOnHover(true);
    // The array access is unchecked: column must be 0 to 2 and row 0 or 1.
    icon->setPos(kColumns[static_cast<size_t>(column)], kRows[static_cast<size_t>(row)]);
    return icon;
}

platform::TextField* makeText(QPointF at, qreal width, qreal height, const platform::TextFormat& format,
                              QGraphicsItem* parent)
{
    return platform::placedText(parent, at, QSizeF(width, height), format);
}

} // namespace

HomeView::HomeView(QGraphicsItem* parent)
    : View(QStringLiteral("accueilC"), parent),
      languageC(platform::place<platform::DropDownBox>(this, kLanguageAt, "languageC", kLanguageSize)),
      icon1(makeIcon("icon1", "icon_tuner", 0, 0, this)),
      icon2(makeIcon("icon2", "icon_composer", 1, 0, this)),
      icon3(makeIcon("icon3", "icon_metronome", 2, 0, this)),
      icon4(makeIcon("icon4", "icon_harmonica", 0, 1, this)),
      icon5(makeIcon("icon5", "icon_circle", 1, 1, this)),
      icon6(makeIcon("icon6", "icon_about", 2, 1, this)),
      version(makeText(kVersionAt, kTextWidth, kSmallTextHeight, platform::textFormat(18, Qt::white), this)),
      version2(makeText(kVersion2At, kTextWidth, kTitleTextHeight,
                        platform::textFormat(26, Qt::white, Qt::AlignLeft, true), this)),
      versionOS(makeText(kVersionOSAt, kTextWidth / 2, kSmallTextHeight, platform::textFormat(16, kSecondaryText),
                         this)),
      update(makeText(kUpdateAt, kTextWidth / 2, kSmallTextHeight,
                      platform::textFormat(16, kSecondaryText, Qt::AlignRight), this)),
      logoC(platform::place<platform::PictureButton>(this, kLogoAt, "logoC", QStringLiteral("logo_large"), kLogoSize)),
      b_close(platform::place<platform::PictureButton>(this, kCloseAt, "b_close", QStringLiteral("button_close"),
                                                       QSizeF(kCloseSize, kCloseSize)))
{
    // The second text of a row is the value languageC_change compares with "fr" and "de". The
    // controller keeps the selection as a row index, so reordering the rows changes which language
    // a kept index selects.
    languageC->setRows({{QStringLiteral("English"), QStringLiteral("en")},
                        {QStringLiteral("Français"), QStringLiteral("fr")},
                        {QStringLiteral("Deutsch"), QStringLiteral("de")}});
    b_close->setHighlightOnHover(true);
}

// Numbers start at 1 and the array at 0, so icon(1) is icons[0]. Any k outside 1 to 6, such as 0
// or 7, gives null, which callers must not dereference.
platform::Icon* HomeView::icon(int k) const
{
    const std::array<platform::Icon*, 6> icons{icon1, icon2, icon3, icon4, icon5, icon6};
    if (k < 1 || k > static_cast<int>(icons.size()))
        return nullptr;
    return icons[static_cast<size_t>(k - 1)];
}

void HomeView::applyProjection(const platform::Projection& perspective)
{
    // The rectangle is in the icon's own coordinates, while scenePos places it in the scene. The
    // transform is worked out for the current position, so it has to be applied again if the icon
    // moves.
    const QRectF picture(QPointF(0, 0), icon1->pictureSize());
    icon1->setPictureTransform(
        platform::tiltTransform(perspective, picture, icon1->scenePos(), kForkYaw, kForkPitch));
}
