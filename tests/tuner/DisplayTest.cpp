#include "TunerTest.h"

#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"

#include <QStringList>

#include <limits>

using tunertest::TunerTest;

namespace {

constexpr QRgb kBlue = 0xFF3399FF;
constexpr QRgb kRed = 0xFFFF0000;

QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(QLatin1Char(' '));
}

} // namespace

// The needle in full screen: 200 pixels is half-way to the neighbour, in
// steps of 2, with no neighbour on that side giving 0.
TEST_F(TunerTest, NeedleFollowsTheDistanceToTheNeighbour)
{
    struct Case
    {
        double maFreq;
        int row;
        int x;
    };
    const Case cases[] = {
        {440, 48, 0},     {445, 48, 76},     {435, 48, -80},  {453.1, 49, -200}, {453.2, 49, -198},
        {427.4, 47, 196}, {262.0, 39, 10},   {4186.0, 87, 0}, {4100, 87, -146},  {27.6, 0, 26},
        {28.3, 0, 200},   {27.5, 0, 0},      {4190, 87, 0},
    };
    start();
    enterTuner();
    q->mouseClick_fullscreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maFreq);
        big().cursor->setNeedleX(999);
        q->maFreq = c.maFreq;
        q->update_display(c.row);
        EXPECT_EQ(big().cursor->needleX(), c.x);
        EXPECT_DOUBLE_EQ(big().cursor->scenePos().x(), 240 + c.x);
    }
    // Outside full screen the needle is left where it was.
    q->mouseClick_quitfullscreen();
    q->maFreq = 445;
    q->update_display(48);
    EXPECT_EQ(big().cursor->needleX(), 0);
}

// The key of a row's pitch class lights, whatever the naming; every tick
// unlights first, so a tick without samples leaves the keys dark and the
// readouts as they were.
TEST_F(TunerTest, PianoKeyOfTheRowLights)
{
    struct Case
    {
        int row;
        int key;
    };
    const Case cases[] = {{0, 9}, {1, 10}, {2, 11}, {3, 0}, {4, 1}, {48, 9}, {86, 11}, {87, 0}};
    start();
    enterTuner();
    for (const char* naming : {"english", "german"}) {
        q->international = QString::fromLatin1(naming);
        q->reCreateNotes();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            q->deactiveTouche();
            q->maFreq = q->notes[static_cast<std::size_t>(c.row)].frequency;
            q->update_display(c.row);
            EXPECT_EQ(litKey(), c.key);
        }
    }
    const QString shown = small().temps->text();
    q->timerHandler();
    EXPECT_EQ(litKey(), -1);
    EXPECT_EQ(small().temps->text(), shown);
}

// The piano labels (C1 to B1) and the note text in each naming system;
// the labels are set on entry only, and an unknown system names in
// English.
TEST_F(TunerTest, NoteTextsInEachNamingSystem)
{
    struct Case
    {
        const char* international;
        const char* modeDiese;
        const char* labels;
        const char* a4Sharp;  // row 49
    };
    const Case cases[] = {
        {"english", "true", "C C♯ D D♯ E F F♯ G G♯ A A♯ B", "A♯"},
        {"english", "false", "C D♭ D E♭ E F G♭ G A♭ A B♭ B", "B♭"},
        {"french", "true", "Do Do♯ Ré Ré♯ Mi Fa Fa♯ Sol Sol♯ La La♯ Si", "La♯"},
        {"french", "false", "Do Ré♭ Ré Mi♭ Mi Fa Sol♭ Sol La♭ La Si♭ Si", "Si♭"},
        {"german", "true", "C Cis D Dis E F Fis G Gis A Ais H", "Ais"},
        {"german", "false", "C Des D Es E F Ges G As A B H", "B"},
        {"russian", "true", "До До♯ ре ре♯ ми фа фа♯ соль соль♯ ля ля♯ си", "ля♯"},
        {"spanish", "true", "C C♯ D D♯ E F F♯ G G♯ A A♯ B", "A♯"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.international);
        start({{QStringLiteral("international"), QString::fromLatin1(c.international)},
               {QStringLiteral("modeDiese"), QString::fromLatin1(c.modeDiese)}});
        enterTuner();
        QStringList labels;
        for (int k = 0; k < tuner::PianoOctave::kKeys; ++k)
            labels << small().pianoC->key(k)->nom->text();
        EXPECT_EQ(labels, split(c.labels));
        q->maFreq = 466.2;
        q->update_display(49);
        EXPECT_EQ(small().temps->text(), QString::fromUtf8(c.a4Sharp));
        EXPECT_EQ(big().temps->text(), QString::fromUtf8(c.a4Sharp));
        EXPECT_EQ(big().temps2->text(), QString::fromUtf8(c.a4Sharp));
        q.reset();
    }

    // A naming choice on the screen renames the notes, not the keys.
    start();
    enterTuner();
    small().inter->setSelectedIndex(2);
    q->inter_change();
    EXPECT_EQ(q->international, QStringLiteral("german"));
    EXPECT_EQ(small().pianoC->TLAD->nom->text(), QStringLiteral("A♯"));
    q->update_display(49);
    EXPECT_EQ(small().temps->text(), QStringLiteral("Ais"));
    q->switch_module(0);
    enterTuner();
    EXPECT_EQ(small().pianoC->TLAD->nom->text(), QStringLiteral("Ais"));
}

