#include "ComposerTest.h"

#include "platform/sound/VoiceBank.h"

using composertest::ComposerTest;

namespace {

QStringList calls(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

} // namespace

// Which note each key sounds, what the frequency field shows and what
// lights, by octave and keyboard; a key without a row sounds nothing yet
// makes the buttons busy.
TEST_F(ComposerTest, KeysSoundTheirRowsNote)
{
    struct Case
    {
        int octave;
        bool fullScreen;
        int key;  // key number
        double reference;
        QStringList sounds;
        const char* field;  // empty: unchanged from the reference shown at entry
    };
    const Case cases[] = {
        {4, false, 3, 440, calls({"releaseAllNotes", "startNote 60"}), "261.63"},
        {4, false, 12, 440, calls({"releaseAllNotes", "startNote 69"}), "440"},
        {0, false, 12, 440, calls({"releaseAllNotes", "startNote 21"}), "27.5"},
        {0, false, 12, 430, calls({"releaseAllNotes", "startNote 21"}), "26.88"},
        {0, false, 14, 440, calls({"releaseAllNotes", "startNote 23"}), "30.87"},
        {0, false, 3, 440, {}, ""},
        {0, false, 11, 440, {}, ""},
        {8, false, 3, 440, calls({"releaseAllNotes", "startNote 108"}), "4186.01"},
        {8, false, 4, 440, {}, ""},
        {6, true, 27, 440, calls({"releaseAllNotes", "startNote 108"}), "4186.01"},
        {1, true, 3, 440, calls({"releaseAllNotes", "startNote 24"}), "32.7"},
        {4, true, 15, 440, calls({"releaseAllNotes", "startNote 72"}), "523.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "octave " << c.octave << (c.fullScreen ? " full" : " small") << " key "
                                        << c.key << " at " << c.reference);
        start([&](Quavorel& q) { q.referenceNoteG = c.reference; });
        if (c.fullScreen)
            q->mouseClick_fullscreenG();
        q->octave_actu = c.octave;
        const composer::Keyboard& keyboard = c.fullScreen ? *big().keyboard : *small().keyboard;
        composer::KeyPicture* key = keyboard.key(c.key);
        ASSERT_NE(key, nullptr);
        clickKey(key);
        EXPECT_EQ(noteCalls(), c.sounds);
        EXPECT_EQ(lit(keyboard), c.sounds.isEmpty() ? QList<int>{} : QList<int>{c.key});
        const QString field = *c.field ? QString::fromLatin1(c.field) : numberToText(c.reference);
        EXPECT_EQ(small().freqgen->text(), field);
        EXPECT_EQ(buttons(), QStringLiteral("busy"));
    }
}

// Single-note mode: each strike silences what sounds and leaves one key
// lit; a key without a row silences nothing and darkens nothing.
TEST_F(ComposerTest, SingleNotesReplaceEachOther)
{
    start();
    q->octave_actu = 0;
    clickKey(small().TNOTE(12));
    clickKey(small().TNOTE(13));
    EXPECT_EQ(lit(*small().keyboard), QList<int>{13});
    clickKey(small().TNOTE(3));
    EXPECT_EQ(noteCalls(), calls({"releaseAllNotes", "startNote 21", "releaseAllNotes", "startNote 22"}));
    EXPECT_EQ(lit(*small().keyboard), QList<int>{13});
}

// On a phone the pointer coming over a key strikes it and the press of
// that same touch is absorbed; a later press on it strikes again, once.
TEST_F(ComposerTest, PhoneKeysStrikeOnceATouch)
{
    start([](Quavorel& q) { q.ordinateur = false; });
    composer::KeyPicture* c = small().TNOTE(3);
    composer::KeyPicture* d = small().TNOTE(5);
    Q_EMIT c->over(c);
    Q_EMIT c->pressed(c);
    EXPECT_EQ(noteCalls(), calls({"releaseAllNotes", "startNote 60"}));
    Q_EMIT c->pressed(c);
    EXPECT_EQ(noteCalls().size(), 4);
    // Sliding on: the next key strikes as the pointer reaches it; a press on
    // the key left behind strikes nothing.
    Q_EMIT d->over(d);
    Q_EMIT c->pressed(c);
    EXPECT_EQ(noteCalls(), calls({"releaseAllNotes", "startNote 60", "releaseAllNotes", "startNote 60",
                                  "releaseAllNotes", "startNote 62"}));
    // The full-screen keys strike at every pointer-over.
    composer::KeyPicture* t5 = big().T(5);
    Q_EMIT t5->over(t5);
    Q_EMIT t5->pressed(t5);
    EXPECT_EQ(noteCalls().size(), 8);
}

// Chord mode answers touch taps only: fingers hold notes together, a tap
// on a held key strikes it again, and Stop silences and darkens all.
TEST_F(ComposerTest, ChordsPileUpUntilStop)
{
    start([](Quavorel& q) { q.accord = true; });
    clickKey(small().TNOTE(3));
    EXPECT_TRUE(noteCalls().isEmpty()) << "a mouse click sounds nothing in chord mode";

    tap({small().TNOTE(3), small().TNOTE(7)});
    EXPECT_EQ(noteCalls(), calls({"startNote 60", "startNote 64"}));
    EXPECT_EQ(lit(*small().keyboard), (QList<int>{3, 7}));
    EXPECT_TRUE(q->notes[39].sounding && q->notes[43].sounding);
    EXPECT_EQ(buttons(), QStringLiteral("busy"));

    synth.calls.clear();
    tap({small().TNOTE(3)});
    EXPECT_EQ(noteCalls(), calls({"releaseNote 60", "startNote 60"}));
    EXPECT_EQ(lit(*small().keyboard), (QList<int>{3, 7}));

    // A rebuild of the table forgets the marks but not the notes: the next
    // tap starts the note once more without releasing it.
    q->basisFreqG_inc();
    synth.calls.clear();
    tap({small().TNOTE(3)});
    EXPECT_EQ(noteCalls(), calls({"startNote 60"}));

    synth.calls.clear();
    clickButton(small().syntheStop);
    EXPECT_EQ(synth.calls, calls({"stopOutput", "clearSequence", "startOutput"}));
    EXPECT_TRUE(lit(*small().keyboard).isEmpty());
    for (const NoteEntry& entry : q->notes)
        EXPECT_FALSE(entry.sounding);
    EXPECT_EQ(buttons(), QStringLiteral("idle"));
}

// The voice is looked up at every strike: a choice made during a chord
// sounds from the next key, and held notes keep theirs.
TEST_F(ComposerTest, VoiceChosenDuringAChordActsFromTheNextKey)
{
    start([](Quavorel& q) { q.accord = true; });
    tap({small().TNOTE(3)});
    q->inputListInstrumentC_click(40);
    tap({small().TNOTE(5)});
    const platform::VoiceBank bank;
    EXPECT_EQ(synth.noteVoices,
              (QStringList{bank.voice(platform::VoiceBank::kMidi, 0)->name, bank.voice(platform::VoiceBank::kMidi, 40)->name}));
    EXPECT_EQ(noteCalls(), calls({"startNote 60", "startNote 62"}));
    EXPECT_EQ(q->InstrumentMIDI, 40);
}

// After an octave press only the one-octave keys of held notes in the new
// octave are lit, while every held note sounds on.
TEST_F(ComposerTest, OctavePressRelightsHeldKeys)
{
    start([](Quavorel& q) { q.accord = true; });
    tap({small().TNOTE(3), small().TNOTE(10)});
    q->octaSup_onClick(small().octaSup);
    tap({small().TNOTE(5)});
    EXPECT_EQ(lit(*small().keyboard), QList<int>{5});
    q->octaInf_onClick(small().octaInf);
    EXPECT_EQ(lit(*small().keyboard), (QList<int>{3, 10}));
    EXPECT_EQ(noteCalls(), calls({"startNote 60", "startNote 67", "startNote 74"}));
}

// Captions: the note names of the keys in the naming in use, German with
// the accidental in the name; the screen's captions in the UI language.
TEST_F(ComposerTest, CaptionsFollowNamingAndLanguage)
{
    struct Case
    {
        QString international;
        bool sharps;
        QString language;
        QStringList firstKeys;
        QString volume;
        QString reference;
    };
    const Case cases[] = {
        {"english", true, "en", {"C", "C♯", "D", "D♯"}, "Volume", "Reference frequency [Hz]:"},
        {"german", true, "de", {"C", "Cis", "D", "Dis"}, "Lautstärke", "Referenzfrequenz [Hz]:"},
        {"german", false, "de", {"C", "Des", "D", "Es"}, "Lautstärke", "Referenzfrequenz [Hz]:"},
        {"french", true, "fr", {"Do", "Do♯", "Ré", "Ré♯"}, "Volume", "Fréquence de référence[Hz]:"},
        {"english", true, "it", {"C", "C♯", "D", "D♯"}, "Volume", "Reference frequency [Hz]:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.international.toStdString() + " " + c.language.toStdString());
        start([&](Quavorel& q) {
            q.international = c.international;
            q.modeDiese = c.sharps;
            q.language = c.language;
        });
        QStringList shown;
        QStringList shownBig;
        for (int m = 3; m < 7; ++m) {
            shown << small().TNOTE(m)->nom->text();
            shownBig << big().T(m + 2 + 12)->nom->text();
        }
        EXPECT_EQ(shown, c.firstKeys);
        EXPECT_EQ(shownBig, c.firstKeys);
        EXPECT_EQ(small().txtvolume->text(), c.volume);
        EXPECT_EQ(small().txtreffreq->text(), c.reference);
    }
}

// Entry sets up the synthesizer in the order the live notes need; leaving
// stops it and the next entry shows the idle buttons again.
TEST_F(ComposerTest, EntryAndLeavingDriveTheSynthesizer)
{
    start([](Quavorel& q) {
        q.switch_module(1);
        q.amplitudeG = 0.25;
    });
    q->switch_module(0);
    settle();
    synth.calls.clear();
    q->switch_module(2);
    EXPECT_EQ(synth.calls, calls({"setEffectSlot 0", "setEffectSlot 1", "setEffectSlot 2", "clearSequence",
                                  "startOutput", "setMasterVolume 0.25"}));
    clickKey(small().TNOTE(4));
    EXPECT_EQ(buttons(), QStringLiteral("busy"));
    synth.calls.clear();
    q->switch_module(0);
    EXPECT_EQ(synth.calls, calls({"stopOutput"}));
    EXPECT_FALSE(small().isVisible());
    EXPECT_TRUE(lit(*small().keyboard).isEmpty());
    q->switch_module(2);
    EXPECT_EQ(buttons(), QStringLiteral("idle"));
    EXPECT_EQ(q->runtime().frameRate(), 30);
}

// Stored rows outside the lists become row 0 at entry, and the program of
// recordings follows the category.
TEST_F(ComposerTest, StoredInstrumentRowsAreCorrected)
{
    struct Case
    {
        int group;
        int voice;
        int groupAfter;
        int voiceAfter;
        int program;
    };
    const Case cases[] = {
        {0, 25, 0, 25, 25}, {0, 500, 0, 0, 0}, {-1, 3, 0, 3, 3}, {99, 7, 0, 7, 7}, {1, 5, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.voice);
        start([&](Quavorel& q) {
            q.MIDIgroupCIndex = c.group;
            q.MIDInameCIndex = c.voice;
        });
        EXPECT_EQ(q->MIDIgroupCIndex, c.groupAfter);
        EXPECT_EQ(q->MIDInameCIndex, c.voiceAfter);
        EXPECT_EQ(q->InstrumentMIDI, c.program);
        EXPECT_EQ(small().b_intrumentCategoryC->texte->text(), q->InstrumentCategoryC_constantes.at(c.groupAfter).label2);
        EXPECT_EQ(small().b_intrumentC->texte->text(), q->InstrumentC_constantes.at(c.voiceAfter).label2);
    }
}

// Leaving the composer closes an instrument list left open on it.
TEST_F(ComposerTest, LeavingClosesAnOpenInstrumentList)
{
    start();
    clickButton(small().b_intrumentC);
    platform::View* list = q->listContainer(PickListId::Voice);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    q->switch_module(3);
    EXPECT_FALSE(list->isVisible());
    q->switch_module(2);
    clickButton(small().b_intrumentCategoryC);
    ASSERT_NE(q->listContainer(PickListId::Category), nullptr);
    EXPECT_TRUE(q->listContainer(PickListId::Category)->isVisible());
}
