#pragma once

namespace platform {
class DrawingLayer;
class DropDownBox;
class PictureButton;
class Stage;
class View;
} // namespace platform

// The module bar, placed on the main view over every module screen, help
// page and the About page: the title strip, the module box, the help
// button and the small logo. Each is shown and hidden on its own, so they
// are separate items of the main view, not one view.
class ModuleBar
{
public:
    explicit ModuleBar(platform::Stage& stage);

    platform::View* titreC;
    platform::DropDownBox* module;
    platform::PictureButton* aideC;
    platform::PictureButton* logoSmallC;
};
