#pragma once

#include "platform/sound/SampleOutput.h"

#include <array>
#include <cstdint>
#include <optional>

// The metronome's click generator: a sine burst at every beat, higher on
// the accented first beat of a bar, fading by a fixed factor per frame,
// written block by block through a sample output (its "sound").
//
// The beat length is cut to whole frames at every beat, so beat k always
// starts at frame k × ⌊2,646,000 / tempo⌋ of the stream. On desktops it
// also times the beat lamp: lit at each beat boundary, dark once 4000
// frames of the beat are written. The lamp changes are kept with the
// stream frame they belong to, so the display can follow what is heard.
//
// Runs on the event thread, like the output that calls it.
class Metronome final : public platform::SampleSource
{
public:
    Metronome(double mesure, double tempo, double mPhase, double mDecay, int mIndex, double freq1, double freq2,
              int accent, double force, bool ordinateur, platform::SampleOutput* sound = nullptr);
    ~Metronome() override;
    Metronome(const Metronome&) = delete;
    Metronome& operator=(const Metronome&) = delete;

    // The output the clicks play through; a playing generator is stopped.
    void setSound(platform::SampleOutput* sound);

    // Starts a new stream with the tempo, bar, accent, phase, decay and
    // index set before; a running stream is replaced, never doubled.
    // Without a sound it only marks the generator playing, so a test can
    // pull its blocks itself. A tempo that is not a positive finite number
    // plays nothing.
    void playBeat();
    // Stops the stream; harmless when nothing plays. The lamp keeps its
    // last tint.
    void stopBeat();
    bool isPlaying() const { return m_playing; }

    // Desktops: the lamp dark at the stream's start.
    void afficheLED();
    void renderClair();
    void renderSombre();

    // The lamp's change due by the stream frame `playedFrame`, the last of
    // several: true lit, false dark; none when nothing changed.
    std::optional<bool> lampDue(std::int64_t playedFrame);

    // Writes `frames` stereo frames; the state carries over to the next call.
    void sampleData(float* block, int frames);
    void samplesWanted(float* block, int frames, std::int64_t position) override;

    double tempo() const { return _tempo; }
    void setTempo(double tempo) { _tempo = tempo; }
    double mesure() const { return _mesure; }
    void setMesure(double mesure) { _mesure = mesure; }
    int mIndex() const { return _mIndex; }
    void setMIndex(int index) { _mIndex = index; }
    double mPhase() const { return _mPhase; }
    void setMPhase(double phase) { _mPhase = phase; }
    double mDecay() const { return _mDecay; }
    void setMDecay(double decay) { _mDecay = decay; }
    double freq1() const { return _freq1; }
    void setFreq1(double frequency) { _freq1 = frequency; }
    double freq2() const { return _freq2; }
    void setFreq2(double frequency) { _freq2 = frequency; }
    int accent() const { return _accent; }
    void setAccent(int accent) { _accent = accent; }
    double force() const { return _force; }
    void setForce(double force) { _force = force; }
    bool ordinateur() const { return _ordinateur; }
    void setOrdinateur(bool on) { _ordinateur = on; }

    // The unrounded beat length in frames, and the frames left in the beat.
    double mDuration() const { return _mDuration; }
    std::int32_t mPosition() const { return _mPosition; }

    // The lamp is lit.
    bool allume = false;

private:
    struct LampChange
    {
        std::int64_t frame;
        bool lit;
    };
    // Two changes a beat, drained at every display frame: a few dozen are
    // plenty, and the oldest go first should nobody drain them.
    static constexpr std::size_t kLampChanges = 64;

    void scheduleLamp(std::int64_t frame, bool lit);

    double _tempo;
    double _mesure;
    int _mIndex;
    double _mPhase;
    double _mDecay;
    double _freq1;
    double _freq2;
    int _accent;
    double _force;
    bool _ordinateur;
    double _mDuration = 0;
    std::int32_t _mPosition = 0;
    // The whole part of _mDuration, at least 1.
    std::int32_t m_beatFrames = 1;

    platform::SampleOutput* m_sound;
    bool m_playing = false;
    // Frames written in the current stream.
    std::int64_t m_written = 0;
    std::array<LampChange, kLampChanges> m_lamp{};
    std::size_t m_lampFirst = 0;
    std::size_t m_lampCount = 0;
};