// The readouts of one row, and what neighbours and an unknown row do.
TEST_F(TunerTest, ReadoutsOfARow)
{
    struct Case
    {
        double maFreq;
        int row;
        const char* mps;
        const char* freqRe;
        const char* temps;
        const char* octave;
    };
    const Case cases[] = {
        {440, 48, "440 Hz", "440 Hz", "A", "4"},
        {440.5, 48, "440.5 Hz", "440 Hz", "A", "4"},
        {466.2, 49, "466.2 Hz", "466.2 Hz", "A♯", "4"},
        {4186, 87, "4186 Hz", "4186 Hz", "C", "8"},
        {30.9, 2, "30.9 Hz", "30.9 Hz", "B", "0"},
    };
    start();
    enterTuner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        q->maFreq = c.maFreq;
        q->update_display(c.row);
        EXPECT_EQ(small().mps->text(), QString::fromUtf8(c.mps));
        EXPECT_EQ(small().freqRe->text(), QString::fromUtf8(c.freqRe));
        EXPECT_EQ(small().temps->text(), QString::fromUtf8(c.temps));
        EXPECT_EQ(small().octaveText->text(), QString::fromUtf8(c.octave));
        EXPECT_DOUBLE_EQ(q->H0, q->notes[static_cast<std::size_t>(c.row)].frequency);
    }
    // Neighbours only in full screen; at the ends the missing one keeps
    // what it showed.
    EXPECT_EQ(big().noteprec->text(), QString());
    q->mouseClick_fullscreen();
    q->update_display(48);
    EXPECT_EQ(big().noteprec->text(), QStringLiteral("G♯"));
    EXPECT_EQ(big().notesuiv->text(), QStringLiteral("A♯"));
    q->update_display(87);
    EXPECT_EQ(big().noteprec->text(), QStringLiteral("B"));
    EXPECT_EQ(big().notesuiv->text(), QStringLiteral("A♯"));
    q->update_display(0);
    EXPECT_EQ(big().noteprec->text(), QStringLiteral("B"));
    EXPECT_EQ(big().notesuiv->text(), QStringLiteral("A♯"));

    big().cursor->setNeedleX(40);
    q->deactiveTouche();
    small().pianoC->TLA->gotoFrame(tuner::PianoKey::kLit);
    q->update_display(-1);
    for (const platform::TextField* readout : {small().mps, small().temps, small().octaveText, small().freqRe,
                                               big().temps, big().temps2, big().noteprec, big().notesuiv}) {
        EXPECT_EQ(readout->text(), QString());
    }
    EXPECT_EQ(big().cursor->needleX(), 40);
    EXPECT_EQ(litKey(), 9);
}

