/*
 * Places the circle-of-fifths view on the stage hidden, then shows and hides it as its module
 * starts and stops. buildCircleViews has to run first, because the other two methods use
 * circleSmall unchecked. Every start rewrites the captions and labels, so a language changed in
 * between shows at the next start.
 */
#include "app/Quavorel.h"
#include "harmonica/CircleViews.h"
#include "harmonica/HarmonicaModel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/Stage.h"

// The circle of fifths: a static picture whose texts follow the UI language.

void Quavorel::buildCircleViews()
{
    circleSmall = new harmonica::CircleSmall;
    m_stage.place(circleSmall, 0, 0);
    circleSmall->hide();
}

void Quavorel::init_cercle()
{
    note(QStringLiteral("init_cercle"));
    runtime().setFrameRate(StandardRate);
    circleSmall->show();
    const harmonica::Language lang = harmonica::languageOf(language);
    const harmonica::CircleCaptions captions = harmonica::circleCaptions(lang);
    circleSmall->txtTitle->setText(captions.txtTitle);
    circleSmall->txtQuintes->setText(captions.txtQuintes);
    circleSmall->txtQuartes->setText(captions.txtQuartes);
    circleSmall->txtMajeur->setText(captions.txtMajeur);
    circleSmall->txtMineur->setText(captions.txtMineur);
    circleSmall->txtOrdreDiese->setText(captions.txtOrdreDiese);
    circleSmall->txtOrdreBemol->setText(captions.txtOrdreBemol);
    const QStringList& keys = harmonica::keyNames(lang);
    // The names are gone through twice: labels 12 to 23 wrap round to the same keys, so labels 3
    // and 15 share name 3.
    for (int label = 0; label < harmonica::CircleSmall::kLabels; ++label)
        circleSmall->txt[static_cast<std::size_t>(label)]->setText(keys.at(label % harmonica::kKeys));
    init_module();
}

void Quavorel::stop_cercle()
{
    note(QStringLiteral("stop_cercle"));
    circleSmall->hide();
    if (quit)
        quitter();
}
