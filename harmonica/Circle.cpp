#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/View.h"

// The circle of fifths: an empty view until its picture lands.

void Quavorel::buildCircleViews()
{
    circleSmall = screenView(QStringLiteral("circleSmall"));
}

void Quavorel::init_cercle()
{
    note(QStringLiteral("init_cercle"));
    circleSmall->show();
    runtime().setFrameRate(StandardRate);
    init_module();
}

void Quavorel::stop_cercle()
{
    note(QStringLiteral("stop_cercle"));
    circleSmall->hide();
    if (quit)
        quitter();
}
