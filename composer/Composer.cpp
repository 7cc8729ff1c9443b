/*
 * Creates the two generator views and switches them on entry and exit. buildComposerViews() must
 * run first, because the other two methods use its pointers.
 */
#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/View.h"

// The composer's screen: an empty view until the composer lands.

void Quavorel::buildComposerViews()
{
    geneSmall = screenView(QStringLiteral("geneSmall"));
    geneBig = screenView(QStringLiteral("geneBig"));
}

void Quavorel::init_generator()
{
    note(QStringLiteral("init_generator"));
    geneSmall->show();
    geneBig->hide();
    runtime().setFrameRate(HighRate);
    init_module();
}

void Quavorel::stop_generator()
{
    note(QStringLiteral("stop_generator"));
    geneSmall->hide();
    geneBig->hide();
    // A pending quit is carried out only after both views are hidden.
    if (quit)
        quitter();
}
