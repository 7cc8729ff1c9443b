#pragma once

#include "platform/stage/View.h"

namespace platform {
class DropDownBox;
class Icon;
class PictureButton;
class TextField;
struct Projection;
} // namespace platform

// The home screen `accueilC`: five module icons and the About icon in a
// grid, the large logo above them, the language box, the close button and
// the version texts below.
class HomeView : public platform::View
{
    Q_OBJECT

public:
    explicit HomeView(QGraphicsItem* parent = nullptr);

    platform::DropDownBox* languageC;
    platform::Icon* icon1;
    platform::Icon* icon2;
    platform::Icon* icon3;
    platform::Icon* icon4;
    platform::Icon* icon5;
    platform::Icon* icon6;
    platform::TextField* version;
    platform::TextField* version2;
    platform::TextField* versionOS;
    platform::TextField* update;
    platform::PictureButton* logoC;
    platform::PictureButton* b_close;

    // Icon k, 1 to 6.
    platform::Icon* icon(int k) const;

    // Draws the tuning fork in its fixed tilt through the main view's
    // perspective.
    void applyProjection(const platform::Projection& perspective);
};
