#pragma once

#include "utils/SampleStream.h"

#include <cstdint>

// A pure sine wave of a given frequency and amplitude, played block by
// block through a sample stream (its "sound", kept for the tone's life).
//
// The phase comes from the absolute frame index and is never accumulated,
// so every stream starts at phase 0 and a block continues the previous one
// exactly. Frequency and amplitude are read at every request: a change
// takes effect from the next block.
//
// Runs on the thread of the stream that calls it.
class Tone final : public samples::Source
{
public:
    Tone(double frequency, double amplitude, samples::Stream* sound = nullptr);
    ~Tone() override;
    Tone(const Tone&) = delete;
    Tone& operator=(const Tone&) = delete;

    // The stream the tone plays through; a playing tone is stopped first.
    void setSound(samples::Stream* sound);

    // Starts a new stream from position 0. Without a sound it only marks
    // the tone playing, so a test can pull its blocks itself.
    void playMusic();
    // Stops the stream; harmless on a tone that never played.
    void stopMusic();
    bool isPlaying() const { return m_playing; }

    double frequency() const { return _frequency; }
    void setFrequency(double frequency) { _frequency = frequency; }
    double amplitude() const { return _amplitude; }
    void setAmplitude(double amplitude) { _amplitude = amplitude; }

    // Writes one block of samples::kBlockFrames stereo frames for the stream
    // position of its first frame.
    void sineWaveGenerator(float* block, std::int64_t position) const;

    void samplesWanted(float* block, int frames, std::int64_t position) override;

private:
    void generate(float* block, int frames, std::int64_t position) const;

    double _frequency;
    double _amplitude;
    samples::Stream* m_sound;
    bool m_playing = false;
};
