#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/View.h"

// The tuner's screen: an empty view until the tuner lands.

void Quavorel::buildTunerViews()
{
    tunerSmall = screenView(QStringLiteral("tunerSmall"));
    tunerBig = screenView(QStringLiteral("tunerBig"));
}

void Quavorel::init_tuner()
{
    note(QStringLiteral("init_tuner"));
    tunerSmall->show();
    tunerBig->hide();
    runtime().setFrameRate(StandardRate);
    init_module();
}

void Quavorel::stop_tuner()
{
    note(QStringLiteral("stop_tuner"));
    tunerSmall->hide();
    tunerBig->hide();
    if (quit)
        quitter();
}
