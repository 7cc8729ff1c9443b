/*
 * Enters the circle of fifths as module 5 and checks its texts, whether they can be seen, and
 * where the keys stand. The tests share the index order of the circle's labels: 0 to 11 are the
 * major keys by semitone from C, and 12 to 23 the minor keys in the same order. Texts are read
 * from the fields, visibility from rendered pictures, and positions from the label centres in the
 * scene.
 */
#include "harmonica/CircleViews.h"
#include "tests/harmonica/HarmonicaTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using harmotest::HarmonicaTest;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class CircleTest : public HarmonicaTest
{
};

TEST_F(CircleTest, LabelsAndCaptionsInTheLanguageEnglishForAnyOther)
{
    struct Case {
        const char* language;
        const char16_t* title;
        const char16_t* fourths;
        const char16_t* sharps;
        const char16_t* a;
        const char16_t* b;
        const char16_t* cSharp;
    };
    // Portuguese stands for a language without texts here and expects the English row throughout.
    const Case cases[] = {
        {"en", u"Circle of fifths", u"Quarts", u"Order of sharps: F C G D A E B", u"A", u"B", u"C♯/D♭"},
        {"fr", u"Cercle des quintes", u"Quartes", u"Ordre des Dièses: Fa Do Sol Ré La Mi Si", u"La", u"Si", u"Do♯/Ré♭"},
        {"de", u"Quintenzirkel", u"Quarten", u"Kreuz-Reihenfolge: F C G D A E H", u"A", u"H", u"Cis/Des"},
        {"pt", u"Circle of fifths", u"Quarts", u"Order of sharps: F C G D A E B", u"A", u"B", u"C♯/D♭"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        start({{QStringLiteral("language"), QString::fromLatin1(c.language)}});
        enter(5);
        const harmonica::CircleSmall& circle = *q->circleSmall;
        EXPECT_TRUE(circle.isVisible());
        EXPECT_EQ(circle.txtTitle->text(), QString::fromUtf16(c.title));
        EXPECT_EQ(circle.txtQuartes->text(), QString::fromUtf16(c.fourths));
        EXPECT_EQ(circle.txtOrdreDiese->text(), QString::fromUtf16(c.sharps));
        // A is 9 semitones above C, so its major label is 9 and its minor one 12 + 9 = 21; both
        // show the same name.
        EXPECT_EQ(circle.txt[9]->text(), QString::fromUtf16(c.a));
        EXPECT_EQ(circle.txt[21]->text(), QString::fromUtf16(c.a));
        EXPECT_EQ(circle.txt[11]->text(), QString::fromUtf16(c.b));
        EXPECT_EQ(circle.txt[23]->text(), QString::fromUtf16(c.b));
        EXPECT_EQ(circle.txt[1]->text(), QString::fromUtf16(c.cSharp));
        EXPECT_EQ(circle.txt[13]->text(), QString::fromUtf16(c.cSharp));
        q->switch_module(0);
        EXPECT_FALSE(circle.isVisible());
    }
}

TEST_F(CircleTest, EveryCaptionAndLabelShowsOnThePicture)
{
    start();
    enter(5);
    const harmonica::CircleSmall& circle = *q->circleSmall;
    std::vector<platform::TextField*> fields = {circle.txtTitle,   circle.txtQuintes,    circle.txtQuartes,
                                                circle.txtMajeur,  circle.txtMineur,     circle.txtOrdreDiese,
                                                circle.txtOrdreBemol};
    fields.insert(fields.end(), circle.txt.begin(), circle.txt.end());
    // Taken once with all texts in place. Each round restores its field, so the next blank picture
    // differs from this one by a single text.
    const QImage shown = render();
    for (platform::TextField* field : fields) {
        SCOPED_TRACE(field->text().toStdString());
        // Blank the field: if nothing drawn over it hides it, its area changes.
        const QString kept = field->text();
        field->setText(QString());
        const QImage blank = render();
        field->setText(kept);
        // Measured once the text is back, so the area is that of the full caption. Scene
        // coordinates serve as picture pixels here, clipped to the picture. A field wholly outside
        // leaves a null rectangle, for which QImage copies the whole picture; the two copies are
        // then equal and the check fails.
        const QRect area = field->mapRectToScene(field->boundingRect()).toAlignedRect() & shown.rect();
        EXPECT_NE(shown.copy(area), blank.copy(area));
    }
}

TEST_F(CircleTest, KeysGoRoundByFifthsWithEachMinorBesideItsRelativeMajor)
{
    start();
    enter(5);
    const harmonica::CircleSmall& circle = *q->circleSmall;
    // Clockwise angle from the top, in radians. Scene y grows downwards, hence the minus: a label
    // straight above the centre gives 0, one to its right gives pi / 2.
    auto angleOf = [&](int label) {
        const QPointF c = circle.txt[static_cast<std::size_t>(label)]->mapToScene(
                              circle.txt[static_cast<std::size_t>(label)]->boundingRect().center()) -
                          harmonica::CircleSmall::kCentre;
        return std::atan2(c.x(), -c.y());
    };
    // Clockwise from C at the top: C G D A E B F♯ C♯ G♯ D♯ A♯ F.
    const int byFifths[] = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    // The remainder brings the angle into the range of atan2: step 7 is 210 degrees and becomes
    // -150, while step 6 stays at 180.
    for (int step = 0; step < 12; ++step) {
        const double expected = std::remainder(step * 30.0, 360.0) * std::numbers::pi / 180.0;
        EXPECT_NEAR(angleOf(byFifths[step]), expected, 1e-6) << step;
    }
    // A minor beside C, E minor beside G.
    EXPECT_NEAR(angleOf(12 + 9), angleOf(0), 1e-6);
    EXPECT_NEAR(angleOf(12 + 4), angleOf(7), 1e-6);
}

} // namespace
