#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// The preferences file: its 33 settings, reading a copy of it, the text to
// value rules, the first-start rule, the exact file text and the atomic write.
//
// Threading: everything here is called on the event thread and returns its
// result directly; nothing runs in the background and nothing calls back.

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)

enum class PrefType { Text, Whole, Number, Boolean };

struct PrefKey
{
    QStringView name;         // the element name, and the field's name
    PrefType type;
    QStringView defaultText;  // the built-in default, as the file writes it
};

inline constexpr int kPreferenceCount = 33;

// File order. The built-in defaults are the fields' initial values and the
// values of the shipped default file.
inline constexpr std::array<PrefKey, kPreferenceCount> kPreferenceKeys = {{
    {u"firstStart", PrefType::Text, u"yes"},
    {u"language", PrefType::Text, u"en"},
    {u"versionXML", PrefType::Whole, u"24"},
    {u"versionNum", PrefType::Text, u"1.2.4"},
    {u"international", PrefType::Text, u"english"},
    {u"referenceNote", PrefType::Number, u"440"},
    {u"instrumentS", PrefType::Whole, u"0"},
    {u"refreshRateS", PrefType::Whole, u"500"},
    {u"accuracyFFT", PrefType::Number, u"16"},
    {u"modeDiese", PrefType::Boolean, u"true"},
    {u"echo", PrefType::Boolean, u"false"},
    {u"autoMic", PrefType::Boolean, u"true"},
    {u"MIDIgroupCIndex", PrefType::Whole, u"0"},
    {u"MIDInameCIndex", PrefType::Whole, u"0"},
    {u"InstrumentMIDI", PrefType::Whole, u"0"},
    {u"octave_actu", PrefType::Whole, u"4"},
    {u"PedaleEcho", PrefType::Boolean, u"false"},
    {u"amplitudeG", PrefType::Number, u"1"},
    {u"referenceNoteG", PrefType::Number, u"440"},
    {u"timbre", PrefType::Text, u"digital"},
    {u"mesure", PrefType::Number, u"4"},
    {u"mesureIndex", PrefType::Whole, u"11"},
    {u"timbreIndex", PrefType::Whole, u"2"},
    {u"beatAccent", PrefType::Whole, u"1"},
    {u"force", PrefType::Number, u"0.9"},
    {u"beatNb", PrefType::Number, u"60"},
    {u"harmoModeS", PrefType::Whole, u"1"},
    {u"harmonicaS", PrefType::Whole, u"0"},
    {u"tonalityS", PrefType::Whole, u"7"},
    {u"positionS", PrefType::Whole, u"2"},
    {u"scaleS", PrefType::Whole, u"0"},
    {u"schemaS", PrefType::Whole, u"0"},
    {u"rythmeS", PrefType::Whole, u"0"},
}};

// Ties an element to the field of the same name that holds its value.
using PrefField = std::variant<QString*, int*, double*, bool*>;

struct PrefBinding
{
    QStringView name;
    PrefField field;
};

using PrefBindings = std::vector<PrefBinding>;

// The bindings of every key to the member of the same name of `s`, written
// once so the names cannot drift from the fields. A class with private
// settings befriends this template.
template <class Settings>
PrefBindings bindPreferences(Settings& s)
{
    return {
        {u"firstStart", &s.firstStart},
        {u"language", &s.language},
        {u"versionXML", &s.versionXML},
        {u"versionNum", &s.versionNum},
        {u"international", &s.international},
        {u"referenceNote", &s.referenceNote},
        {u"instrumentS", &s.instrumentS},
        {u"refreshRateS", &s.refreshRateS},
        {u"accuracyFFT", &s.accuracyFFT},
        {u"modeDiese", &s.modeDiese},
        {u"echo", &s.echo},
        {u"autoMic", &s.autoMic},
        {u"MIDIgroupCIndex", &s.MIDIgroupCIndex},
        {u"MIDInameCIndex", &s.MIDInameCIndex},
        {u"InstrumentMIDI", &s.InstrumentMIDI},
        {u"octave_actu", &s.octave_actu},
        {u"PedaleEcho", &s.PedaleEcho},
        {u"amplitudeG", &s.amplitudeG},
        {u"referenceNoteG", &s.referenceNoteG},
        {u"timbre", &s.timbre},
        {u"mesure", &s.mesure},
        {u"mesureIndex", &s.mesureIndex},
        {u"timbreIndex", &s.timbreIndex},
        {u"beatAccent", &s.beatAccent},
        {u"force", &s.force},
        {u"beatNb", &s.beatNb},
        {u"harmoModeS", &s.harmoModeS},
        {u"harmonicaS", &s.harmonicaS},
        {u"tonalityS", &s.tonalityS},
        {u"positionS", &s.positionS},
        {u"scaleS", &s.scaleS},
        {u"schemaS", &s.schemaS},
        {u"rythmeS", &s.rythmeS},
    };
}

// True when every key is bound exactly once, to a field of the key's type.
bool bindingsMatchKeys(const PrefBindings& bindings);

// Text to value, on the element text with white space trimmed. These follow
// no locale.
int wholeFromText(QStringView text);                  // cut toward zero; else 0
double numberFromText(QStringView text);              // empty 0; else NaN
std::optional<bool> booleanFromText(QStringView text);  // only "true", "false"

