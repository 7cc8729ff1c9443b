#include "app/PreferencesFile.h"

#include "app/Captions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcPreferences, "quavorel.prefs", QtWarningMsg)

namespace {

constexpr QStringView kFirstLine = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr QStringView kIndentStep = u"  ";
constexpr QStringView kConfigFolder = u"config";
constexpr QStringView kFileName = u"Quavorel.xml";
constexpr QStringView kUnreadableSuffix = u".unreadable";
// QSaveFile writes to "<name>.XXXXXX" beside the file it replaces, six
// letters of either case.
constexpr qsizetype kTemporarySuffixLength = 6;

// Enough for the longest shortest-form double in fixed notation (the
// smallest subnormal runs to 326 characters).
constexpr std::size_t kNumberBufferSize = 512;

// Element depths counted from 1 at the root: prefs sits at 2 and its keys at 3. The same names at
// another depth are not taken for settings.
constexpr int kPrefsDepth = 2;
constexpr int kKeyDepth = 3;

const PrefKey* findKey(QStringView name)
{
    for (const PrefKey& key : kPreferenceKeys)
        if (key.name == name)
            return &key;
    return nullptr;
}

// The result points into the caller's bindings and is good for as long as they are. If a name is
// bound twice, the first binding is used.
const PrefBinding* findBinding(const PrefBindings& bindings, QStringView name)
{
    for (const PrefBinding& binding : bindings)
        if (binding.name == name)
            return &binding;
    return nullptr;
}

// The visitor has one overload for each type a field can have, so a new type without one fails to
// compile.
PrefType fieldType(const PrefField& field)
{
    struct Visitor
    {
        PrefType operator()(QString*) const { return PrefType::Text; }
        PrefType operator()(int*) const { return PrefType::Whole; }
        PrefType operator()(double*) const { return PrefType::Number; }
        PrefType operator()(bool*) const { return PrefType::Boolean; }
    };
    return std::visit(Visitor{}, field);
}

// The text as a finite decimal number, or none. from_chars follows no
// locale and takes no leading '+'; it also reads "inf" and "nan", which are
// no decimal numbers, and reports a magnitude too small as out of range,
// though such a number is as good as 0.
std::optional<double> parseDecimal(QStringView text)
{
    std::string bytes = text.toUtf8().toStdString();
    std::size_t start = 0;
    // The plus sign is stepped over by hand. What follows must not be a minus, or "+-5" would pass
    // as -5; a lone "+" is refused too.
    if (!bytes.empty() && bytes.front() == '+') {
        start = 1;
        if (bytes.size() == 1 || bytes[1] == '-')
            return std::nullopt;
    }
    const char* first = bytes.data() + start;
    const char* last = bytes.data() + bytes.size();
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    // The number must reach to the end of the text: "12px" stops at the p and is refused, not read
    // as 12.
    if (result.ptr != last)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range can mean too large or too small, and the sign of the exponent tells which.
        // "1e-400" becomes 0 and "-1e-400" becomes -0, while "1e400" gives none.
        const std::size_t exponent = bytes.find_first_of("eE", start);
        const bool tiny = exponent != std::string::npos && exponent + 1 < bytes.size()
                          && bytes[exponent + 1] == '-';
        if (!tiny)
            return std::nullopt;
        return bytes[start] == '-' ? -0.0 : 0.0;
    }
    // Text without any digits ends here with an error code, and "inf" and "nan" are caught by the
    // finite test, since from_chars reads them without an error.
    if (result.ec != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Escapes text that stands between tags, not in an attribute, so quotation marks pass unchanged.
// It goes by UTF-16 units, and the two halves of a surrogate pair pass through one after the
// other.
void appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        // A raw CR would read back as LF.
        case u'\r': out += u"&#13;"; break;
        case u'\t':
        case u'\n': out += c; break;
        default:
            // Characters XML cannot carry at all are dropped, so the file
            // always parses again.
            if (c.unicode() < u' ' || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            out += c;
        }
    }
}

// The spellings are those the FromText functions accept, so a finite number or a boolean written
// here reads back as the same value.
QString fieldText(const PrefField& field)
{
    struct Visitor
    {
        QString operator()(const QString* v) const { return *v; }
        QString operator()(const int* v) const { return wholeToText(*v); }
        QString operator()(const double* v) const { return numberToText(*v); }
        QString operator()(const bool* v) const
        {
            return *v ? QStringLiteral("true") : QStringLiteral("false");
        }
    };
    return std::visit(Visitor{}, field);
}

