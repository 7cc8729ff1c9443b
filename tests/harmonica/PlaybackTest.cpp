/*
 * Drives the small harmonica screen by emitting its buttons' signals and checks the synthesizer
 * calls, the playing flag and the cell tints that follow. Notes are fed in by emitting
 * noteStarted, so the lighting is tested without waiting for playback. The recorded call list is
 * emptied before a step whose calls are compared whole. Cell colours carry the state: blue marks
 * the scale at rest, black clears the cells during play and red shows the sounding note.
 */
#include "harmonica/HarmonicaViews.h"
#include "platform/sound/SequenceCompiler.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/SymbolButton.h"
#include "tests/harmonica/HarmonicaTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using harmotest::HarmonicaTest;
using platform::Frame;

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x33, 0x99, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);

class HarmonicaPlaybackTest : public HarmonicaTest
{
protected:
    harmonica::HarmoSmall& small() const { return *q->harmoSmall; }

    void release(platform::PictureButton* button) { Q_EMIT button->released(button); }
    void hear(int note) { Q_EMIT synth.noteStarted(note); }

    // Compares colours exactly, so a test can check the whole set of lit cells and catch one left
    // lit by an earlier note.
    std::set<int> tinted(const QColor& colour) const
    {
        std::set<int> cells;
        for (int cell = 0; cell < harmonica::kCells; ++cell)
            if (small().t[static_cast<std::size_t>(cell)]->fond->tint() == colour)
                cells.insert(cell);
        return cells;
    }

    // Returns the sequence texts in the order sent; 16 is the length of the prefix with its space.
    QStringList compiled() const
    {
        QStringList texts;
        for (const QString& call : synth.calls)
            if (call.startsWith(QLatin1String("compileSequence ")))
                texts << call.mid(16);
        return texts;
    }
};

TEST_F(HarmonicaPlaybackTest, ScaleThenGrooveThenStopWithTheCellsLit)
{
    start();
    enter(4);
    release(small().harmoScalePlay);
    EXPECT_EQ(synth.calls, QStringList({"compileSequence #TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t60$"
                                        "l4o4go4a+o5co5c+o5do5f",
                                        "startOutput"}));
    EXPECT_TRUE(q->is_Playing);
    // Starting the scale takes the blue marks off all 42 cells before a note sounds.
    EXPECT_EQ(tinted(kBlack).size(), 42u);
    // The scale G A♯ C C♯ D F on a C harmonica, then round again.
    const std::pair<int, std::set<int>> scale[] = {{55, {6, 10}}, {58, {12}}, {60, {9, 16}}, {61, {18}},
                                                   {62, {17}},    {65, {21}}, {55, {6, 10}}};
    // Each set must match whole, so the cells of the previous note have to go out. The second 55
    // checks the step from the last note, 65, back to the first.
    for (const auto& [note, cells] : scale) {
        hear(note);
        EXPECT_EQ(tinted(kRed), cells) << note;
    }

    // A groove replaces the scale and lights by the song key: in C the
    // written G is the harmonica's C.
    synth.calls.clear();
    // Row 0 is first position, where the song key equals the C harmonica's, so tonalityS becomes
    // 0. The scale plays on through the change.
    q->harmoComboChosen(harmonica::HarmoCombo::Position, 0);
    EXPECT_EQ(q->tonalityS, 0);
    EXPECT_FALSE(synth.calls.contains(QStringLiteral("startOutput")));
    EXPECT_FALSE(synth.calls.contains(QStringLiteral("stopOutput")));
    release(small().groovePlay);
    EXPECT_TRUE(compiled().last().endsWith(QLatin1String("t60$kt-7[o4l6gl12g]16o4[l6cl12c]8[o4l6gl12g]8"
                                                         "[o4l6dl12d]4[o4l6cl12c]4[o4l6gl12g]7 o4l12ff+g")));
    EXPECT_EQ(synth.calls.last(), QStringLiteral("startOutput"));
    // The correction is song key minus 7: 55 + 0 - 7 = 48, the C of cell 1.
    hear(55);
    EXPECT_EQ(tinted(kRed), (std::set<int>{1}));
    // The written C and D lie below a C harmonica in C: nothing lights and
    // the last cell goes out.
    hear(48);
    EXPECT_TRUE(tinted(kRed).empty());

    // The scale's Stop stops the groove; only its own picture changes.
    small().grooveStop->gotoFrame(Frame::Selected);
    small().harmoScaleStop->gotoFrame(Frame::Selected);
    synth.calls.clear();
    release(small().harmoScaleStop);
    EXPECT_EQ(synth.calls, QStringList({"stopOutput", "clearSequence"}));
    EXPECT_FALSE(q->is_Playing);
    EXPECT_EQ(small().harmoScaleStop->frame(), Frame::Unselected);
    EXPECT_EQ(small().grooveStop->frame(), Frame::Selected);
    EXPECT_TRUE(tinted(kBlue).count(1)) << "the scale marking is back";
    const std::set<int> marked = tinted(kBlue);
    // A late note must not paint red over the restored marks.
    hear(55);
    EXPECT_EQ(tinted(kBlue), marked) << "no lighting after a stop";
    EXPECT_TRUE(tinted(kRed).empty());
}

