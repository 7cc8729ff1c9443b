/*
 * Checks the writing side: how settings become text, that the text reads back to the same values,
 * and what a write does to the folder around the user's copy. Tests take the text from
 * preferencesText, hand it to writePreferencesFile with a temporary documents folder, then look at
 * both the outcome and the bytes on disk. Two parameterised suites cover writes that cannot finish
 * and paths that are no regular file; in both, what stood there must remain. Some tests change
 * resource limits, signal handling or the locale, which the whole process shares, and reset them
 * before their checks. Some also need xmllint in /usr/bin.
 */
#include "app/PreferencesFile.h"
#include "tests/app/rules/PreferencesStartCases.h"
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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison cannot
// mistake it for an empty file.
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
    // waitForFinished also returns false when the program could not be started, so a machine
    // without xmllint gets a failed check, not an empty answer that looks like success.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return "xmllint failed: " + p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

// The comparison is byte for byte, so order, layout and line ends belong to it. A change to a
// default or to the writer needs the same change in config/Quavorel.xml.
TEST(PreferencesWrite, BuiltInDefaultsAreTheShippedFile)
{
    ASSERT_TRUE(bindingsMatchKeys(TestSettings().bindings()));
    EXPECT_EQ(preferencesText(TestSettings().bindings()),
              fileBytes(sourcePath("config/Quavorel.xml")));
}

