/*
 * Turns sequence text into notes placed in integer ticks, split into an intro and an optional
 * loop. Parsing walks the text by index: parseRange() reads a letter, commandFor() finds its
 * handler, and the handler reads its own numbers and moves the index on. Settings such as octave
 * or length go into a running state that later notes copy from, so order in the text matters. A
 * failure travels up as a false return and ends the compile. Section lengths and timelines are
 * completed once the whole text has been read; a failed compile hands back its message and no
 * notes.
 */
#include "platform/sound/SequenceCompiler.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kDefaultOctave = 4;
constexpr int kDefaultLength = 4; // a quarter note, one beat
constexpr int kDefaultBeatUnits = 60;
constexpr int kDefaultFramesPerSecond = 60;
constexpr int kDefaultVelocity = 100;
constexpr int kFullVelocityText = 128;
constexpr int kMaxVelocity = 127;
constexpr int kMaxOctave = 10;
constexpr int kMaxTranspose = 127;
// The shortest length is therefore 3840 / 128 = 30 ticks, still a whole number.
constexpr int kMaxLengthDivisor = 128;
constexpr int kMaxFramesPerSecond = 1000;
// Two minutes per beat: slower than any tempo anyone plays, and small
// enough that sample positions stay exact in 64 bits for decades.
constexpr int kMaxBeatUnits = 7200;
constexpr int kMaxRepeat = 999;
// Six digits reach 999999, which fits an int, so the digit loop needs no overflow check of its
// own.
constexpr int kMaxNumberDigits = 6;
constexpr int kMaxNotes = 100000;
// Counted over the whole text, not per bracket. kMaxNotes alone would not bound the work, because
// empty brackets add no notes: "[[[]999]999]999" would ask for about a billion passes.
constexpr int kMaxRepeatPasses = 1000000;
constexpr int kSemitones = 12;
constexpr int kNoteOffsets[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g

// What the next note is built from. Neither '$' nor the end of a bracket resets it: in "o5 $ c"
// the loop starts in octave 5.
struct LineState {
    int octave = kDefaultOctave;
    int length = kDefaultLength;
    int transpose = 0;
    int velocity = kDefaultVelocity;
    int slot = 0;
    LineModule module = LineModule::SlotVoices;
};

class Compiler
{
public:
    explicit Compiler(QStringView text) : m_text(text) {}

    CompiledSequence run();

private:
    // One command as it is read: its letter at `at`, the text after the
    // letter from `i` up to `end`, inside `depth` brackets.
    struct Step {
        QChar letter;
        qsizetype at = 0;
        // A handler leaves this just past what it has read; parseRange() goes on from there.
        qsizetype i = 0;
        qsizetype end = 0;
        int depth = 0;
    };
    using Command = bool (Compiler::*)(Step&);
    static Command commandFor(QChar letter);

    bool directive(Step& step);
    bool lineModule(Step& step);
    bool velocity(Step& step);
    bool voiceSlot(Step& step);
    bool ignoredNumber(Step& step);
    bool beatLength(Step& step);
    bool loopStart(Step& step);
    bool octave(Step& step);
    bool defaultLength(Step& step);
    bool transposition(Step& step);
    bool note(Step& step);
    bool rest(Step& step);
    bool repeat(Step& step);
    bool unmatchedClose(Step& step);

    bool parseRange(qsizetype begin, qsizetype end, int depth);
    bool parseHeader(qsizetype& i, qsizetype end);
    bool parseNumber(qsizetype& i, qsizetype end, int& value, const char* what);
    bool optionalNumber(qsizetype& i, qsizetype end, int& value, bool& present, const char* what);
    bool lengthTicks(int divisor, qsizetype at, std::int64_t& ticks);
    bool addNote(int written, std::int64_t ticks, qsizetype at);
    bool fail(qsizetype at, const QString& reason);
    SequenceSection& section() { return m_inLoop ? m_out.loop : m_out.intro; }

    QStringView m_text;
    CompiledSequence m_out;
    LineState m_state;
    // Time within the current section, not the whole sequence: loopStart() sets it back to 0.
    std::int64_t m_tick = 0;
    bool m_inLoop = false;
    // Set by the first note or rest and kept from then on, also past '$'.
    bool m_timed = false;
    bool m_anyItem = false;
    int m_notes = 0;
    int m_passes = 0;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ASCII digits only. QChar::isDigit() also accepts digits of other scripts, for which subtracting
// u'0' would give a wrong value.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Keeps the first message and returns false, so that callers can return its result directly. `at`
// is an index into the whole text even inside brackets, since nested ranges share m_text.
bool Compiler::fail(qsizetype at, const QString& reason)
{
    if (m_out.error.isEmpty())
        m_out.error = QStringLiteral("at %1: %2").arg(at).arg(reason);
    return false;
}

// The digits must follow at once, because blanks are skipped only between commands: "o5" is read,
// "o 5" fails.
bool Compiler::parseNumber(qsizetype& i, qsizetype end, int& value, const char* what)
{
    bool present = false;
    if (!optionalNumber(i, end, value, present, what))
        return false;
    if (!present)
        return fail(i, QStringLiteral("%1 needs a number").arg(QLatin1String(what)));
    return true;
}

// Finding no digits is a success with `present` false and `value` untouched, so a caller can put
// its default in `value` beforehand. Returns false only for a seventh digit.
bool Compiler::optionalNumber(qsizetype& i, qsizetype end, int& value, bool& present,
                              const char* what)
{
    const qsizetype start = i;
    int v = 0;
    while (i < end && isDigit(m_text[i])) {
        if (i - start >= kMaxNumberDigits)
            return fail(start, QStringLiteral("%1 is too large").arg(QLatin1String(what)));
        v = v * 10 + (m_text[i].unicode() - u'0');
        ++i;
    }
    present = i > start;
    if (present)
        value = v;
    return true;
}

// Accepts only lengths that are a whole number of ticks, so that positions add up without
// rounding: 4 gives 960 and 3 gives 1280, while 7 does not divide 3840 and is refused. A divisor
// of 0 is caught by the first test, before the remainder is taken.
bool Compiler::lengthTicks(int divisor, qsizetype at, std::int64_t& ticks)
{
    if (divisor < 1 || divisor > kMaxLengthDivisor || kTicksPerWhole % divisor != 0)
        return fail(at, QStringLiteral("note length 1/%1 is not supported").arg(divisor));
    ticks = kTicksPerWhole / divisor;
    return true;
}

bool Compiler::addNote(int written, std::int64_t ticks, qsizetype at)
{
    // Notes are counted after the brackets are expanded, so "[c]3" counts as three.
    if (++m_notes > kMaxNotes)
        return fail(at, QStringLiteral("more than %1 notes").arg(kMaxNotes));
    SequenceNote n;
    n.startTick = m_tick;
    n.lengthTicks = ticks;
    n.written = written;
    // The transposition is fixed into the note here; a later "kt" leaves the notes already added
    // as they are.
    n.sounding = written + m_state.transpose;
    n.velocity = m_state.velocity;
    n.slot = m_state.slot;
    n.module = m_state.module;
    section().notes.push_back(n);
    m_tick += ticks;
    m_timed = true;
    return true;
}

// From just after the '#'.
bool Compiler::parseHeader(qsizetype& i, qsizetype end)
{
    // The caller has already stepped past the '#'; errors about the name point back at it.
    const qsizetype start = i - 1;
    const qsizetype nameStart = i;
    while (i < end && m_text[i] >= u'A' && m_text[i] <= u'Z')
        ++i;
    if (m_text.sliced(nameStart, i - nameStart) != u"TMODE")
        return fail(start, QStringLiteral("unknown directive"));
    if (i >= end || m_text[i] != u'{')
        return fail(i, QStringLiteral("'{' expected"));
    ++i;
    // One or more settings parted by commas, as in "#TMODE{fps=60};". No blanks are allowed
    // inside. When fps is given twice, the later value stays.
    for (;;) {
        const qsizetype keyStart = i;
        while (i < end && m_text[i] >= u'a' && m_text[i] <= u'z')
            ++i;
        if (m_text.sliced(keyStart, i - keyStart) != u"fps")
            return fail(keyStart, QStringLiteral("unknown timing setting"));
        if (i >= end || m_text[i] != u'=')
            return fail(i, QStringLiteral("'=' expected"));
        ++i;
        int fps = 0;
        if (!parseNumber(i, end, fps, "fps"))
            return false;
        if (fps < 1 || fps > kMaxFramesPerSecond)
            return fail(keyStart, QStringLiteral("fps must lie between 1 and %1").arg(kMaxFramesPerSecond));
        m_out.framesPerSecond = fps;
        if (i < end && m_text[i] == u',') {
            ++i;
            continue;
        }
        break;
    }
    if (i >= end || m_text[i] != u'}')
        return fail(i, QStringLiteral("'}' expected"));
    ++i;
    if (i >= end || m_text[i] != u';')
        return fail(i, QStringLiteral("';' expected"));
    ++i;
    return true;
}

Compiler::Command Compiler::commandFor(QChar letter)
{
    struct Entry {
        char16_t letter;
        Command command;
    };
    // A new command needs a row here and a handler; a letter without a row is reported as
    // unexpected. The rows leading to note() must stay within a to g, because note() uses the
    // letter as an index into a table of seven.
    static constexpr Entry kCommands[] = {
        {u'#', &Compiler::directive},     {u'%', &Compiler::lineModule},  {u'v', &Compiler::velocity},
        {u'@', &Compiler::voiceSlot},     {u's', &Compiler::ignoredNumber}, {u't', &Compiler::beatLength},
        {u'$', &Compiler::loopStart},     {u'o', &Compiler::octave},      {u'l', &Compiler::defaultLength},
        {u'k', &Compiler::transposition}, {u'a', &Compiler::note},        {u'b', &Compiler::note},
        {u'c', &Compiler::note},          {u'd', &Compiler::note},        {u'e', &Compiler::note},
        {u'f', &Compiler::note},          {u'g', &Compiler::note},        {u'r', &Compiler::rest},
        {u'[', &Compiler::repeat},        {u']', &Compiler::unmatchedClose},
    };
    for (const Entry& entry : kCommands)
        if (entry.letter == letter.unicode())
            return entry.command;
    return nullptr;
}

// Runs the commands in [begin, end). repeat() calls it again for the text between brackets, with a
// Step of its own, so the inner pass does not move the outer position.
bool Compiler::parseRange(qsizetype begin, qsizetype end, int depth)
{
    Step step{QChar(), begin, begin, end, depth};
    while (step.i < end) {
        const QChar c = m_text[step.i];
        if (isBlank(c)) {
            ++step.i;
            continue;
        }
        step.letter = c;
        step.at = step.i++;
        const Command command = commandFor(c);
        if (!command)
            return fail(step.at, QStringLiteral("unexpected '%1'").arg(c));
        if (!(this->*command)(step))
            return false;
        // Set after the handler has run, so a directive at the very start passes its own check,
        // while a second one fails. Blanks do not count as items.
        m_anyItem = true;
    }
    return true;
}

bool Compiler::directive(Step& step)
{
    if (m_anyItem || step.depth > 0)
        return fail(step.at, QStringLiteral("a directive must come first"));
    return parseHeader(step.i, step.end);
}

bool Compiler::lineModule(Step& step)
{
    // "%t" switches notices on for the whole sequence; "%" with a number picks the module for the
    // notes that follow.
    if (step.i < step.end && m_text[step.i] == u't') {
        ++step.i;
        m_out.noteNotices = true;
        return true;
    }
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'%'"))
        return false;
    if (n == static_cast<int>(LineModule::SlotVoices))
        m_state.module = LineModule::SlotVoices;
    else if (n == static_cast<int>(LineModule::HarmonicaLine))
        m_state.module = LineModule::HarmonicaLine;
    else
        return fail(step.at, QStringLiteral("unknown line module %1").arg(n));
    return true;
}

bool Compiler::velocity(Step& step)
{
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'v'"))
        return false;
    if (n > kFullVelocityText)
        return fail(step.at, QStringLiteral("velocity above %1").arg(kFullVelocityText));
    // The text's scale ends at 128 and MIDI's at 127, so "v128" becomes 127, "v127" stays, and
    // "v129" has already failed.
    m_state.velocity = std::min(n, kMaxVelocity);
    return true;
}

// "@slot", then any ",shape" numbers, read and not used: the slot's voice
// comes from the bank.
bool Compiler::voiceSlot(Step& step)
{
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'@'"))
        return false;
    // No lower bound is needed: the number reader takes no sign, so n is at least 0.
    if (n >= kVoiceSlots)
        return fail(step.at, QStringLiteral("voice slot %1 does not exist").arg(n));
    m_state.slot = n;
    while (step.i < step.end && m_text[step.i] == u',') {
        ++step.i;
        int shape = 0;
        if (!parseNumber(step.i, step.end, shape, "','"))
            return false;
    }
    return true;
}

// The number is dropped but must be there: a bare "s" fails.
bool Compiler::ignoredNumber(Step& step)
{
    int n = 0;
    return parseNumber(step.i, step.end, n, "'s'");
}

bool Compiler::beatLength(Step& step)
{
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'t'"))
        return false;
    if (n < 1 || n > kMaxBeatUnits)
        return fail(step.at, QStringLiteral("beat length must lie between 1 and %1").arg(kMaxBeatUnits));
    // There is one beat length for the whole sequence, so it may not change once time has passed.
    // A rest counts too, and so does an earlier pass of a bracket: "[t60 c]2" fails on its second
    // pass.
    if (m_timed)
        return fail(step.at, QStringLiteral("the beat length cannot change after the first note"));
    m_out.beatUnits = n;
    return true;
}

bool Compiler::loopStart(Step& step)
{
    // A bracket runs its text several times, and the split into intro and loop can happen only
    // once.
    if (step.depth > 0)
        return fail(step.at, QStringLiteral("'$' inside brackets"));
    if (m_inLoop)
        return fail(step.at, QStringLiteral("a second '$'"));
    // Closes the intro at the current time. Notes from here on go to the loop section, with start
    // ticks counted from 0 again.
    m_out.intro.ticks = m_tick;
    m_tick = 0;
    m_inLoop = true;
    m_out.looping = true;
    return true;
}

bool Compiler::octave(Step& step)
{
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'o'"))
        return false;
    if (n > kMaxOctave)
        return fail(step.at, QStringLiteral("octave %1 is out of range").arg(n));
    m_state.octave = n;
    return true;
}

bool Compiler::defaultLength(Step& step)
{
    int n = 0;
    if (!parseNumber(step.i, step.end, n, "'l'"))
        return false;
    // Checked here so that a bad length is reported at its 'l' and not at some later note. The
    // ticks are thrown away; the divisor is what is kept.
    std::int64_t ticks = 0;
    if (!lengthTicks(n, step.at, ticks))
        return false;
    m_state.length = n;
    return true;
}

// "kt", then an optional sign and the semitones.
bool Compiler::transposition(Step& step)
{
    qsizetype& i = step.i;
    if (i >= step.end || m_text[i] != u't')
        return fail(step.at, QStringLiteral("'k' must be followed by 't'"));
    ++i;
    int sign = 1;
    if (i < step.end && (m_text[i] == u'-' || m_text[i] == u'+')) {
        sign = m_text[i] == u'-' ? -1 : 1;
        ++i;
    }
    int n = 0;
    if (!parseNumber(i, step.end, n, "'kt'"))
        return false;
    if (n > kMaxTranspose)
        return fail(step.at, QStringLiteral("transposition out of range"));
    // Replaces the earlier value and does not add to it: after "kt2 kt3" the shift is 3. "kt0"
    // ends it.
    m_state.transpose = sign * n;
    return true;
}

bool Compiler::note(Step& step)
{
    qsizetype& i = step.i;
    // Twelve semitones per octave plus the letter's offset from c: in octave 4, "c" is 48 and "a"
    // is 48 + 9 = 57. Each sign then moves it by one, so "c+" is 49 and "c-" is 47, below the
    // octave's own c.
    int written = kSemitones * m_state.octave + kNoteOffsets[step.letter.unicode() - u'a'];
    while (i < step.end && (m_text[i] == u'+' || m_text[i] == u'-')) {
        written += m_text[i] == u'+' ? 1 : -1;
        ++i;
    }
    // The line's default length, kept unless digits follow: after "l8", "c" is an eighth and "c4"
    // a quarter.
    int divisor = m_state.length;
    bool present = false;
    if (!optionalNumber(i, step.end, divisor, present, "a note length"))
        return false;
    std::int64_t ticks = 0;
    return lengthTicks(divisor, step.at, ticks) && addNote(written, ticks, step.at);
}

// Moves time on without adding a note, so rests do not count towards the note limit.
bool Compiler::rest(Step& step)
{
    int divisor = m_state.length;
    bool present = false;
    if (!optionalNumber(step.i, step.end, divisor, present, "a rest length"))
        return false;
    std::int64_t ticks = 0;
    if (!lengthTicks(divisor, step.at, ticks))
        return false;
    m_tick += ticks;
    m_timed = true;
    return true;
}

// Brackets are expanded by parsing their text again for every pass, so the
// octave, length and transposition run on as if the text were written out.
bool Compiler::repeat(Step& step)
{
    // Finds the bracket that closes this one by counting levels. In "[c[d]2]3" the inner '['
    // raises the level to 2, the inner ']' brings it back to 1, and the last ']' reaches 0.
    int level = 1;
    qsizetype close = step.i;
    for (; close < step.end; ++close) {
        if (m_text[close] == u'[')
            ++level;
        else if (m_text[close] == u']' && --level == 0)
            break;
    }
    if (close >= step.end)
        return fail(step.at, QStringLiteral("'[' without ']'"));
    // The count stands after the bracket and is required, so it has to be read before the first
    // pass can run.
    qsizetype after = close + 1;
    int n = 0;
    if (!parseNumber(after, step.end, n, "']'"))
        return false;
    if (n < 1 || n > kMaxRepeat)
        return fail(close, QStringLiteral("repeat count must lie between 1 and %1").arg(kMaxRepeat));
    for (int pass = 0; pass < n; ++pass) {
        if (++m_passes > kMaxRepeatPasses)
            return fail(step.at, QStringLiteral("the repeats nest too deep"));
        // step.i still marks the start of the inner text on every pass; it jumps past the count
        // only after the last one.
        if (!parseRange(step.i, close, step.depth + 1))
            return false;
    }
    step.i = after;
    return true;
}

// Reached only by a stray ']': repeat() ends the inner range before its own closing bracket, so a
// matched one is not read as a command.
bool Compiler::unmatchedClose(Step& step)
{
    return fail(step.at, QStringLiteral("']' without '['"));
}

// Gives each note an on and an off entry and sorts them by tick. For "c4 c4" the order is on 0,
// off 960, on 960, off 1920. Entries hold indexes, not pointers, so they stay right when the
// section is copied.
void buildTimeline(SequenceSection& s)
{
    s.timeline.clear();
    s.timeline.reserve(s.notes.size() * 2);
    for (int k = 0; k < static_cast<int>(s.notes.size()); ++k) {
        const SequenceNote& n = s.notes[static_cast<size_t>(k)];
        s.timeline.push_back({n.startTick, TimelineEntry::Kind::NoteOn, k});
        s.timeline.push_back({n.startTick + n.lengthTicks, TimelineEntry::Kind::NoteOff, k});
    }
    // Stable, so entries of the same kind at the same tick keep the order of their notes.
    std::stable_sort(s.timeline.begin(), s.timeline.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) {
                         if (a.tick != b.tick)
                             return a.tick < b.tick;
                         return a.kind == TimelineEntry::Kind::NoteOff
                                && b.kind == TimelineEntry::Kind::NoteOn;
                     });
}

CompiledSequence Compiler::run()
{
    m_out.framesPerSecond = kDefaultFramesPerSecond;
    m_out.beatUnits = kDefaultBeatUnits;
    // Returns a fresh result instead of m_out, which may already hold notes read before the error.
    if (!parseRange(0, m_text.size(), 0))
        return CompiledSequence{false, m_out.error, kDefaultFramesPerSecond, kDefaultBeatUnits,
                                false, {}, {}, false};
    if (m_inLoop) {
        m_out.loop.ticks = m_tick;
        // A loop without length would be repeated with time standing still. A rest is enough to
        // give it one: "$r" passes.
        if (m_out.loop.ticks == 0)
            return CompiledSequence{false, QStringLiteral("the loop after '$' has no length"),
                                    kDefaultFramesPerSecond, kDefaultBeatUnits, false, {}, {}, false};
    } else {
        m_out.intro.ticks = m_tick;
    }
    buildTimeline(m_out.intro);
    buildTimeline(m_out.loop);
    m_out.valid = true;
    return m_out;
}

} // namespace

// The compiler only views the text; it is a temporary that ends within this call, so the view does
// not outlive the string.
CompiledSequence compileSequenceText(const QString& text)
{
    return Compiler(text).run();
}

bool SynthSequence::isValid() const
{
    return m_data != nullptr && m_data->program != nullptr && m_data->program->valid;
}

// An empty answer does not mean the sequence is valid: one without data or program is invalid and
// has no message either.
QString SynthSequence::error() const
{
    if (m_data == nullptr || m_data->program == nullptr)
        return {};
    return m_data->program->error;
}

} // namespace platform