// The captions in each UI language, any other reading English.
TEST_F(TunerTest, CaptionsInTheUiLanguage)
{
    struct Case
    {
        const char* language;
        const char* refresh;
        const char* instrument;
        const char* reference;
        const char* fast;
        const char* spectre;
    };
    const Case cases[] = {
        {"en", "Refresh rate [s]:", "Transpose for an instrument of tonality:", "Reference frequency [Hz]:", "Fast",
         "Spectrum quality"},
        {"fr", "Taux de rafraîchissement[s]:", "Transposer pour un instrument de tonalité:",
         "Fréquence de référence[Hz]:", "Rapide", "Qualité du spectre"},
        {"de", "Bildwiederholrate[s]:", "Transponieren für die Tonalität des Instruments:", "Referenzfrequenz[Hz]:",
         "Schnell", "Qualität des Spektrums"},
        {"es", "Refresh rate [s]:", "Transpose for an instrument of tonality:", "Reference frequency [Hz]:", "Fast",
         "Spectrum quality"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        start({{QStringLiteral("language"), QString::fromLatin1(c.language)}});
        enterTuner();
        EXPECT_EQ(small().txtrefresh->text(), QString::fromUtf8(c.refresh));
        EXPECT_EQ(small().txtinstrument->text(), QString::fromUtf8(c.instrument));
        EXPECT_EQ(small().txtreffreq->text(), QString::fromUtf8(c.reference));
        EXPECT_EQ(big().txtreffreq->text(), QString::fromUtf8(c.reference));
        EXPECT_EQ(small().txtfast->text(), QString::fromUtf8(c.fast));
        EXPECT_EQ(small().txtspectre->text(), QString::fromUtf8(c.spectre));
        q.reset();
    }
}

// The level bar's pixels: 9 wide, standing on y 175 at x 446, one pixel
// per level, and none in full screen.
TEST_F(TunerTest, LevelBarPixels)
{
    start();
    enterTuner();
    q->mouseClick_bstart();
    mic->deliver(std::vector<float>(4096, 0.9f));  // clipped: level 100
    q->timerMicHandler();
    QImage image = render();
    for (int x = 446; x <= 454; ++x) {
        EXPECT_EQ(image.pixel(x, 75), kBlue) << x;
        EXPECT_EQ(image.pixel(x, 174), kBlue) << x;
    }
    EXPECT_NE(image.pixel(445, 120), kBlue);
    EXPECT_NE(image.pixel(455, 120), kBlue);
    EXPECT_NE(image.pixel(450, 74), kBlue);
    EXPECT_NE(image.pixel(450, 175), kBlue);

    mic->deliver(std::vector<float>(4096, 0.0f));
    q->timerMicHandler();
    EXPECT_TRUE(q->myBar2->isEmpty());

    mic->deliver(std::vector<float>(4096, 0.9f));
    q->mouseClick_fullscreen();
    q->timerMicHandler();
    EXPECT_TRUE(q->myBar2->isEmpty());
}

// The spectrum's exact pixels for one known block: at N = 4096 a DCT basis
// block of bin 200 puts all its intensity in value 100 (1076.7 Hz, C6 the
// nearest note, H0 = 1046.5 Hz). M = 195 values span the 480 pixels.
TEST_F(TunerTest, SpectrumPixels)
{
    start({{QStringLiteral("accuracyFFT"), QStringLiteral("12")}});
    enterTuner();
    q->mouseClick_bstart();
    constexpr int kN = 4096;
    constexpr int kBin = 200;
    std::vector<float> block(kN);
    for (int j = 0; j < kN; ++j)
        block[static_cast<std::size_t>(j)] =
            static_cast<float>(0.3 * std::cos(std::numbers::pi * (j + 0.5) * kBin / kN));
    mic->deliver(block);
    q->timerHandler();
    ASSERT_EQ(small().temps->text(), QStringLiteral("C"));
    ASSERT_EQ(small().octaveText->text(), QStringLiteral("6"));

    const QImage image = render();
    // The bar of value 100 at x = round(100·480/195) = 246, outlined 2 px:
    // x 245 to 247, y 239 to 290.
    for (int y : {239, 265, 290})
        EXPECT_EQ(image.pixel(246, y), kBlue) << y;
    EXPECT_EQ(image.pixel(245, 265), kBlue);
    EXPECT_EQ(image.pixel(247, 265), kBlue);
    EXPECT_NE(image.pixel(246, 291), kBlue);
    EXPECT_NE(image.pixel(249, 265), kBlue);
    // Markers under H0/2, H0 and 2·H0 (heights 20, 50, 30), 1 px outline;
    // 3·H0 falls off the view.
    struct Marker
    {
        int x;
        int lastY;
    };
    for (const Marker m : {Marker{120, 260}, Marker{239, 290}, Marker{479, 270}}) {
        SCOPED_TRACE(m.x);
        EXPECT_EQ(image.pixel(m.x, 241), kRed);
        EXPECT_EQ(image.pixel(m.x, m.lastY), kRed);
        EXPECT_NE(image.pixel(m.x, m.lastY + 1), kRed);
    }
    for (int x = 0; x < platform::Stage::kWidth; ++x) {
        EXPECT_NE(image.pixel(x, 292), kBlue) << x;
        EXPECT_NE(image.pixel(x, 292), kRed) << x;
    }

    // A tick that recognises nothing clears it; so does every tick in full
    // screen.
    mic->deliver(std::vector<float>(kN, 0.0f));
    q->timerHandler();
    EXPECT_TRUE(q->myBar3->isEmpty());
    mic->deliver(block);
    q->timerHandler();
    EXPECT_FALSE(q->myBar3->isEmpty());
    q->mouseClick_fullscreen();
    mic->deliver(block);
    q->timerHandler();
    EXPECT_TRUE(q->myBar3->isEmpty());
    EXPECT_EQ(big().temps->text(), QStringLiteral("C"));
}
