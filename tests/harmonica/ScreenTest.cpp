/*
 * Checks what the small and full-screen harmonica views show and store, from the first entry with
 * shipped settings to choices in the boxes, tempo and octave buttons, and languages. A test sets a
 * control, emits its signal by hand and then reads the controller's values, the views, the
 * recorded steps and calls, or the saved preferences. The views and the metronome share the
 * controller's values, so a change made in one place is looked for in the others.
 */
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
    // switch_module is called directly because enter() would empty the call list that is checked
    // below.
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
    // Drawn as marked: a corner of cell 1's face (C, in the scale) blue, of
    // cell 0's (D♯, out of it) black.
    const QImage shown = render();
    // Maps a point inside the cell to the scene, which is also its pixel in the picture because
    // render() draws at scale 1.
    auto faceColour = [&](const QGraphicsItem* cell) {
        return shown.pixelColor(cell->mapToScene(QPointF(4, 6)).toPoint());
    };
    EXPECT_EQ(faceColour(small().t[1]), QColor(0x33, 0x99, 0xFF));
    EXPECT_EQ(faceColour(small().t[0]), QColor(0x00, 0x00, 0x00));
}

// Positions are fifths: song key = harmonica key + 7 * (position - 1), modulo 12. Third position
// on C gives 14, so D; twelfth gives 77, so F. In mode 1 the harmonica stays put for a new
// position or song key. In mode 0 the song key stays put for a new harmonica or position, but a
// new song key keeps the position: E in second position needs 4 - 7 = -3, an A harmonica.
TEST_F(HarmonicaScreenTest, ComboChoicesKeepTheRelationRedrawRebuildAndWrite)
{
    struct Choice {
        int mode;
        // A pointer to member lets the table name a box before start() has launched the controller
        // that owns the screen.
        platform::DropDownBox* harmonica::HarmoSmall::*box;
        int row;
        const char* harp;
        const char* song;
        const char* position;
    };
    // From the shipped C harmonica in G, second position, each case afresh.
    const Choice choices[] = {
        {1, &harmonica::HarmoSmall::positionC, 2, "C", "D", "3rd"},
        {1, &harmonica::HarmoSmall::positionC, 11, "C", "F", "12th"},
        {1, &harmonica::HarmoSmall::tonaliteC, 4, "C", "E", "5th"},
        {0, &harmonica::HarmoSmall::harmonicaC, 2, "D", "G", "12th"},
        {0, &harmonica::HarmoSmall::positionC, 2, "F", "G", "3rd"},
        {0, &harmonica::HarmoSmall::tonaliteC, 4, "A", "E", "2nd"},
        {0, &harmonica::HarmoSmall::modeC, 1, "C", "G", "2nd"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.row);
        start({{QStringLiteral("harmoModeS"), QString::number(c.mode)}});
        enter(4);
        platform::DropDownBox* box = small().*c.box;
        // The row is set before the signal, since the handler works from the box's selection.
        box->setSelectedIndex(c.row);
        Q_EMIT box->changed(box);
        EXPECT_EQ(small().harmonicaC->selectedLabel(), QString::fromLatin1(c.harp));
        EXPECT_EQ(small().tonaliteC->selectedLabel(), QString::fromLatin1(c.song));
        EXPECT_EQ(small().positionC->selectedLabel(), QString::fromLatin1(c.position));
        // One choice gives one layout update, one groove rebuild and one write, in that order.
        // With the write last, the file holds the new key.
        EXPECT_EQ(steps.filter(QRegularExpression(QStringLiteral("^(update_|write_config)"))),
                  QStringList({"update_harmo_layout", "update_groove", "write_config"}));
        EXPECT_TRUE(storedText().contains(QStringLiteral("<tonalityS>%1</tonalityS>").arg(q->tonalityS)));
        EXPECT_EQ(big().txtPosition->text(), QStringLiteral("Position: %1.").arg(q->positionS));
        // A choice neither starts nor stops the output.
        EXPECT_EQ(synth.calls.filter(QStringLiteral("Output")), QStringList());
    }
    // Left, the screen's key boxes answer no more.
    q->switch_module(0);
    steps.clear();
    // The box can still take a new row, but with its signal unwired no step follows.
    small().harmonicaC->setSelectedIndex(5);
    Q_EMIT small().harmonicaC->changed(small().harmonicaC);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(HarmonicaScreenTest, TempoButtonsWriteBothScreensAndTheMetronomesPlayWritesBack)
{
    start({{QStringLiteral("beatNb"), QStringLiteral("100.5")}});
    enter(4);
    // A fractional tempo is shown as stored, and one press of tempoSup brings it to the whole
    // number 108.
    EXPECT_EQ(small().beat->text(), QStringLiteral("100.5"));
    Q_EMIT small().tempoSup->released(small().tempoSup);
    EXPECT_EQ(q->beatNb, 108);
    EXPECT_EQ(small().beat->text(), QStringLiteral("108"));
    EXPECT_EQ(q->metroSmall->beat->text(), QStringLiteral("108"));
    EXPECT_EQ(small().tempoText->text(), QStringLiteral("Moderato"));
    EXPECT_EQ(q->metroSmall->tempoText->text(), QStringLiteral("Moderato"));
    // 3600 / 108 is 33.3, so the header carries t33.
    EXPECT_TRUE(synth.calls.last().contains(QLatin1String(" t33$kt0")));
    EXPECT_EQ(small().tempoSup->frame(), platform::Frame::Unselected);
    EXPECT_TRUE(storedText().contains(QStringLiteral("<beatNb>108</beatNb>")));
    for (int press = 0; press < 3; ++press)
        Q_EMIT small().tempoInf->released(small().tempoInf);
    EXPECT_EQ(q->beatNb, 96);
    EXPECT_EQ(q->metroSmall->beat->text(), QStringLiteral("96"));
    EXPECT_EQ(q->metroSmall->tempoText->text(), QStringLiteral("Andante"));
    EXPECT_EQ(synth.calls.filter(QStringLiteral("Output")), QStringList());

    // The metronome's Play holds a typed 250 at 208, on both screens.
    q->timbre = QStringLiteral("wood");
    enter(3);
    q->metroSmall->beat->setText(QStringLiteral("250"));
    q->metroPlay_onClick();
    EXPECT_EQ(q->beatNb, 208);
    EXPECT_EQ(small().beat->text(), QStringLiteral("208"));
    q->penduleStop();
}

TEST_F(HarmonicaScreenTest, OctaveButtonsMoveTheGrooveAndTheScale)
{
    start();
    enter(4);
    Q_EMIT small().octaSup->released(small().octaSup);
    EXPECT_EQ(q->octave_actu, 5);
    // The number alone is compared; the word after it is left open.
    EXPECT_EQ(small().octaveG->text().left(2), QStringLiteral("5 "));
    // The last call is the groove's text, so the scale's new body is read from groove_txt_gamme.
    // Its G and A♯ stay in octave 5, and the notes from C on move to octave 6.
    EXPECT_TRUE(synth.calls.last().contains(QLatin1String("$kt0[o5l6gl12g]16o5")));
    EXPECT_EQ(q->groove_txt_gamme, QStringLiteral("l4o5go5a+o6co6c+o6do6f"));
    EXPECT_TRUE(storedText().contains(QStringLiteral("<octave_actu>5</octave_actu>")));
}

TEST_F(HarmonicaScreenTest, LanguagesAndFullScreen)
{
    start({{QStringLiteral("language"), QStringLiteral("de")}});
    enter(4);
    const QList<platform::DropDownBox::Row> positions = small().positionC->rows();
    ASSERT_EQ(positions.size(), 12);
    EXPECT_EQ(positions.front().label, QStringLiteral("1."));
    EXPECT_EQ(positions.back().label, QStringLiteral("12."));
    // Rows follow the semitones from C, so row 1 is C♯ or D♭ and row 11 is B, which German calls
    // H.
    EXPECT_EQ(small().harmonicaC->rows().at(1).label, QStringLiteral("Cis/Des"));
    EXPECT_EQ(small().tonaliteC->rows().at(11).label, QStringLiteral("H"));
    EXPECT_EQ(small().txtTitle->text(), QStringLiteral("Diatonisches Mundharmonika (Richterstimmung)"));
    EXPECT_EQ(big().txtHarmonica->text(), QStringLiteral("Mundharmonika: C"));
    EXPECT_EQ(q->ScaleC_constantes.at(0), QStringLiteral("Blues Tonleiter"));
    EXPECT_EQ(q->GrooveC_constantes.at(14), QStringLiteral("Konstante Noten 16-taktige Blues (Watermelone Man)"));

    // An unknown language code falls back to the English texts.
    start({{QStringLiteral("language"), QStringLiteral("xx")}});
    enter(4);
    EXPECT_EQ(small().positionC->selectedLabel(), QStringLiteral("2nd"));
    EXPECT_EQ(small().txtoctave->text(), QStringLiteral("Octave:"));
    EXPECT_EQ(big().txtTonality->text(), QStringLiteral("Tonality: G"));
    EXPECT_EQ(big().txtPosition->text(), QStringLiteral("Position: 2."));
    EXPECT_EQ(big().txtScale->text(), QStringLiteral("Scale: Blues Scale"));
    // Cell 14, a G♯, lies outside G blues. Cell 37, an A♯, belongs to it and so keeps the frame of
    // its kind.
    EXPECT_EQ(big().t[14]->currentFrame(), harmonica::kFrameOutOfScale);
    EXPECT_EQ(big().t[37]->currentFrame(), harmonica::kFrameWholeStep);

    // These two buttons answer to pressed, unlike the tempo and octave buttons, which answer to
    // released. The views trade places, with one of them shown at a time.
    Q_EMIT small().fullscreen->pressed(small().fullscreen);
    EXPECT_TRUE(big().isVisible());
    EXPECT_FALSE(small().isVisible());
    Q_EMIT big().quitfullscreen->pressed(big().quitfullscreen);
    EXPECT_FALSE(big().isVisible());
    EXPECT_TRUE(small().isVisible());
}

} // namespace
