#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/View.h"

// The harmonica's screen: an empty view until the harmonica lands.

void Quavorel::buildHarmonicaViews()
{
    harmoSmall = screenView(QStringLiteral("harmoSmall"));
    harmoBig = screenView(QStringLiteral("harmoBig"));
}

void Quavorel::init_harmo()
{
    note(QStringLiteral("init_harmo"));
    harmoSmall->show();
    harmoBig->hide();
    runtime().setFrameRate(StandardRate);
    init_module();
}

void Quavorel::stop_harmonica()
{
    note(QStringLiteral("stop_harmonica"));
    harmoSmall->hide();
    harmoBig->hide();
    runtime().setFrameRate(StandardRate);
    if (quit)
        quitter();
}

// The chart, the groove and the playback land with the harmonica; until
// then the pick lists' calls into them do nothing but leave a trace.
void Quavorel::update_harmo_layout()
{
    note(QStringLiteral("update_harmo_layout"));
}

void Quavorel::update_groove()
{
    note(QStringLiteral("update_groove"));
}

void Quavorel::harmoScaleStop()
{
    note(QStringLiteral("harmoScaleStop"));
}
