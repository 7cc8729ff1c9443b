/*
 * Checks a default-built bank of voices: the order and size of its categories, chosen voices field
 * by field, and lookups at and past the edges. A last test asks real SoundFont files, through
 * FluidSynth, whether they hold the bank and program of each voice. Every test builds its own
 * VoiceBank, so none depends on another having run.
 */
#include "platform/sound/VoiceBank.h"
#include "tests/support/SoundFonts.h"

#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

using namespace platform;

TEST(VoiceBank, CategoriesComeInOrderWithEnoughVoices)
{
    const VoiceBank bank;
    const std::vector<VoiceCategory>& c = bank.categories();
    // Fatal, because the fixed indexes below would read past the end of a shorter vector.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].key, QStringLiteral("midi"));
    EXPECT_EQ(c[1].key, QStringLiteral("midi.drum"));
    EXPECT_EQ(c[2].key, VoiceBank::kPercussion);
    EXPECT_EQ(c[3].key, VoiceBank::kBass);
    EXPECT_EQ(c[0].voices.size(), 128u);
    EXPECT_GE(c[1].voices.size(), 53u);
    EXPECT_GE(c[2].voices.size(), 28u);
    EXPECT_GE(c[3].voices.size(), 24u);
    for (const VoiceCategory& category : c) {
        QSet<QString> names;
        for (const SynthVoice& v : category.voices) {
            EXPECT_FALSE(v.name.isEmpty()) << category.key.toStdString();
            names.insert(v.name);
        }
        // The set drops duplicates, so a repeated name leaves it smaller than the list.
        EXPECT_EQ(names.size(), static_cast<qsizetype>(category.voices.size()))
            << category.key.toStdString() << ": every voice has a name of its own";
    }
    // In the first category the index is the program number: voice 40 must be program 40, in bank
    // 0.
    for (int p = 0; p < 128; ++p) {
        EXPECT_EQ(c[0].voices[static_cast<size_t>(p)].program, p);
        EXPECT_EQ(c[0].voices[static_cast<size_t>(p)].bank, 0);
    }
    // Drum voices sit on consecutive keys from 24 up, so index 52 is key 76, the Hi Wood Block of
    // the next test.
    for (size_t i = 0; i < c[1].voices.size(); ++i)
        EXPECT_EQ(c[1].voices[i].key, static_cast<int>(24 + i));
}

TEST(VoiceBank, TheVoicesTheModulesNameAreWhatTheyExpect)
{
    // Melodic rows carry key -1 and are told apart by program; the drum rows share bank 128 and
    // program 0, and only the key picks the sound.
    struct Case {
        VoiceKey category;
        int index;
        const char* name;
        int bank;
        int program;
        int key;
        int transpose;
    };
    const Case cases[] = {
        {VoiceBank::kMidi, 9, "Glockenspiel", 0, 9, -1, 0},
        {VoiceBank::kMidi, 113, "Agogo", 0, 113, -1, 0},
        {VoiceBank::kMidi, 40, "Violin", 0, 40, -1, 0},
        {VoiceBank::kMidiDrum, 52, "Hi Wood Block", 128, 0, 76, 0},
        {VoiceBank::kPercussion, 27, "Metronome Click", 128, 0, 33, -12},
        // Both harmonica voices sound an octave above their written notes.
        {VoiceBank::kBass, 23, "Harmonica (tap)", 0, 22, -1, 12},
    };
    const VoiceBank bank;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SynthVoice* v = bank.voice(c.category, c.index);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->name, QString::fromLatin1(c.name));
        EXPECT_EQ(v->bank, c.bank);
        EXPECT_EQ(v->program, c.program);
        EXPECT_EQ(v->key, c.key);
        EXPECT_EQ(v->transpose, c.transpose);
        // The flag has to agree with the bank: true for Metronome Click in bank 128, false for
        // Violin in bank 0.
        EXPECT_EQ(v->drumKit, c.bank == 128);
    }
    EXPECT_FALSE(bank.voice(VoiceBank::kBass, 23)->generators.empty())
        << "a tapped hole fades instead of droning";
    EXPECT_EQ(VoiceBank::harmonicaLineVoice().transpose, 12);
}

TEST(VoiceBank, LookupsOutsideTheBankGiveNothing)
{
    const VoiceBank bank;
    EXPECT_EQ(bank.category(QStringLiteral("organ")), nullptr);
    EXPECT_EQ(bank.voice(QStringLiteral("organ"), 0), nullptr);
    // Valid indexes run from 0 to 127, so both neighbours of that range give null and the last one
    // in it does not.
    EXPECT_EQ(bank.voice(VoiceBank::kMidi, -1), nullptr);
    EXPECT_EQ(bank.voice(VoiceBank::kMidi, 128), nullptr);
    EXPECT_NE(bank.voice(VoiceBank::kMidi, 127), nullptr);
}

TEST(VoiceBank, EveryVoiceHasAPresetInTheInstalledSoundFonts)
{
    const VoiceBank bank;
    int checked = 0;
    for (const QString& file : {kTestSoundFont, kUserSoundFont}) {
        // Either font may be absent; the count of loaded ones decides at the end whether anything
        // was tested.
        if (!QFileInfo(file).isReadable())
            continue;
        SCOPED_TRACE(file.toStdString());
        fluid_settings_t* settings = new_fluid_settings();
        fluid_synth_t* synth = new_fluid_synth(settings);
        const int id = fluid_synth_sfload(synth, QFile::encodeName(file).constData(), 0);
        ASSERT_NE(id, FLUID_FAILED);
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
        for (const VoiceCategory& c : bank.categories()) {
            for (const SynthVoice& v : c.voices) {
                // Only bank and program are looked up, not a drum voice's key. The check is not
                // fatal, so one run lists all the missing presets.
                EXPECT_NE(fluid_sfont_get_preset(font, v.bank, v.program), nullptr)
                    << c.key.toStdString() << " " << v.name.toStdString();
            }
        }
        // The synth uses the settings and owns the loaded font, so it is deleted first and the
        // font pointer ends with it.
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        ++checked;
    }
    // Without a font the loop checked nothing, and a skip shows that where a pass would hide it.
    if (checked == 0)
        GTEST_SKIP() << "no General MIDI SoundFont installed";
}

} // namespace
