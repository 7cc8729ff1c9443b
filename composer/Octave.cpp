#include "app/Quavorel.h"

#include "app/Modules.h"
#include "composer/ComposerViews.h"
#include "platform/stage/PictureButton.h"

// The octave buttons, shared by both composer views and the harmonica
// screen. The harmonica screen writes its own octave caption, which
// update_harmo_layout redraws on every press.

using platform::Frame;
using platform::PictureButton;

void Quavorel::octaSup_onClick(PictureButton* button)
{
    octaveStep(button, +1);
}

void Quavorel::octaInf_onClick(PictureButton* button)
{
    octaveStep(button, -1);
}

void Quavorel::octaveStep(PictureButton* button, int delta)
{
    if (button)
        button->gotoFrame(Frame::Selected);
    const int stepped = composer::stepOctave(octave_actu, delta, composer::octaveRange(geneFullScreen));
    if (stepped != octave_actu) {
        octave_actu = stepped;
        writeOctaveCaptions();
        if (currentModule == moduleId::kHarmonica)
            update_groove();
    }
    // At the ends too: the held keys of the octave light again and the
    // octave reaches the file.
    deactiveToucheG();
    reactiveToucheG();
    update_harmo_layout();
    write_config();
    if (button)
        button->gotoFrame(Frame::Unselected);
}

void Quavorel::octa_OVER(PictureButton* button)
{
    if (button)
        button->gotoFrame(Frame::Selected);
}

void Quavorel::octa_OUT(PictureButton* button)
{
    if (button)
        button->gotoFrame(Frame::Unselected);
}

void Quavorel::writeOctaveCaptions()
{
    const int o = octave_actu;
    const composer::OctaveRange range = composer::octaveRange(geneFullScreen);
    geneSmall->octaveG->setText(composer::octaveCaption(o));
    geneSmall->octaveGplus->setText(composer::octaveStepCaption(o, 1, +1, range));
    geneSmall->octaveGmoins->setText(composer::octaveStepCaption(o, -1, -1, range));
    if (!geneFullScreen)
        return;
    geneBig->octaveG1->setText(composer::octaveCaption(o));
    geneBig->octaveG2->setText(composer::octaveCaption(o + 1));
    geneBig->octaveGplus->setText(composer::octaveStepCaption(o, 2, +1, range));
    geneBig->octaveGmoins->setText(composer::octaveStepCaption(o, -1, -1, range));
}
