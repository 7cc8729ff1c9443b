#pragma once

#include "platform/sound/SampleOutput.h"
#include "platform/sound/VoiceBank.h"

#include <QObject>
#include <QString>

#include <memory>
#include <variant>

namespace platform {

// The one software synthesizer and sequencer: live notes, sequences
// compiled from sequence texts, master volume and three effect slots.
//
// Note numbers are MIDI keys: "o5c" and the composer's middle C are 60.
//
// Sequence texts: "#TMODE{fps=60};" (the unit of "t"), "%t" (note
// notices), "%6" (the line plays the voice in its "@" slot) or "%11" (the
// harmonica's line voice unless a slot voice is set), "@n" or "@n,a,b,..."
// (voice slot n, with shape numbers kept but not applied), "s"n (likewise),
// "v"n (velocity, 128 is full), "t"n (a quarter note lasts n units), "$"
// (what follows repeats until the output stops), "o"k (octave: "o"k "c" is
// 12 k), "l"n (default length 1/n of a whole note), the notes c d e f g a b
// with "+" or "-" for a semitone up or down and an optional length, "r"
// with an optional length (a rest), "[...]"n (n times), "kt"n (transpose
// what follows by n semitones; it sets, it does not add), blanks. A text
// outside this language is refused with a trace and plays nothing, and so
// is a loop of zero length or a beat of 0 units or less.
//
// Threading: make it and call it on the event thread; the notices are
// emitted on that thread, when the sound they announce is being heard by
// the output's played-position clock (so a slot that lights something does
// it on the display frame of the sound). The SoundFont loads on a worker
// thread at construction; until it is in, the engine is silent but keeps
// its timing and notices, and live notes held meanwhile sound as soon as
// it is loaded. Only the voices in use are in memory: a note on a voice not
// used lately waits a few milliseconds for its samples, read on that
// worker, and sounds then; a sequence starts once its voices are in.

// A compiled sequence text. Copies share one sequence: a voice set on one
// copy is the voice of all.
class SynthSequence
{
public:
    struct Data;

    SynthSequence() = default;
    explicit SynthSequence(std::shared_ptr<Data> data) : m_data(std::move(data)) {}

    // False for an empty handle and for a refused text.
    bool isValid() const;
    // Why the text was refused; empty when it was not.
    QString error() const;

    const std::shared_ptr<Data>& data() const { return m_data; }

private:
    std::shared_ptr<Data> m_data;
};

// Slot 0: low-pass. cutoff 0..1 spans 20 Hz to 20 kHz on a log scale, 1 is
// fully open (no filtering); resonance 0..1 raises the peak at the cutoff.
struct LowPassFilter {
    double cutoff = 1.0;
    double resonance = 0.0;
};

// Slot 1: an echo `delayMs` after the sound, each echo `feedback` times
// the one before; with pingPong the echoes alternate between the sides.
struct StereoDelay {
    double delayMs = 200.0;
    double feedback = 0.2;
    bool pingPong = false;
};

// Slot 2: a copy delayed by about `delayMs`, swept slowly by `depthMs`
// (left and right a quarter turn apart), fed back by `feedback` and mixed
// in at `mixPercent`.
struct StereoChorus {
    double delayMs = 20.0;
    double feedback = 0.2;
    double depthMs = 4.0;
    double mixPercent = 20.0;
};

// std::monostate empties a slot.
using SynthEffect = std::variant<std::monostate, LowPassFilter, StereoDelay, StereoChorus>;
inline constexpr int kEffectSlots = 3;
inline constexpr int kVoiceSlots = 16;

class SynthEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SynthEngine() override = default;

    // Compiles a sequence text and makes it the pending sequence; starts
    // nothing. A refused text gives an invalid sequence, which is pending
    // then and plays nothing. What plays goes on playing.
    virtual SynthSequence compileSequence(const QString& text) = 0;
    // Afterwards no sequence is pending; what plays goes on playing.
    virtual void clearSequence() = 0;
    // Starts the stream, or restarts it when it runs: whatever sounds stops,
    // then the pending sequence plays from its start. With nothing pending
    // only live notes sound.
    virtual void startOutput() = 0;
    // Makes `sequence` pending and starts the output on it.
    virtual void playSequence(const SynthSequence& sequence) = 0;
    // Every sequence and live note falls silent at once, echoes included,
    // and the stream stops. The pending sequence stays pending.
    virtual void stopOutput() = 0;
    // Linear gain 0..1 on the final mix; a value that is not finite is ignored.
    virtual void setMasterVolume(double volume) = 0;
    // Slot 0..kEffectSlots-1; effects run in slot order. A value that is not
    // finite is ignored.
    virtual void setEffectSlot(int slot, const SynthEffect& effect) = 0;
    // The voice that notes of slot `slot` ("@slot") of `sequence` play.
    virtual void setSequenceVoice(const SynthSequence& sequence, int slot,
                                  const SynthVoice& voice) = 0;
    // A live note with no length: it sounds until released or until the
    // output stops. Ignored while the output is stopped.
    virtual void startNote(int note, const SynthVoice& voice) = 0;
    // Releases every live note of that number.
    virtual void releaseNote(int note) = 0;
    // Releases every live note; the output keeps running.
    virtual void releaseAllNotes() = 0;

Q_SIGNALS:
    // A note of the playing sequence is heard; `note` as written, before
    // any "kt" transposition. Only for texts with "%t".
    void noteStarted(int note);
    // A beat of the playing sequence's tempo is heard, the first at its start.
    void beatReached();
};

struct SynthEngineOptions {
    int blockFrames = kBlockFrames;
    int channels = kStereoChannels;
    // Empty: FluidR3 when installed, else any installed General MIDI SoundFont.
    QString soundFontPath;
};

// The engine over FluidSynth, playing through the default sound device.
std::unique_ptr<SynthEngine> createSynthEngine(const SynthEngineOptions& options = {},
                                               QObject* parent = nullptr);

} // namespace platform