// Text and numbers are stored whatever the text holds: an unreadable whole number becomes 0, any
// other unreadable number NaN. A boolean field alone keeps its old value when the text does not
// fit.
void storeText(const PrefBinding& binding, const QString& text)
{
    struct Visitor
    {
        const PrefBinding& binding;
        const QString& text;
        void operator()(QString* v) const { *v = text; }
        void operator()(int* v) const { *v = wholeFromText(text); }
        void operator()(double* v) const { *v = numberFromText(text); }
        void operator()(bool* v) const
        {
            if (const std::optional<bool> b = booleanFromText(text))
                *v = *b;
            else
                qCWarning(lcPreferences) << "ignoring" << binding.name << "=" << text
                                         << ": neither true nor false";
        }
    };
    std::visit(Visitor{binding, text}, binding.field);
}

// Looks in the shipped copy first, then at the key's default in the table. A name known to neither
// gives an empty text.
QString shippedText(const PrefDocument& shipped, QStringView key)
{
    if (std::optional<QString> text = shipped.text(key))
        return *text;
    const PrefKey* k = findKey(key);
    return k ? k->defaultText.toString() : QString();
}

std::optional<QString>& shippedPathOverride()
{
    static std::optional<QString> path;
    return path;
}

// Qt's element-text reader recurses once per level, so the nesting is
// measured in a pass of its own before any text is read.
bool withinDepthCap(const QString& text)
{
    QXmlStreamReader xml(text);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxPreferencesDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;  // a document that does not parse is told by the reading pass
}

// Opens a copy for reading only when it is a regular file, links followed.
// The kind is told before opening, since opening a FIFO waits for a writer;
// the open itself does not wait either, should one be swapped in between.
bool openForReading(QFile& file, const QString& path)
{
    if (path.startsWith(u':')) {  // compiled in
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        qCDebug(lcPreferences) << "no preferences at" << path << ":" << file.errorString();
        return false;
    }
    switch (preferencesPathKind(path)) {
    case PrefPathKind::Absent:
        qCDebug(lcPreferences) << "no preferences at" << path;
        return false;
    case PrefPathKind::Other:
        qCWarning(lcPreferences) << path << "is not a regular file; taken as unreadable";
        return false;
    case PrefPathKind::Regular:
        break;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcPreferences) << "cannot open" << path << ":" << std::strerror(errno);
        return false;
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        qCWarning(lcPreferences) << path << "is not a regular file; taken as unreadable";
        ::close(fd);
        return false;
    }
    return true;
}

// Up to one byte past the cap, which tells an over-size file from one at
// the cap; none when the file cannot be read.
std::optional<QByteArray> readCapped(QFile& file, const QString& path)
{
    QByteArray bytes = file.read(kMaxPreferencesBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcPreferences) << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// Stores `bytes` at `path` through a temporary file that replaces it only
// once whole on disk: a crash or a full disk leaves the old file. A link to
// a regular file has its target replaced; any other kind of file is never
// written through.
PrefWriteOutcome saveWhole(const QString& path, QByteArrayView bytes)
{
    if (preferencesPathKind(path) == PrefPathKind::Other) {
        qCWarning(lcPreferences) << path << "is not a regular file; not written through";
        return PrefWriteOutcome::NotStarted;
    }
    QSaveFile file(path);
    // Unbuffered, so a short write shows in the count: a buffered one fails
    // only in the flush, and commit() would still rename the cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCWarning(lcPreferences) << "cannot open" << path << ":" << file.errorString();
        return PrefWriteOutcome::NotStarted;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || file.size() != bytes.size()) {
        qCWarning(lcPreferences) << "writing" << path << "failed:" << file.errorString();
        file.cancelWriting();
        return PrefWriteOutcome::Failed;
    }
    if (!file.commit()) {
        qCWarning(lcPreferences) << "replacing" << path << "failed:" << file.errorString();
        return PrefWriteOutcome::Failed;
    }
    return PrefWriteOutcome::Written;
}

// Six letters with both cases: what Qt draws, and not a word the user
// might have chosen for a copy of their own ("backup", "BACKUP").
bool isTemporarySuffix(QStringView suffix)
{
    if (suffix.size() != kTemporarySuffixLength)
        return false;
    bool lower = false;
    bool upper = false;
    for (const QChar c : suffix) {
        if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'A' && c <= u'Z')
            upper = true;
        else
            return false;
    }
    return lower && upper;
}