// firstStart is the only setting changed, so accepted.xml has to equal the shipped file except for
// that element.
TEST(PreferencesWrite, FreshInstallationAfterAcceptingTheTerms)
{
    TestSettings s;
    s.firstStart = QStringLiteral("no");
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    ASSERT_EQ(writePreferencesFile(docs.path(), preferencesText(s.bindings())),
              PrefWriteOutcome::Written);
    const QString written = userPreferencesPath(docs.path());
    const QByteArray bytes = fileBytes(written);
    EXPECT_EQ(bytes, fileBytes(sourcePath("tests/app/rules/data/accepted.xml")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>"));

    // With --noout a well-formed document prints nothing, so the empty string means success.
    EXPECT_EQ(xmllint({QStringLiteral("--noout"), written}), "");
    // The count stands here as a literal while the loop below uses kPreferenceCount, so adding a
    // key means changing this number too.
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"), QStringLiteral("count(/root/prefs/*)"), written}),
              "33");
    QStringList names, expected;
    // XPath counts from 1, hence the inclusive upper bound.
    for (int i = 1; i <= kPreferenceCount; ++i)
        names << QStringLiteral("name(/root/prefs/*[%1])").arg(i);
    for (const PrefKey& key : kPreferenceKeys)
        expected << key.name.toString();
    // Joins the pieces into one expression, concat(name(...[1]),' ',name(...[2]),...), so a single
    // run returns the names in document order, separated by blanks like the expected list.
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"),
                       QStringLiteral("concat(") + names.join(QStringLiteral(",' ',")) + u')',
                       written}),
              expected.join(u' ').toStdString());
}

// Two demands meet here: 0.9 must come out as "0.9" and not as a long expansion of its binary
// value, and 1e21 must be spelt out as a 1 with 21 zeros.
TEST(PreferencesWrite, NumbersAreShortestWithoutExponent)
{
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
    // An empty text must come out as the self-closed element checked below, and read back as
    // empty.
    s.language = QString();
    // Holds what element text cannot carry as it is: the ampersand, the opening bracket, the
    // sequence "]]>", and a carriage return, which an XML reader would otherwise merge into the
    // line feed after it.
    s.versionNum = QStringLiteral("a&b<c>d]]>e\r\nf");
    s.international = QStringLiteral("ля\u266F \"q\" 'a'");
    // Looks like markup but has to come back as plain text, not as a child element.
    s.timbre = QStringLiteral("<b>wood</b>");
    s.versionXML = std::numeric_limits<int>::min();
    s.refreshRateS = std::numeric_limits<int>::max();
    // The smallest positive double, followed by the largest. 0.1 + 0.2 is 0.30000000000000004,
    // which needs all 17 digits to read back as the same double.
    s.referenceNote = 5e-324;
    s.referenceNoteG = 1.7976931348623157e308;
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
    // Comparing the texts covers all settings at once and works for NaN, which would fail a
    // comparison of values. The literal checks after it pin the escaping itself, which a round
    // trip alone does not show.
    EXPECT_EQ(preferencesText(back.bindings()), text);
    EXPECT_TRUE(text.contains("<language/>"));
    EXPECT_TRUE(text.contains("<versionNum>a&amp;b&lt;c&gt;d]]&gt;e&#13;\nf</versionNum>"));
    EXPECT_EQ(back.versionNum, s.versionNum);
    EXPECT_EQ(back.international, s.international);
    EXPECT_EQ(back.referenceNote, s.referenceNote);
    // -0.0 equals 0.0, so only the sign bit tells whether the minus survived.
    EXPECT_TRUE(std::signbit(back.amplitudeG));
    EXPECT_TRUE(std::isnan(back.beatNb));
}

// Numbers must not follow the user's locale, in Qt or in the C library.
TEST(PreferencesWrite, GermanLocaleStillWritesAPoint)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // Not installed here: compile one for this process.
        const QString target = locales.filePath(QStringLiteral("de_DE.UTF-8"));
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), target});
        // glibc looks for compiled locales in the folder LOCPATH names, under the requested name,
        // so the variable must be set before setlocale is tried again.
        setenv("LOCPATH", locales.path().toLocal8Bit().constData(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    // Recorded, not asserted: without a German C locale the checks still run against Qt's German
    // default, and the test then ends as skipped.
    const bool cGerman = QByteArray(std::localeconv()->decimal_point) == ",";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    TestSettings s;
    s.referenceNote = 440.5;
    const QByteArray text = preferencesText(s.bindings());
    TestSettings back;
    applyPreferences(*parsePreferences(text), back.bindings());

    // The locales are reset before the checks, so the tests that follow do not run in German
    // whatever the results are.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_TRUE(text.contains("<referenceNote>440.5</referenceNote>"));
    EXPECT_EQ(back.referenceNote, 440.5);
    EXPECT_EQ(numberFromText(u"0.9"), 0.9);
    if (!cGerman)
        GTEST_SKIP() << "no German C locale could be set; only Qt's default locale was German";
}

// The longer text goes first, so a write that failed to shorten the file would leave its tail
// behind. None of the folders exist yet, which makes the first write create them.
TEST(PreferencesWrite, EachWriteLeavesExactlyItsOwnText)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    const QString missingFolders = docs.filePath(QStringLiteral("Documents/deeper"));
    TestSettings s;
    s.timbre = QStringLiteral("a rather long timbre text that makes the first write longer");
    const QByteArray longer = preferencesText(s.bindings());
    s.timbre = QStringLiteral("wood");
    const QByteArray shorter = preferencesText(s.bindings());

    EXPECT_EQ(writePreferencesFile(missingFolders, longer), PrefWriteOutcome::Written);
    EXPECT_EQ(writePreferencesFile(missingFolders, shorter), PrefWriteOutcome::Written);
    EXPECT_EQ(fileBytes(userPreferencesPath(missingFolders)), shorter);
    // A temporary file left over from either write would show up in this list.
    EXPECT_EQ(QDir(missingFolders + QStringLiteral("/config")).entryList(QDir::Files),
              QStringList{QStringLiteral("Quavorel.xml")});
}

// The first two cut a write off after it has begun; the other three keep it from starting.
enum class Fault { FullDisk, CrashMidWrite, FolderIsAFile, FileIsAFolder, NoDocumentsFolder };

// Makes any write past this size fail, as a full disk does.
constexpr rlim_t kTinyFileLimit = 64;

struct FaultCase
{
    const char* name;
    Fault fault;
    PrefWriteOutcome outcome;  // for the faults that return
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterruptedWrite : public ::testing::TestWithParam<FaultCase>
{};

// Writes a whole previous file, provokes the fault during the next write, then checks that the
// copy still holds the previous bytes. The texts differ in their language, so a partial or
// completed replacement would show.
TEST_P(InterruptedWrite, LeavesThePreviousFileWhole)
{
    const FaultCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString docs = tmp.filePath(QStringLiteral("docs"));
    TestSettings s;
    const QByteArray previous = preferencesText(s.bindings());
    ASSERT_EQ(writePreferencesFile(docs, previous), PrefWriteOutcome::Written);
    s.language = QStringLiteral("de");
    const QByteArray next = preferencesText(s.bindings());
    const QString userCopy = userPreferencesPath(docs);

    switch (c.fault) {
    case Fault::FullDisk: {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered, because an unprivileged process cannot raise its hard
        // limit again.
        rlimit tiny = saved;
        tiny.rlim_cur = kTinyFileLimit;
        // Past the limit the kernel sends SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error, and writePreferencesFile can return an
        // outcome.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
        const PrefWriteOutcome outcome = writePreferencesFile(docs, next);
        // The limit is lifted before the first check, as gtest's own output, when it goes to a
        // file, would run into the 64 bytes as well.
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
            // The default action of SIGXFSZ also dumps core, which this prevents.
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            rlimit tiny{kTinyFileLimit, kTinyFileLimit};
            setrlimit(RLIMIT_FSIZE, &tiny);
            // Set explicitly because a signal ignored in the parent stays ignored in the child.
            std::signal(SIGXFSZ, SIG_DFL);
            writePreferencesFile(docs, next);
            // Reached only if the write ended without the signal; the parent then sees a normal
            // exit and the check fails. _exit also skips the exit handlers and buffered output
            // inherited from the parent.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        break;
    }
    // A regular file is passed as the documents folder, so no config folder can be made below it.
    // docs still names the good folder for the checks at the end.
    case Fault::FolderIsAFile: {
        QFile plain(tmp.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        EXPECT_EQ(writePreferencesFile(plain.fileName(), next), c.outcome);
        break;
    }
    // The copy's path is itself a folder, and the one inside it keeps it from being removed as
    // empty. A further write to this docs could not succeed either, so the case returns before the
    // common checks.
    case Fault::FileIsAFolder: {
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

// The outcome given for CrashMidWrite is never compared, since the child dies before the write can
// return one.
const FaultCase kFaults[] = {
    {"FullDisk", Fault::FullDisk, PrefWriteOutcome::Failed},
    {"CrashMidWrite", Fault::CrashMidWrite, PrefWriteOutcome::Failed},
    {"FolderIsAFile", Fault::FolderIsAFile, PrefWriteOutcome::NotStarted},
    {"FileIsAFolder", Fault::FileIsAFolder, PrefWriteOutcome::NotStarted},
    {"NoDocumentsFolder", Fault::NoDocumentsFolder, PrefWriteOutcome::NotStarted},
};

INSTANTIATE_TEST_SUITE_P(Faults, InterruptedWrite, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& row) {
                             // These names are plain letters already, so gtest takes them
                             // unchanged.
                             return std::string(row.param.name);
                         });

// What stands at the user copy's path, and what a link there points to.
enum class Blocker { Fifo, LinkToFifo, LinkToDevice, LinkToFolder, DanglingLink };

struct BlockerCase
{
    const char* name;
    Blocker blocker;
};

void PrintTo(const BlockerCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotARegularFile : public ::testing::TestWithParam<BlockerCase>
{};

// Nothing is written through such a path: neither the entry nor what it
// points to changes, and nothing is left beside them.
TEST_P(NotARegularFile, IsNeverWrittenThrough)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.filePath(QStringLiteral("docs"));
    ASSERT_TRUE(QDir().mkpath(docs + QStringLiteral("/config")));
    const QString path = userPreferencesPath(docs);
    const QString target = tmp.filePath(QStringLiteral("target"));
    const QByteArray targetName = QFile::encodeName(target);
    switch (GetParam().blocker) {
    // Nobody reads this FIFO, so a plain open for writing would wait for ever instead of failing.
    case Blocker::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Blocker::LinkToFifo:
        ASSERT_EQ(::mkfifo(targetName.constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(target, path));
        break;
    case Blocker::LinkToDevice:
        // A device of our own, the same as /dev/null, so a write through it
        // could do no harm to the system's.
        if (::mknod(targetName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            GTEST_SKIP() << "no device nodes can be made here";
        ASSERT_TRUE(QFile::link(target, path));
        break;
    case Blocker::LinkToFolder:
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QFile::link(target, path));
        break;
    // The target is left out, so a write through the link would create it, and its state would no
    // longer be "absent".
    case Blocker::DanglingLink:
        ASSERT_TRUE(QFile::link(target, path));
        break;
    }
    // Both states are needed because entryState does not follow links: a change to the target
    // would not show in the link's own state.
    const std::string entryBefore = start_cases::entryState(path);
    const std::string targetBefore = start_cases::entryState(target);

    EXPECT_EQ(preferencesPathKind(path), PrefPathKind::Other);
    EXPECT_EQ(writePreferencesFile(docs, preferencesText(TestSettings().bindings())),
              PrefWriteOutcome::NotStarted);
    EXPECT_EQ(start_cases::entryState(path), entryBefore);
    EXPECT_EQ(start_cases::entryState(target), targetBefore);
    // Nothing beside them: the entry alone in the folder, and the target, if
    // any, alone beside the documents.
    const auto everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden;
    // QDir::System is what makes FIFOs, devices and broken links appear in the list.
    EXPECT_EQ(QDir(docs + QStringLiteral("/config")).entryList(everything),
              QStringList{QStringLiteral("Quavorel.xml")});
    // With a target the temporary folder holds docs and target, so 2 entries. Fifo has no target
    // and DanglingLink only names one, which leaves docs alone.
    const bool hasTarget = GetParam().blocker != Blocker::Fifo && GetParam().blocker != Blocker::DanglingLink;
    EXPECT_EQ(QDir(tmp.path()).entryList(everything).size(), hasTarget ? 2 : 1);
}

const BlockerCase kBlockers[] = {
    {"Fifo", Blocker::Fifo},
    {"LinkToFifo", Blocker::LinkToFifo},
    {"LinkToDevice", Blocker::LinkToDevice},
    {"LinkToFolder", Blocker::LinkToFolder},
    {"DanglingLink", Blocker::DanglingLink},
};

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, ::testing::ValuesIn(kBlockers),
                         [](const ::testing::TestParamInfo<BlockerCase>& row) {
                             return std::string(row.param.name);
                         });

// As editors do: the link stays, and the file it points to is replaced.
TEST(PreferencesWrite, ALinkToARegularFileIsFollowed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.filePath(QStringLiteral("docs"));
    ASSERT_TRUE(QDir().mkpath(docs + QStringLiteral("/config")));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("dotfiles"))));
    const QString target = tmp.filePath(QStringLiteral("dotfiles/prefs.xml"));
    // The target holds a copy that parses, so the write has no reason to keep an unreadable one
    // beside it, and the list at the end can expect a single file.
    start_cases::writeBytes(target, start_cases::accepted());
    ASSERT_TRUE(QFile::link(target, userPreferencesPath(docs)));

    TestSettings s;
    s.timbre = QStringLiteral("wood");
    const QByteArray text = preferencesText(s.bindings());
    EXPECT_EQ(writePreferencesFile(docs, text), PrefWriteOutcome::Written);
    // Renaming a new file onto the link's own path would turn the link into a regular file, which
    // this check would show.
    EXPECT_EQ(QFileInfo(userPreferencesPath(docs)).symLinkTarget(), target);
    EXPECT_EQ(fileBytes(target), text);
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files),
              QStringList{QStringLiteral("prefs.xml")});
}

// A copy that does not parse is kept beside it once, at the first write
// that replaces it; a later unreadable copy is kept in its turn, a copy
// that parses or holds nothing is not.
TEST(PreferencesWrite, AnUnreadableCopyIsKeptOnceBesideIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.path();
    ASSERT_TRUE(QDir(docs).mkpath(QStringLiteral("config")));
    const QString path = userPreferencesPath(docs);
    const QString kept = unreadablePreferencesPath(docs);
    EXPECT_TRUE(kept.endsWith(u"/config/Quavorel.xml.unreadable"));
    TestSettings s;
    const QByteArray first = preferencesText(s.bindings());
    s.beatNb = 72;
    const QByteArray second = preferencesText(s.bindings());

    // The misspelt end tag matches no start tag, so the document is not well-formed.
    const QByteArray handEdit = start_cases::accepted().replace("</language>", "</langauge>");
    start_cases::writeBytes(path, handEdit);
    EXPECT_EQ(writePreferencesFile(docs, first), PrefWriteOutcome::Written);
    EXPECT_EQ(fileBytes(path), first);
    EXPECT_EQ(fileBytes(kept), handEdit);
    // This write replaces a copy that parses, so the hand edit kept earlier must stay as it is.
    EXPECT_EQ(writePreferencesFile(docs, second), PrefWriteOutcome::Written);
    EXPECT_EQ(fileBytes(path), second);
    EXPECT_EQ(fileBytes(kept), handEdit);

    // Cutting 3 bytes off "</root>\n" leaves "</roo", so the root is never closed.
    const QByteArray laterEdit = start_cases::accepted().chopped(3);
    start_cases::writeBytes(path, laterEdit);
    EXPECT_EQ(writePreferencesFile(docs, first), PrefWriteOutcome::Written);
    // There is one kept file, and the latest unreadable copy takes the place of the earlier one.
    EXPECT_EQ(fileBytes(kept), laterEdit);

    for (const QByteArray& notKept : {QByteArray(), start_cases::prefsFile("<language>fr</language>")}) {
        // Removed first, so that the check further down can show that this write kept nothing.
        ASSERT_TRUE(QFile::remove(kept));
        start_cases::writeBytes(path, notKept);
        EXPECT_EQ(writePreferencesFile(docs, second), PrefWriteOutcome::Written);
        EXPECT_EQ(fileBytes(path), second);
        EXPECT_FALSE(QFile::exists(kept));
        // Gives the next pass a file to remove, which the assertion at its top requires.
        start_cases::writeBytes(kept, "kept before");
    }
}

// QSaveFile names its temporary file "<name>.XXXXXX", six letters of both
// cases, and renames it over the copy last: a kill in between leaves it.
TEST(PreferencesWrite, TemporaryFilesOfACutOffWriteAreRemovedAtTheNextWrite)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.path();
    const QDir config(docs + QStringLiteral("/config"));
    // Creates the config folder itself, since "." is taken relative to it.
    ASSERT_TRUE(config.mkpath(QStringLiteral(".")));
    const QByteArray text = preferencesText(TestSettings().bindings());
    struct Entry
    {
        const char* name;
        QByteArray bytes;
        bool removed;
    };
    // To be removed, a file needs both the name and the content of a cut-off write: six letters of
    // mixed case after the copy's name, and a whole text, the start of one or nothing at all.
    // MyNote has a fitting name but other content, and the backup rows have fitting content but
    // only one case.
    const Entry entries[] = {
        {"Quavorel.xml.qWeRtY", text, true},
        {"Quavorel.xml.AbCdEf", text.left(40), true},
        {"Quavorel.xml.ZzzzzY", QByteArray(), true},
        {"Quavorel.xml.backup", text, false},          // a word of the user's
        {"Quavorel.xml.BACKUP", text, false},
        {"Quavorel.xml.AbCd12", text, false},          // not Qt's letters
        {"Quavorel.xml.AbCdEfG", text, false},         // seven
        {"Quavorel.xml.MyNote", "my own notes", false},  // not written here
        {"Quavorel.xml.unreadable", text, false},
        {"Other.xml.qWeRtY", text, false},
    };
    for (const Entry& e : entries)
        start_cases::writeBytes(config.filePath(QString::fromLatin1(e.name)), e.bytes);
    // A link of that shape is no file of ours, whatever it points to.
    const QString linked = tmp.filePath(QStringLiteral("linked.xml"));
    start_cases::writeBytes(linked, text);
    // The suffix fits and the target holds a written text, so being a link is what sets this entry
    // apart from the removed ones.
    ASSERT_TRUE(QFile::link(linked, config.filePath(QStringLiteral("Quavorel.xml.LnKeDd"))));

    // The clean-up is part of an ordinary write; no separate call asks for it.
    EXPECT_EQ(writePreferencesFile(docs, text), PrefWriteOutcome::Written);
    for (const Entry& e : entries)
        EXPECT_EQ(config.exists(QString::fromLatin1(e.name)), !e.removed) << e.name;
    // isSymLink looks at the entry itself, so this shows that the link survived, and the next
    // check that its target did.
    EXPECT_TRUE(QFileInfo(config.filePath(QStringLiteral("Quavorel.xml.LnKeDd"))).isSymLink());
    EXPECT_EQ(fileBytes(linked), text);
    EXPECT_EQ(fileBytes(userPreferencesPath(docs)), text);
}

} // namespace