TEST_F(HarmonicaPlaybackTest, ShippedGrooveLightsItsCellsAndAKeyChangeLightsByTheNewKey)
{
    start();
    enter(4);
    release(small().groovePlay);
    // Song key G gives a correction of 7 - 7 = 0, so each written note lights as it stands.
    const std::pair<int, std::set<int>> groove[] = {{55, {6, 10}}, {48, {1}}, {50, {2}},
                                                    {53, {8}},     {54, {7}}, {55, {6, 10}}};
    for (const auto& [note, cells] : groove) {
        hear(note);
        EXPECT_EQ(tinted(kRed), cells) << note;
    }
    // Song key D, harmonica G: the written G lights cells 6 and 10 while
    // the groove compiled in G plays on until the next Play.
    synth.calls.clear();
    // G is 7 and second position adds a fifth of 7: 14 less 12 is 2, D. The correction is then 2 -
    // 7 = -5, and 55 - 5 = 50 is the D of cells 6 and 10 on a G harmonica, whose cell 1 is 43.
    q->harmoComboChosen(harmonica::HarmoCombo::Harmonica, 7);
    q->harmoComboChosen(harmonica::HarmoCombo::Position, 1);
    EXPECT_EQ(q->tonalityS, 2);
    // The filter catches startOutput and stopOutput alike: the new text is compiled without
    // touching the output.
    EXPECT_EQ(synth.calls.filter(QStringLiteral("Output")), QStringList());
    EXPECT_TRUE(compiled().last().contains(QLatin1String("$kt-5")));
    EXPECT_TRUE(q->is_Playing);
    hear(55);
    EXPECT_EQ(tinted(kRed), (std::set<int>{6, 10}));
}

TEST_F(HarmonicaPlaybackTest, TapsPlayTheirCellAndLeaveThePlayingLook)
{
    start();
    enter(4);
    release(small().groovePlay);
    hear(55);
    synth.calls.clear();
    // The tap clears the groove from the synthesizer, releases held notes and starts the output
    // before its own note, yet is_Playing and the red cells stay as the groove left them.
    release(small().t[1]);
    EXPECT_EQ(synth.calls, QStringList({"clearSequence", "releaseAllNotes", "startOutput", "startNote 48"}));
    EXPECT_TRUE(q->is_Playing);
    EXPECT_EQ(tinted(kRed), (std::set<int>{6, 10}));

    // Deactivation stops the sound and leaves the look too.
    synth.calls.clear();
    q->onDeactivate();
    EXPECT_EQ(synth.calls, QStringList({"stopOutput"}));
    EXPECT_TRUE(q->is_Playing);
    EXPECT_EQ(tinted(kRed), (std::set<int>{6, 10}));

    struct Octave {
        int octave;
        std::set<int> sounding;
    };
    // At octave 0 the notes fall by 48: cell 9 goes from 60 to 12 and sounds, cell 12 from 58 to
    // 10 and is silent. At octave 8 they rise by 48, and cell 8 at 53 would reach 101, which is
    // silent too.
    std::set<int> low{9};
    for (int cell = 15; cell < harmonica::kCells; ++cell)
        low.insert(cell);
    for (const Octave& o : {Octave{0, low}, Octave{8, {0, 1, 2, 3}}}) {
        q->octave_actu = o.octave;
        std::set<int> sounded;
        for (int cell = 0; cell < harmonica::kCells; ++cell) {
            synth.calls.clear();
            release(small().t[static_cast<std::size_t>(cell)]);
            // A tap clears the sequence even when its cell has no playable note.
            EXPECT_EQ(synth.calls.first(), QStringLiteral("clearSequence"));
            if (!synth.calls.filter(QStringLiteral("startNote")).isEmpty())
                sounded.insert(cell);
        }
        EXPECT_EQ(sounded, o.sounding) << o.octave;
    }
    q->octave_actu = 5;
    synth.calls.clear();
    release(small().t[1]);
    EXPECT_EQ(synth.calls.last(), QStringLiteral("startNote 60"));
}