// A kill between the write's last two steps, after the temporary file got
// its name and before it replaced the copy, leaves it behind; the next
// write removes it. Only regular files holding the start of an XML text,
// or nothing, are taken.
void removeLeftovers(const QString& path)
{
    const QFileInfo copy(path);
    const QFileInfo target(copy.isSymLink() ? copy.canonicalFilePath() : path);
    const QString prefix = target.fileName() + u'.';
    const QStringList names = target.dir().entryList({prefix + QStringLiteral("??????")},
                                                     QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : names) {
        if (!isTemporarySuffix(QStringView(name).sliced(prefix.size())))
            continue;
        const QString leftover = target.dir().filePath(name);
        QFile file;
        if (!openForReading(file, leftover))
            continue;
        const QByteArray start = file.read(kFirstLine.size());
        file.close();
        if (!start.isEmpty() && !start.startsWith("<?xml"))
            continue;
        if (QFile::remove(leftover))
            qCWarning(lcPreferences) << "removed" << leftover << ", left by a write that was cut off";
        else
            qCWarning(lcPreferences) << "cannot remove" << leftover;
    }
}

// A copy that does not parse, a hand edit gone wrong perhaps, is kept
// beside it at the first write after it, so it can be repaired: from then on
// the copy is this writer's and parses, so it is kept only once.
void keepUnreadable(const QString& path, const QString& keptPath)
{
    QFile file;
    if (!openForReading(file, path))
        return;
    const std::optional<QByteArray> bytes = readCapped(file, path);
    if (!bytes || bytes->isEmpty() || parsePreferences(*bytes))
        return;
    if (bytes->size() > kMaxPreferencesBytes) {
        qCWarning(lcPreferences) << path << "is too large to be kept";
        return;
    }
    if (saveWhole(keptPath, *bytes) == PrefWriteOutcome::Written)
        qCWarning(lcPreferences) << "the unreadable copy is kept as" << keptPath;
}

} // namespace

// With equal counts, and each key bound once under its own type, no binding can be left over, so
// keys and bindings pair off one to one. A binding of the wrong type counts as missing.
bool bindingsMatchKeys(const PrefBindings& bindings)
{
    if (bindings.size() != kPreferenceKeys.size())
        return false;
    for (const PrefKey& key : kPreferenceKeys) {
        int count = 0;
        for (const PrefBinding& binding : bindings)
            if (binding.name == key.name && fieldType(binding.field) == key.type)
                ++count;
        if (count != 1)
            return false;
    }
    return true;
}

int wholeFromText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // The fraction is cut off toward zero: "3.9" gives 3 and "-3.9" gives -3. Text that is no
    // number gives 0, and so does a number too large for an int; it is not clamped to the nearest
    // limit.
    const std::optional<double> value = parseDecimal(trimmed);
    // Only values whose cut toward zero fits are converted; a cast of any
    // other double, NaN and infinity included, is undefined.
    constexpr double kBelowMin = static_cast<double>(std::numeric_limits<int>::min()) - 1.0;
    // The bounds lie one past the int limits and are themselves excluded. With a 32-bit int,
    // 2147483647.9 still converts to 2147483647, while 2147483648 is refused.
    constexpr double kAboveMax = static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    if (!value || !(*value > kBelowMin && *value < kAboveMax))
        return 0;
    return static_cast<int>(*value);
}

// An empty text means 0, but one that is no number gives NaN, so callers can tell the two apart.
// NaN is saved as "NaN", which parseDecimal refuses, and so comes back as NaN.
double numberFromText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    return parseDecimal(trimmed).value_or(std::numeric_limits<double>::quiet_NaN());
}

// Apart from outer blanks the spelling must match exactly: "True" and "1" give none.
std::optional<bool> booleanFromText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed == u"true")
        return true;
    if (trimmed == u"false")
        return false;
    return std::nullopt;
}

QString wholeToText(int value)
{
    return QString::number(value);
}

// 0.1 becomes "0.1" and 1e21 becomes a 1 followed by 21 zeros.
QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Fixed notation without a precision is the shortest text that reads
    // back as the same value, and never has an exponent.
    std::array<char, kNumberBufferSize> buffer{};
    const std::to_chars_result result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc{})
        return QStringLiteral("NaN");
    // to_chars writes no ending zero, so the length comes from the pointer it returns.
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// Searches from the end, so the last of several elements with one name counts, just as the later
// one overwrites the earlier in applyPreferences. None means the key is absent; a key present
// without text gives an empty string.
std::optional<QString> PrefDocument::text(QStringView key) const
{
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->first == key)
            return it->second;
    return std::nullopt;
}

