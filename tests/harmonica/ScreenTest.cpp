#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/SymbolButton.h"
#include "tests/harmonica/HarmonicaTest.h"

#include <gtest/gtest.h>

namespace {

using harmotest::HarmonicaTest;

class HarmonicaScreenTest : public HarmonicaTest
{
protected:
    harmonica::HarmoSmall& small() const { return *q->harmoSmall; }
    harmonica::HarmoBig& big() const { return *q->harmoBig; }
};

TEST_F(HarmonicaScreenTest, FirstEntryWithTheShippedSettings)
{
    start();
    q->switch_module(4);
    settle();
    EXPECT_TRUE(small().isVisible());
    EXPECT_FALSE(big().isVisible());
    EXPECT_EQ(small().harmonicaC->selectedLabel(), QStringLiteral("C"));
    EXPECT_EQ(small().tonaliteC->selectedLabel(), QStringLiteral("G"));
    EXPECT_EQ(small().positionC->selectedLabel(), QStringLiteral("2nd"));
    EXPECT_EQ(small().modeC->selectedLabel(), QStringLiteral("I have an harmonica & look for the key/position"));
    EXPECT_EQ(small().beat->text(), QStringLiteral("60"));
    EXPECT_EQ(small().tempoText->text(), QStringLiteral("Larghetto"));
    EXPECT_EQ(small().octaveG->text(), QStringLiteral("4 middle"));
    EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♯"));
    EXPECT_FALSE(small().bluesSchemaC->isVisible());
    EXPECT_FALSE(small().txtBar->isVisible());
    EXPECT_EQ(small().b_list_scale->texte->text(), QStringLiteral("Blues Scale"));
    EXPECT_EQ(small().b_list_groove->texte->text(), QStringLiteral("Swing rhythm 12-bar blues"));
    EXPECT_EQ(small().txtGamme->text(), QStringLiteral(" G A♯ C C♯ D F"));
    EXPECT_EQ(small().t[1]->symbole->text(), QStringLiteral("C"));
    EXPECT_EQ(small().t[41]->symbole->text(), QStringLiteral("C♯"));
    // The synthesizer ends silent, with the shipped groove pending.
    ASSERT_FALSE(synth.calls.isEmpty());
    EXPECT_EQ(synth.calls.back(), QStringLiteral("stopOutput"));
    EXPECT_TRUE(synth.calls.contains(
        QStringLiteral("compileSequence #TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t60$kt0[o4l6gl12g]16o4[l6cl12c]8"
                       "[o4l6gl12g]8[o4l6dl12d]4[o4l6cl12c]4[o4l6gl12g]7 o4l12ff+g")));
    EXPECT_FALSE(q->is_Playing);
    render().save(QStringLiteral(QUAVOREL_BINARY_DIR "/harmonica.png"));
    q->mouseClick_fullscreen();
    render().save(QStringLiteral(QUAVOREL_BINARY_DIR "/harmonica_big.png"));
}

} // namespace
