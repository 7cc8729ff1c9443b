#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/View.h"

// The metronome's screen: an empty view until the metronome lands.

namespace {

// Phones do not swing the pendulum, so one frame a second is enough.
constexpr int kPhoneRate = 1;

} // namespace

void Quavorel::buildMetronomeViews()
{
    metroSmall = screenView(QStringLiteral("metroSmall"));
}

void Quavorel::init_metronom()
{
    note(QStringLiteral("init_metronom"));
    metroSmall->show();
    runtime().setFrameRate(ordinateur ? HighRate : kPhoneRate);
    init_module();
}

void Quavorel::stop_metronom()
{
    note(QStringLiteral("stop_metronom"));
    metroSmall->hide();
    if (quit)
        quitter();
}

// The metronome's sound, pendulum and beat lamps stop here once they exist.
void Quavorel::penduleStop()
{
    note(QStringLiteral("penduleStop"));
}

// The metronome's sound and pendulum start here once the metronome lands.
void Quavorel::penduleStart()
{
    note(QStringLiteral("penduleStart"));
}
