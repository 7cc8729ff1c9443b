#pragma once

#include "platform/sound/SynthEngine.h"

#include <QStringList>

// A synthesizer that makes no sound and records what it was asked, so a
// controller test can see that a screen stopped or started its sound.
class FakeSynthEngine : public platform::SynthEngine
{
public:
    QStringList calls;
    // The voice of each startNote, in order.
    QStringList noteVoices;

    platform::SynthSequence compileSequence(const QString& text) override
    {
        calls << QStringLiteral("compileSequence ") + text;
        return {};
    }
    void clearSequence() override { calls << QStringLiteral("clearSequence"); }
    void startOutput() override { calls << QStringLiteral("startOutput"); }
    void playSequence(const platform::SynthSequence&) override { calls << QStringLiteral("playSequence"); }
    void stopOutput() override { calls << QStringLiteral("stopOutput"); }
    void setMasterVolume(double volume) override
    {
        calls << QStringLiteral("setMasterVolume %1").arg(volume);
    }
    void setEffectSlot(int slot, const platform::SynthEffect&) override
    {
        calls << QStringLiteral("setEffectSlot %1").arg(slot);
    }
    void setSequenceVoice(const platform::SynthSequence&, int slot, const platform::SynthVoice& voice) override
    {
        calls << QStringLiteral("setSequenceVoice %1 ").arg(slot) + voice.name;
    }
    void startNote(int note, const platform::SynthVoice& voice) override
    {
        calls << QStringLiteral("startNote %1").arg(note);
        noteVoices << voice.name;
    }
    void releaseNote(int note) override { calls << QStringLiteral("releaseNote %1").arg(note); }
    void releaseAllNotes() override { calls << QStringLiteral("releaseAllNotes"); }
};