std::optional<PrefDocument> parsePreferences(QByteArrayView bytes)
{
    if (bytes.size() > kMaxPreferencesBytes) {
        qCWarning(lcPreferences) << "preferences of" << bytes.size() << "bytes are over the cap";
        return std::nullopt;
    }
    // Decoded here, so the file is UTF-8 whatever encoding it declares.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        qCWarning(lcPreferences) << "preferences are not UTF-8";
        return std::nullopt;
    }

    // No entity resolver is set, so external entities stay unresolved, and
    // the reader caps the expansion of internal ones.
    if (!withinDepthCap(text)) {
        qCWarning(lcPreferences) << "preferences nest deeper than" << kMaxPreferencesDepth << "levels";
        return std::nullopt;
    }

    QXmlStreamReader xml(text);
    PrefDocument document;
    bool prefsSeen = false;
    bool inPrefs = false;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == kPrefsDepth && !prefsSeen && xml.qualifiedName() == u"prefs") {
                prefsSeen = inPrefs = document.hasPrefs = true;
            } else if (depth == kKeyDepth && inPrefs) {
                const QString name = xml.qualifiedName().toString();
                const QString value =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                --depth;  // the element's end was read with its text
                document.elements.emplace_back(name, value);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == kPrefsDepth)
                inPrefs = false;
            --depth;
        }
    }
    if (xml.hasError()) {
        qCWarning(lcPreferences) << "preferences do not parse:" << xml.errorString() << "at line"
                                 << xml.lineNumber() << "column" << xml.columnNumber();
        return std::nullopt;
    }
    return document;
}