TEST_F(HarmonicaPlaybackTest, SharpFlatAndListsStopWhatPlays)
{
    start();
    enter(4);
    // Taken before play starts, since playing blackens the cells.
    const std::set<int> marked = tinted(kBlue);
    release(small().harmoScalePlay);
    small().grooveStop->gotoFrame(Frame::Selected);
    synth.calls.clear();
    small().dieseBemol->setSelected(false);
    Q_EMIT small().dieseBemol->changed(small().dieseBemol);
    EXPECT_FALSE(q->is_Playing);
    EXPECT_EQ(synth.calls, QStringList({"stopOutput", "clearSequence"}));
    EXPECT_EQ(small().grooveStop->frame(), Frame::Unselected);
    EXPECT_EQ(small().harmoScaleStop->frame(), Frame::Unselected);
    // Renamed in flats, the same cells marked.
    EXPECT_EQ(small().txtGamme->text(), QStringLiteral(" G B♭ C D♭ D F"));
    EXPECT_EQ(small().t[12]->symbole->text(), QStringLiteral("B♭"));
    EXPECT_EQ(tinted(kBlue), marked);
    EXPECT_EQ(small().dieseBemolText->text(), QStringLiteral("♭"));
    EXPECT_FALSE(q->modeDiese);
    release(small().harmoScalePlay);
    // The text goes straight from $ to the scale, with no kt, because the scale's notes are
    // written at pitch.
    EXPECT_TRUE(compiled().last().endsWith(QLatin1String("$l4o4go4b-o5co5d-o5do5f")));

    release(small().b_list_groove);
    EXPECT_FALSE(q->is_Playing);
    q->goCloseGrooveC();
}

TEST_F(HarmonicaPlaybackTest, LeavingUnwiresTheScreenAndItsLightingAndClosesItsList)
{
    start();
    enter(4);
    release(small().groovePlay);
    // The screen is left while the groove plays, so its note and button handlers must be gone;
    // beatNb staying at 60 shows that the tempo button is dead as well.
    q->switch_module(0);
    synth.calls.clear();
    hear(55);
    release(small().t[1]);
    release(small().groovePlay);
    release(small().tempoSup);
    EXPECT_TRUE(synth.calls.isEmpty()) << synth.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tinted(kRed).empty());
    EXPECT_EQ(q->beatNb, 60);

    // A list open on the screen closes with it, and its buttons answer
    // again at the next entry.
    enter(4);
    release(small().b_list_groove);
    ASSERT_TRUE(q->listContainer(PickListId::Groove)->isVisible());
    q->switch_module(0);
    EXPECT_FALSE(q->listContainer(PickListId::Groove)->isVisible());
    enter(4);
    release(small().b_list_scale);
    EXPECT_TRUE(q->listContainer(PickListId::Scale)->isVisible());
    q->goCloseScaleC();

    steps.clear();
    q->quit = true;
    q->stop_harmonica();
    EXPECT_TRUE(steps.contains(QStringLiteral("quitter")));
}

TEST_F(HarmonicaPlaybackTest, StoredValuesOutOfRangeCompileOnlyTextsTheSynthesizerTakes)
{
    start({{QStringLiteral("positionS"), QStringLiteral("0")},
           {QStringLiteral("harmonicaS"), QStringLiteral("15")},
           {QStringLiteral("tonalityS"), QStringLiteral("-4")},
           {QStringLiteral("scaleS"), QStringLiteral("30")},
           {QStringLiteral("rythmeS"), QStringLiteral("20")},
           {QStringLiteral("harmoModeS"), QStringLiteral("3")},
           {QStringLiteral("octave_actu"), QStringLiteral("12")},
           {QStringLiteral("beatNb"), QStringLiteral("NaN")}});
    enter(4);
    // Values outside a range land on its nearest bound, as 15 becomes 11 and -4 becomes 0, while
    // the NaN tempo becomes 60.
    EXPECT_EQ(q->positionS, 1);
    EXPECT_EQ(q->harmonicaS, 11);
    EXPECT_EQ(q->tonalityS, 0);
    EXPECT_EQ(q->scaleS, 23);
    EXPECT_EQ(q->rythmeS, 14);
    EXPECT_EQ(q->harmoModeS, 1);
    EXPECT_EQ(q->beatNb, 60);
    // The octave keeps its stored 12, shown with no word after the number.
    EXPECT_EQ(small().octaveG->text(), QStringLiteral("12 "));
    // Rows count from 0, positions from 1.
    EXPECT_EQ(small().positionC->selectedIndex(), 0);
    q->harmoComboChosen(harmonica::HarmoCombo::Song, 4);
    release(small().harmoScalePlay);
    release(small().groovePlay);
    release(small().tempoSup);
    // The recorded texts go through the compiler itself; a loop of zero ticks fails even if the
    // text is valid.
    for (const QString& text : compiled()) {
        const platform::CompiledSequence s = platform::compileSequenceText(text);
        EXPECT_TRUE(s.valid) << text.toStdString() << " " << s.error.toStdString();
        EXPECT_GT(s.loop.ticks, 0);
    }
    synth.calls.clear();
    // Cell 1 of the B harmonica is 47 at octave 4, so octave 12 asks for 47 + 96 = 143 and no note
    // starts.
    release(small().t[1]);
    EXPECT_EQ(synth.calls, QStringList({"clearSequence"}));
}

} // namespace
