/*
 * Checks the path from settings to disk and back: preferencesText turns bindings into XML bytes,
 * writePreferencesFile stores them below a documents folder, and readPreferencesFile with
 * applyPreferences brings them back. Expected bytes come from files in the source tree, and
 * xmllint serves as a second, independent XML parser. The later tests provoke failing writes and
 * require that the file already in place stays whole. Some of them change state of the entire
 * process, such as the locale, resource limits and signal handlers, and put it back before they go
 * on.
 */
#include "app/PreferencesFile.h"
#include "tests/app/rules/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that can't be opened yields a marker, not an empty array, so an absent file can't pass
// for an empty one and the failure message shows which it was.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What xmllint prints, trimmed, or its complaint.
std::string xmllint(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/xmllint"), args);
    // waitForFinished is also false when the program could not be started. The message then
    // becomes the return value, so a missing xmllint fails a comparison with "" instead of passing
    // as silence.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return "xmllint failed: " + p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

TEST(PreferencesWrite, BuiltInDefaultsAreTheShippedFile)
{
    // The temporary TestSettings lives until the end of the full expression, which is long enough
    // for bindings that refer into it.
    ASSERT_TRUE(bindingsMatchKeys(TestSettings().bindings()));
    // The comparison is byte for byte, so a default changed in TestSettings needs the same change
    // in the shipped file, whitespace included.
    EXPECT_EQ(preferencesText(TestSettings().bindings()),
              fileBytes(sourcePath("config/Quavorel.xml")));
}

TEST(PreferencesWrite, FreshInstallationAfterAcceptingTheTerms)
{
    TestSettings s;
    // The one value that differs from the defaults; accepted.xml has to differ from the defaults'
    // text in the same way.
    s.firstStart = QStringLiteral("no");
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    ASSERT_EQ(writePreferencesFile(docs.path(), preferencesText(s.bindings())),
              PrefWriteOutcome::Written);
    const QString written = userPreferencesPath(docs.path());
    const QByteArray bytes = fileBytes(written);
    EXPECT_EQ(bytes, fileBytes(sourcePath("tests/app/rules/data/accepted.xml")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>"));

    // With --noout a well-formed document prints nothing, so the empty string stands for success.
    EXPECT_EQ(xmllint({QStringLiteral("--noout"), written}), "");
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"), QStringLiteral("count(/root/prefs/*)"), written}),
              "33");
    QStringList names, expected;
    for (int i = 1; i <= kPreferenceCount; ++i)
        names << QStringLiteral("name(/root/prefs/*[%1])").arg(i);
    for (const PrefKey& key : kPreferenceKeys)
        expected << key.name.toString();
    // Comparing the joined names checks order as well as presence; the count above would not
    // notice two swapped elements.
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"),
                       QStringLiteral("concat(") + names.join(QStringLiteral(",' ',")) + u')',
                       written}),
              expected.join(u' ').toStdString());
}

TEST(PreferencesWrite, NumbersAreShortestWithoutExponent)
{
    // 1e21 lies beyond the 64-bit integer range, so a shortcut through an integer type would break
    // it; all 22 digits are expected. NaN is compared as text because it is unequal to itself as a
    // number.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {440, "440"},   {60, "60"},         {440.5, "440.5"},       {0.9, "0.9"},
        {0.99, "0.99"}, {0.5, "0.5"},       {100000, "100000"},     {-3.25, "-3.25"},
        {1e21, "1000000000000000000000"},   {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberToText(c.value).toStdString(), c.text);
    EXPECT_EQ(wholeToText(-3), u"-3");
}

// Everything written reads back as the same values, with texts that need
// escaping and doubles at the ends of their range.
TEST(PreferencesWrite, WhatIsWrittenReadsBack)
{
    TestSettings s;
    s.firstStart = QStringLiteral("no");
    // A null string has to come out as the empty element <language/>, not be left out.
    s.language = QString();
    // XML parsers turn a carriage return plus line feed into a single line feed, so the carriage
    // return survives only as &#13;. The sequence ]]> may not stand in character data, hence the
    // escaped >.
    s.versionNum = QStringLiteral("a&b<c>d]]>e\r\nf");
    s.international = QStringLiteral("ля\u266F \"q\" 'a'");
    s.timbre = QStringLiteral("<b>wood</b>");
    s.versionXML = std::numeric_limits<int>::min();
    s.refreshRateS = std::numeric_limits<int>::max();
    // The smallest positive double, a subnormal; the next line takes the largest finite one.
    s.referenceNote = 5e-324;
    s.referenceNoteG = 1.7976931348623157e308;
    // The sum is 0.30000000000000004, which needs 17 significant digits; a writer that stops at 15
    // or 16 would read back another value.
    s.accuracyFFT = 0.1 + 0.2;
    s.amplitudeG = -0.0;
    s.beatNb = std::numeric_limits<double>::quiet_NaN();
    s.mesure = 1e21;
    s.modeDiese = false;
    s.echo = true;
    s.autoMic = false;
    const QByteArray text = preferencesText(s.bindings());

    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    ASSERT_EQ(writePreferencesFile(docs.path(), text), PrefWriteOutcome::Written);
    EXPECT_EQ(xmllint({QStringLiteral("--noout"), userPreferencesPath(docs.path())}), "");

    const std::optional<PrefDocument> doc =
        readPreferencesFile(userPreferencesPath(docs.path()));
    ASSERT_TRUE(doc);
    TestSettings back;
    applyPreferences(*doc, back.bindings());
    // Writing the reread settings again compares all bound fields at once, NaN included, since its
    // text is equal to itself.
    EXPECT_EQ(preferencesText(back.bindings()), text);
    EXPECT_TRUE(text.contains("<language/>"));
    EXPECT_TRUE(text.contains("<versionNum>a&amp;b&lt;c&gt;d]]&gt;e&#13;\nf</versionNum>"));
    // Equal texts can't reveal a loss that happened in the first write, because both would carry
    // it. These lines therefore compare values with the originals. The sign of -0.0 needs signbit,
    // as -0.0 == 0.0 holds.
    EXPECT_EQ(back.versionNum, s.versionNum);
    EXPECT_EQ(back.international, s.international);
    EXPECT_EQ(back.referenceNote, s.referenceNote);
    EXPECT_TRUE(std::signbit(back.amplitudeG));
    EXPECT_TRUE(std::isnan(back.beatNb));
}

// Numbers must not follow the user's locale, in Qt or in the C library.
TEST(PreferencesWrite, GermanLocaleStillWritesAPoint)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // Not installed here: compile one for this process.
        const QString target = locales.filePath(QStringLiteral("de_DE.UTF-8"));
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), target});
        // Must be set before the next setlocale, which searches this folder for the locale just
        // compiled. Whether that worked shows in the decimal point read below.
        setenv("LOCPATH", locales.path().toLocal8Bit().constData(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    const bool cGerman = QByteArray(std::localeconv()->decimal_point) == ",";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    TestSettings s;
    s.referenceNote = 440.5;
    const QByteArray text = preferencesText(s.bindings());
    TestSettings back;
    applyPreferences(*parsePreferences(text), back.bindings());

    // Text and reread settings were produced under the German locale; it is undone before the
    // expectations so that a failing one can't leave later tests in it.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_TRUE(text.contains("<referenceNote>440.5</referenceNote>"));
    EXPECT_EQ(back.referenceNote, 440.5);
    EXPECT_EQ(numberFromText(u"0.9"), 0.9);
    // Skipping comes last, so the expectations above have still been checked against Qt's German
    // default.
    if (!cGerman)
        GTEST_SKIP() << "no German C locale could be set; only Qt's default locale was German";
}

TEST(PreferencesWrite, EachWriteLeavesExactlyItsOwnText)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    // Neither folder exists yet, so the first write has to create the whole path, config included.
    const QString missingFolders = docs.filePath(QStringLiteral("Documents/deeper"));
    TestSettings s;
    // The longer text goes first: a second write that failed to shorten the file would leave the
    // tail of this one behind.
    s.timbre = QStringLiteral("a rather long timbre text that makes the first write longer");
    const QByteArray longer = preferencesText(s.bindings());
    s.timbre = QStringLiteral("wood");
    const QByteArray shorter = preferencesText(s.bindings());

    EXPECT_EQ(writePreferencesFile(missingFolders, longer), PrefWriteOutcome::Written);
    EXPECT_EQ(writePreferencesFile(missingFolders, shorter), PrefWriteOutcome::Written);
    EXPECT_EQ(fileBytes(userPreferencesPath(missingFolders)), shorter);
    // A leftover working file in the folder would show up as a second entry.
    EXPECT_EQ(QDir(missingFolders + QStringLiteral("/config")).entryList(QDir::Files),
              QStringList{QStringLiteral("Quavorel.xml")});
}

// The first two strike while bytes are being written; the other three are expected to end before
// writing begins, which NotStarted tells apart from Failed.
enum class Fault { FullDisk, CrashMidWrite, FolderIsAFile, FileIsAFolder, NoDocumentsFolder };

// Makes any write past this size fail, as a full disk does.
constexpr rlim_t kTinyFileLimit = 64;

struct FaultCase
{
    const char* name;
    Fault fault;
    PrefWriteOutcome outcome;  // for the faults that return
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterruptedWrite : public ::testing::TestWithParam<FaultCase>
{};

TEST_P(InterruptedWrite, LeavesThePreviousFileWhole)
{
    const FaultCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString docs = tmp.filePath(QStringLiteral("docs"));
    TestSettings s;
    const QByteArray previous = preferencesText(s.bindings());
    ASSERT_EQ(writePreferencesFile(docs, previous), PrefWriteOutcome::Written);
    // Makes the next text differ from the previous one, so the final comparisons can tell which of
    // the two is on disk.
    s.language = QStringLiteral("de");
    const QByteArray next = preferencesText(s.bindings());
    const QString userCopy = userPreferencesPath(docs);

    switch (c.fault) {
    case Fault::FullDisk: {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tiny = saved;
        tiny.rlim_cur = kTinyFileLimit;
        // Passing the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
        // the write call return an error, as a full disk would. Only the soft limit is lowered, so
        // it can be raised again.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
        const PrefWriteOutcome outcome = writePreferencesFile(docs, next);
        // Undone before the expectation, since the limit covers the whole process, including test
        // output sent to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        EXPECT_EQ(outcome, c.outcome);
        break;
    }
    case Fault::CrashMidWrite: {
        // The process dies of the file-size signal in the middle of writing.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Keeps the intended death from leaving a core file.
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            rlimit tiny{kTinyFileLimit, kTinyFileLimit};
            setrlimit(RLIMIT_FSIZE, &tiny);
            std::signal(SIGXFSZ, SIG_DFL);
            writePreferencesFile(docs, next);
            // Reached only if the write returned, and then the signal check in the parent fails.
            // _exit skips the exit handlers and buffered output inherited from the parent.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        break;
    }
    case Fault::FolderIsAFile: {
        // No config folder can be created beneath a plain file. The earlier copy under docs is not
        // involved and must still read the same below.
        QFile plain(tmp.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        EXPECT_EQ(writePreferencesFile(plain.fileName(), next), c.outcome);
        break;
    }
    case Fault::FileIsAFolder: {
        // Here the target path itself is a folder with something in it. This case uses its own
        // documents folder without a previous file, so it returns before the shared checks.
        docs = tmp.filePath(QStringLiteral("other"));
        ASSERT_TRUE(QDir().mkpath(userPreferencesPath(docs) + QStringLiteral("/inside")));
        EXPECT_EQ(writePreferencesFile(docs, next), c.outcome);
        EXPECT_TRUE(QFileInfo(userPreferencesPath(docs)).isDir());
        return;
    }
    case Fault::NoDocumentsFolder:
        EXPECT_EQ(writePreferencesFile(QString(), next), c.outcome);
        break;
    }
    EXPECT_EQ(fileBytes(userCopy), previous);

    // Nothing is stuck: the next write goes through.
    EXPECT_EQ(writePreferencesFile(docs, next), PrefWriteOutcome::Written);
    EXPECT_EQ(fileBytes(userCopy), next);
}

const FaultCase kFaults[] = {
    {"FullDisk", Fault::FullDisk, PrefWriteOutcome::Failed},
    {"CrashMidWrite", Fault::CrashMidWrite, PrefWriteOutcome::Failed},
    {"FolderIsAFile", Fault::FolderIsAFile, PrefWriteOutcome::NotStarted},
    {"FileIsAFolder", Fault::FileIsAFolder, PrefWriteOutcome::NotStarted},
    {"NoDocumentsFolder", Fault::NoDocumentsFolder, PrefWriteOutcome::NotStarted},
};

// GoogleTest accepts only unique names of letters and digits here, so names in kFaults must keep
// to that.
INSTANTIATE_TEST_SUITE_P(Faults, InterruptedWrite, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