PrefPathKind preferencesPathKind(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status{};
    if (::lstat(native.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PrefPathKind::Absent : PrefPathKind::Other;
    // A dangling or looping link is no regular file either.
    if (S_ISLNK(status.st_mode) && ::stat(native.constData(), &status) != 0)
        return PrefPathKind::Other;
    return S_ISREG(status.st_mode) ? PrefPathKind::Regular : PrefPathKind::Other;
}

std::optional<PrefDocument> readPreferencesFile(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readCapped(file, path);
    if (!bytes)
        return std::nullopt;
    std::optional<PrefDocument> document = parsePreferences(*bytes);
    if (!document)
        qCWarning(lcPreferences) << "preferences at" << path << "are not usable";
    return document;
}

// Holds the defaults as text, so they pass through the same conversions as values read from a
// file.
PrefDocument builtInPreferences()
{
    PrefDocument document;
    document.hasPrefs = true;
    for (const PrefKey& key : kPreferenceKeys)
        document.elements.emplace_back(key.name.toString(), key.defaultText.toString());
    return document;
}

// Fields whose key is missing from the document keep the value they had. Elements are stored in
// document order, and names outside the key table are skipped even if something is bound to them.
void applyPreferences(const PrefDocument& document, const PrefBindings& bindings)
{
    for (const auto& [name, text] : document.elements) {
        if (!findKey(name))
            continue;
        if (const PrefBinding* binding = findBinding(bindings, name))
            storeText(*binding, text);
    }
}

// The settings count as current if the terms were accepted, both version keys are present and
// versionXML equals the shipped one. versionNum needs to be there, but its value is not compared.
bool settingsCurrent(const PrefDocument& user, QStringView firstStart, const PrefDocument& shipped)
{
    const std::optional<QString> versionXML = user.text(u"versionXML");
    return firstStart == u"no" && versionXML && user.text(u"versionNum")
           && *versionXML == shippedText(shipped, u"versionXML");
}

bool treatPreferences(const PrefDocument& user, const PrefDocument& shipped,
                      const PrefBindings& bindings)
{
    // The settings are stored before the decision, so they survive when the terms are due. With an
    // outdated versionXML the result is true, firstStart becomes "yes" and both versions take the
    // shipped values, while the other fields keep what the user had.
    applyPreferences(user, bindings);
    // Taken from the field and not from the document, so if the document lacks the key, the
    // field's earlier value decides.
    QString firstStart;
    if (const PrefBinding* binding = findBinding(bindings, u"firstStart"))
        firstStart = fieldText(binding->field);
    if (settingsCurrent(user, firstStart, shipped))
        return false;

    PrefDocument reset;
    reset.elements = {
        {QStringLiteral("firstStart"), QStringLiteral("yes")},
        {QStringLiteral("versionXML"), shippedText(shipped, u"versionXML")},
        {QStringLiteral("versionNum"), shippedText(shipped, u"versionNum")},
    };
    // This changes the fields alone; the file keeps its old values until the next write.
    applyPreferences(reset, bindings);
    return true;
}

int languageCIndexFor(QStringView language)
{
    return pickLanguage(language, 0, 1, 2);
}

QString shippedPreferencesPath()
{
    return shippedPathOverride().value_or(kShippedPreferencesPath.toString());
}

void setShippedPreferencesPathOverride(std::optional<QString> path)
{
    shippedPathOverride() = std::move(path);
}

QString userPreferencesPath(const QString& documentsFolder)
{
    return documentsFolder + u'/' + kConfigFolder + u'/' + kFileName;
}

QString unreadablePreferencesPath(const QString& documentsFolder)
{
    return userPreferencesPath(documentsFolder) + kUnreadableSuffix;
}

std::optional<PrefDocument> readPreferencesCopy(PrefCopy copy, const PrefSources& sources)
{
    if (copy == PrefCopy::Shipped)
        return readPreferencesFile(sources.shippedPath);
    if (sources.documentsFolder.isEmpty())
        return std::nullopt;
    return readPreferencesFile(userPreferencesPath(sources.documentsFolder));
}

PrefReadResult treatPreferenceCopies(const std::optional<PrefDocument>& user,
                                     const std::optional<PrefDocument>& shipped,
                                     const PrefBindings& bindings)
{
    PrefReadResult result;
    result.fromUserCopy = user.has_value();
    result.fromShippedFile = shipped.has_value();
    if (!shipped)
        qCWarning(lcPreferences) << "shipped preferences unreadable; using the built-in values";
    const PrefDocument standIn = shipped ? *shipped : builtInPreferences();
    result.termsDue = treatPreferences(user ? *user : standIn, standIn, bindings);
    return result;
}

PrefReadResult readPreferences(const PrefSources& sources, const PrefBindings& bindings)
{
    return treatPreferenceCopies(readPreferencesCopy(PrefCopy::User, sources),
                                 readPreferencesCopy(PrefCopy::Shipped, sources), bindings);
}

// Writes the whole table, not just what changed. A key without a binding gets its default, so the
// file has an element for each key.
QByteArray preferencesText(const PrefBindings& bindings)
{
    QString out;
    out += kFirstLine;
    out += u"<root>\n";
    out += kIndentStep;
    out += u"<prefs>\n";
    for (const PrefKey& key : kPreferenceKeys) {
        const PrefBinding* binding = findBinding(bindings, key.name);
        QString value;
        if (binding) {
            value = fieldText(binding->field);
        } else {
            qCWarning(lcPreferences) << "no field bound to" << key.name << "; writing its default";
            value = key.defaultText.toString();
        }
        out += kIndentStep;
        out += kIndentStep;
        out += u'<';
        out += key.name;
        // An empty value still gets its element, so it reads back as an empty text and not as a
        // missing key.
        if (value.isEmpty()) {
            out += u"/>\n";
            continue;
        }
        out += u'>';
        appendEscaped(out, value);
        out += u"</";
        out += key.name;
        out += u">\n";
    }
    out += kIndentStep;
    out += u"</prefs>\n";
    out += u"</root>\n";
    return out.toUtf8();
}

PrefWriteOutcome writePreferencesFile(const QString& documentsFolder, QByteArrayView text)
{
    if (documentsFolder.isEmpty()) {
        qCWarning(lcPreferences) << "no documents folder; preferences not written";
        return PrefWriteOutcome::NotStarted;
    }
    const QString folder = documentsFolder + u'/' + kConfigFolder;
    if (!QDir().mkpath(folder)) {
        qCWarning(lcPreferences) << "cannot make" << folder << "; preferences not written";
        return PrefWriteOutcome::NotStarted;
    }
    const QString path = userPreferencesPath(documentsFolder);
    const PrefPathKind kind = preferencesPathKind(path);
    if (kind == PrefPathKind::Other) {
        qCWarning(lcPreferences) << path << "is not a regular file; preferences not written through";
        return PrefWriteOutcome::NotStarted;
    }
    removeLeftovers(path);
    if (kind == PrefPathKind::Regular)
        keepUnreadable(path, unreadablePreferencesPath(documentsFolder));
    return saveWhole(path, text);
}