// Value to text, as the file writes it.
QString wholeToText(int value);
QString numberToText(double value);  // shortest round-trip, no exponent, "NaN"

// What one copy of the file holds: the children of its `prefs` element.
struct PrefDocument
{
    bool hasPrefs = false;
    std::vector<std::pair<QString, QString>> elements;  // name, trimmed text; document order

    // The text of the last element of that name, if any.
    std::optional<QString> text(QStringView key) const;
};

// A sane copy is about 1.3 KB; anything past this is not a preferences file.
inline constexpr qsizetype kMaxPreferencesBytes = qsizetype{1} << 20;

// The file nests three levels; a few more are allowed for elements inside a
// key's text. Qt's element-text reader recurses once per level, so a deeper
// document could overflow the stack.
inline constexpr int kMaxPreferencesDepth = 8;

// The document, or none when the bytes are over the cap, not UTF-8, nested
// past the depth cap, or not one well-formed XML document. Nothing is
// returned from a document that breaks off, so a cut-off copy cannot apply
// its first half.
std::optional<PrefDocument> parsePreferences(QByteArrayView bytes);

// What stands at a path of the user copy, links followed.
enum class PrefPathKind {
    Absent,   // nothing at all, not even a dangling link
    Regular,  // a regular file, or a link to one
    Other,    // a folder, FIFO, device, socket or dangling link
};
PrefPathKind preferencesPathKind(const QString& path);

// The document of the file at `path`, or none when it is missing, not a
// regular file, unreadable or does not parse (read_config_local). Never
// blocks on a FIFO or a device.
std::optional<PrefDocument> readPreferencesFile(const QString& path);

// The built-in defaults as a document, standing in for the shipped copy
// should it ever be unreadable.
PrefDocument builtInPreferences();

// Stores each element that names a bound key, converted by its type, in
// document order; other elements are skipped. A Boolean that is neither
// "true" nor "false" leaves its field as it is.
void applyPreferences(const PrefDocument& document, const PrefBindings& bindings);

// The first-start rule: the user's settings are current when `firstStart`
// (after the merge) is "no", the user copy has both version elements, and its
// `versionXML` text is the shipped one's.
bool settingsCurrent(const PrefDocument& user, QStringView firstStart, const PrefDocument& shipped);

// Merges `user` (or the shipped document in its place) into the fields and
// applies the first-start rule (treat_config). When the settings are not
// current, `firstStart` becomes "yes" and both versions take the shipped
// values. Returns whether the terms page is due.
bool treatPreferences(const PrefDocument& user, const PrefDocument& shipped,
                      const PrefBindings& bindings);

// The row of the home screen's language choice for `language`.
int languageCIndexFor(QStringView language);

// The shipped default, compiled into the application.
inline constexpr QStringView kShippedPreferencesPath = u":/Quavorel.xml";

// Where the shipped default is read from: kShippedPreferencesPath unless a
// test has put another file in its place.
QString shippedPreferencesPath();
void setShippedPreferencesPathOverride(std::optional<QString> path);

// `<documents>/config/Quavorel.xml`, the user copy.
QString userPreferencesPath(const QString& documentsFolder);

enum class PrefCopy { User, Shipped };

struct PrefSources
{
    QString documentsFolder;  // empty: there is none, so no user copy
    QString shippedPath = shippedPreferencesPath();
};

// One copy's document (read_config_local), or none when there is no usable
// one.
std::optional<PrefDocument> readPreferencesCopy(PrefCopy copy, const PrefSources& sources);

struct PrefReadResult
{
    bool termsDue = true;
    bool fromUserCopy = false;     // false: the shipped default stood in
    bool fromShippedFile = false;  // false: the built-in values stood in for it
};

// treat_config without its screen work: merges the user document, or the
// shipped one in its place, and applies the first-start rule. A missing
// shipped copy is replaced by the built-in values, which equal it, so the
// user's settings are still honoured rather than reset. The caller sets
// `currentModule` to the terms page when `termsDue`.
PrefReadResult treatPreferenceCopies(const std::optional<PrefDocument>& user,
                                     const std::optional<PrefDocument>& shipped,
                                     const PrefBindings& bindings);

// read_config without its screen work: both copies read, then treated.
PrefReadResult readPreferences(const PrefSources& sources, const PrefBindings& bindings);

// The whole file text for the bound fields, in file order, UTF-8.
QByteArray preferencesText(const PrefBindings& bindings);

enum class PrefWriteOutcome {
    Written,     // the user copy now holds exactly the text
    NotStarted,  // the folder or the file could not be made or opened
    Failed,      // started, but the text could not be stored in full
};

// Replaces the user copy under `documentsFolder` with `text` atomically:
// whatever the outcome, the file holds either the previous text or the new
// one, whole. A link to a regular file is followed and its target replaced;
// anything else that is not a regular file is never written through
// (NotStarted). A copy found that does not parse is kept once beside it as
// "Quavorel.xml.unreadable", and temporary files a killed write left are
// removed. Synchronous; failures are traced. The caller's completion notice
// follows Written and Failed alike (posted, never called from inside the
// write), so a pending exit is never stuck; after NotStarted an exit pending
// ends at once.
PrefWriteOutcome writePreferencesFile(const QString& documentsFolder, QByteArrayView text);

// The name beside the user copy under which an unparsable one is kept.
QString unreadablePreferencesPath(const QString& documentsFolder);
