/*
 * Checks how preference text turns into settings: first the converters for single values, then
 * whole documents, then a start that weighs the user's copy against the shipped one. Most tests
 * build a small document with the shared helpers, apply it to a fresh TestSettings through its
 * bindings and compare the fields. The start cases come from a table in the shared header and run
 * against a temporary documents folder. One test redirects the shipped path through an override
 * that outlasts its own objects, so it has to clear it again.
 */
#include "app/PreferencesFile.h"
#include "tests/app/rules/PreferencesStartCases.h"
#include "tests/app/rules/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Text is trimmed and must then be a number as a whole, so " 42 " gives 42 but "12abc" gives 0.
// 2147483647.9 still fits once it is cut, while 2147483648 has no int and gives 0, not the nearest
// limit.
TEST(PreferencesText, WholeNumbersCutTowardZeroAndEverythingElseIsZero)
{
    const struct
    {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"", 0},           {u"  \t\n", 0},          {u"abc", 0},          {u"12abc", 0},
        {u"1 2", 0},        {u"5,5", 0},             {u"0x10", 0},         {u"+-5", 0},
        {u"5.7", 5},        {u"-5.7", -5},           {u" 42 ", 42},        {u"\t7\n", 7},
        {u"+3", 3},         {u"1e3", 1000},          {u"-0", 0},           {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<int>::min()},                {u"2147483647.9", 2147483647},
        {u"2147483648", 0}, {u"-2147483649", 0},     {u"3000000000", 0},   {u"1e999", 0},
        {u"NaN", 0},        {u"inf", 0},             {u"-infinity", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeFromText(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

// Unlike the whole-number reader, this one answers garbage with NaN, while empty or blank text
// still gives 0. Overflow (1e999) counts as garbage; underflow (1e-999) becomes 0.
TEST(PreferencesText, NumbersAreDecimalAndGarbageIsNaN)
{
    const struct
    {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},        {u" ", 0},          {u" 60 ", 60},     {u"440.5", 440.5},  {u"0.99", 0.99},
        {u"-0.5", -0.5}, {u".5", 0.5},       {u"+2", 2},        {u"1e2", 100},      {u"abc", kNaN},
        {u"NaN", kNaN},  {u"440,5", kNaN},   {u"1e999", kNaN},  {u"4 4", kNaN},     {u"++4", kNaN},
        {u"inf", kNaN},  {u"-Infinity", kNaN}, {u"1e-999", 0},
    };
    for (const auto& c : cases) {
        const double got = numberFromText(c.text);
        const std::string text = QString::fromUtf16(c.text).toStdString();
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << text << " gave " << got;
        else
            EXPECT_EQ(got, c.value) << text;
    }
}

// The empty optional keeps unreadable text apart from false, so that a setting can hold on to its
// default.
TEST(PreferencesText, BooleansAreOnlyTrueAndFalse)
{
    const struct
    {
        const char16_t* text;
        std::optional<bool> value;
    } cases[] = {
        {u"true", true}, {u"false", false}, {u" true\n", true}, {u"TRUE", std::nullopt},
        {u"1", std::nullopt}, {u"", std::nullopt}, {u"yes", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(booleanFromText(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

using namespace start_cases;

TEST(PreferencesText, ElementsAreStoredByTypeAndOthersSkipped)
{
    const std::optional<PrefDocument> doc = parsePreferences(prefsFile(
        "<beatNb></beatNb><positionS>x</positionS><octave_actu>5.7</octave_actu>"
        "<mesure>three</mesure><modeDiese>false</modeDiese><echo> true </echo>"
        "<autoMic>yes</autoMic><language> fr </language><tempo>99</tempo>"
        "<Language>de</Language><x:timbre xmlns:x=\"urn:x\">wood</x:timbre>"
        "<scaleS>3</scaleS><scaleS>4</scaleS><versionNum><!-- c -->2.<![CDATA[0]]></versionNum>"
        "<international>ger<b>man</b></international><force/>"));
    ASSERT_TRUE(doc);
    TestSettings s;
    applyPreferences(*doc, s.bindings());
    // beatNb and mesure are both doubles: empty text stores 0, the word "three" stores NaN.
    // positionS is a whole number, so its garbage becomes 0.
    EXPECT_EQ(s.beatNb, 0);
    EXPECT_EQ(s.positionS, 0);
    EXPECT_EQ(s.octave_actu, 5);
    EXPECT_TRUE(std::isnan(s.mesure));
    EXPECT_FALSE(s.modeDiese);
    EXPECT_TRUE(s.echo);
    EXPECT_TRUE(s.autoMic);  // "yes" is no Boolean: the default stays
    EXPECT_EQ(s.language, u"fr");
    EXPECT_EQ(s.timbre, u"digital");  // names compare whole and case-sensitively
    EXPECT_EQ(s.scaleS, 4);           // a repeated key: the last one holds
    // The comment is dropped and the CDATA content joins the plain text: "2." and "0" give "2.0".
    // Text inside a child element counts too, hence "german" below.
    EXPECT_EQ(s.versionNum, u"2.0");
    EXPECT_EQ(s.international, u"german");
    // An empty element is still present, so its empty text is converted to 0. Only a missing or
    // rejected one leaves the default.
    EXPECT_EQ(s.force, 0);
    EXPECT_EQ(s.referenceNote, 440);  // no element: the default stays
    // The NaN read goes back to the file as "NaN".
    EXPECT_TRUE(preferencesText(s.bindings()).contains("<mesure>NaN</mesure>"));
}

// Unlisted codes, and listed ones in capitals, fall back to row 0, which is also the row of "en".
TEST(PreferencesText, LanguageRowOfTheHomeScreen)
{
    EXPECT_EQ(languageCIndexFor(u"en"), 0);
    EXPECT_EQ(languageCIndexFor(u"fr"), 1);
    EXPECT_EQ(languageCIndexFor(u"de"), 2);
    EXPECT_EQ(languageCIndexFor(u"es"), 0);
    EXPECT_EQ(languageCIndexFor(u"DE"), 0);
}

class FirstStart : public ::testing::TestWithParam<StartCase>
{};

TEST_P(FirstStart, DecidesTheTermsPageAndTheVersions)
{
    const StartCase& c = GetParam();
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    // The feeder has to stay alive across the read: if the reader did open the FIFO, a blocking
    // open would wait for the writer that this object supplies.
    const std::unique_ptr<FifoFeeder> feeder = makeUserCopy(c, docs.path());
    const QString path = userPreferencesPath(docs.path());
    // A missing entry has a state as well, so the comparison at the end also shows that no copy
    // was created.
    const std::string before = entryState(path);
    TestSettings s;
    const PrefReadResult result = readPreferences({.documentsFolder = docs.path()}, s.bindings());
    EXPECT_EQ(result.termsDue, c.termsDue);
    EXPECT_EQ(result.fromUserCopy, c.fromUserCopy);
    EXPECT_TRUE(result.fromShippedFile);
    // The setting follows the decision, not the file: the row with versionXML 23 says "no" in its
    // copy and still ends as "yes".
    EXPECT_EQ(s.firstStart, c.termsDue ? u"yes" : u"no");
    EXPECT_EQ(s.language, QStringView(c.language));
    // The same for each row, since even the copy that holds 23 ends on the shipped version.
    EXPECT_EQ(s.versionXML, 24);
    EXPECT_EQ(s.versionNum, QStringView(c.versionNum));
    // Only the FIFO row has a feeder; elsewhere the pointer is null.
    if (feeder) {
        EXPECT_FALSE(feeder->readerCame()) << "the FIFO was opened";
    }
    // Reading never writes.
    EXPECT_EQ(entryState(path), before);
}

INSTANTIATE_TEST_SUITE_P(UserCopies, FirstStart, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& row) {
                             return testName(row.param);
                         });

// Sixty thousand levels in 421 KB, under the size cap: Qt's element-text
// reader would recurse once per level and overflow the stack.
TEST(PreferencesRead, AVeryDeepDocumentIsRefusedWithoutRecursing)
{
    constexpr int kLevels = 60000;
    const QByteArray deep = prefsFile("<firstStart>no</firstStart><versionXML>24</versionXML>"
                                      "<versionNum>9.9</versionNum><timbre>"
                                      + QByteArray("<a>").repeated(kLevels) + "x"
                                      + QByteArray("</a>").repeated(kLevels) + "</timbre>");
    // A level costs 7 bytes, 3 to open and 4 to close, so 60000 levels take 420000. Were the file
    // over the cap, its refusal would say nothing about depth.
    ASSERT_LT(deep.size(), kMaxPreferencesBytes);
    EXPECT_FALSE(parsePreferences(deep));
}

// The entity names a file that exists and can be read, so its content cannot be absent merely for
// want of a target. Refusing the document and dropping the reference are both accepted.
TEST(PreferencesRead, ExternalEntitiesAreNeverResolved)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    const QString secret = docs.filePath(QStringLiteral("secret.txt"));
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("leaked");
    secretFile.close();
    const QByteArray file = "<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY x SYSTEM \"file://"
                            + secret.toUtf8()
                            + "\">]>\n<root><prefs><timbre>&x;</timbre></prefs></root>\n";
    const std::optional<PrefDocument> doc = parsePreferences(file);
    if (doc) {
        ASSERT_TRUE(doc->text(u"timbre"));
        EXPECT_FALSE(doc->text(u"timbre")->contains(u"leaked"));
    }
}

// Losing the shipped copy must not cost the user's settings: the accepted copy still counts as
// current, and fromShippedFile tells the caller what failed.
TEST(PreferencesRead, AnUnreadableShippedCopyStillHonoursTheUsersSettings)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    ASSERT_TRUE(QDir(docs.path()).mkpath(QStringLiteral("config")));
    writeBytes(userPreferencesPath(docs.path()), accepted());
    TestSettings s;
    const PrefReadResult result = readPreferences(
        {.documentsFolder = docs.path(), .shippedPath = docs.filePath(QStringLiteral("missing.xml"))},
        s.bindings());
    EXPECT_FALSE(result.fromShippedFile);
    EXPECT_FALSE(result.termsDue);
    EXPECT_EQ(s.language, u"de");
    EXPECT_EQ(s.versionNum, u"9.9");
}

// The shipped default as a start reads it, from the copy compiled in: its
// bytes are the source's, and what was read is those bytes parsed, not the
// built-in values standing in.
TEST(PreferencesRead, TheShippedCopyIsReadFromTheCompiledInResource)
{
    QFile resource(kShippedPreferencesPath.toString());
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    QFile source(sourcePath("config/Quavorel.xml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, source.readAll());

    // Default-built sources name the resource as long as no override is set; the second half shows
    // the other case.
    const PrefSources sources;
    EXPECT_EQ(sources.shippedPath, kShippedPreferencesPath);
    const std::optional<PrefDocument> loaded = readPreferencesCopy(PrefCopy::Shipped, sources);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->elements, parsePreferences(bytes)->elements);
    TestSettings s;
    EXPECT_TRUE(readPreferences(sources, s.bindings()).fromShippedFile);

    // A shipped copy of another version puts its versions in force.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("Quavorel.xml"));
    // The patterns have to follow the shipped versions: replace leaves the bytes alone when
    // nothing matches, and the checks for 25 and 2.0 would then fail.
    writeBytes(other, QByteArray(bytes).replace("<versionXML>24<", "<versionXML>25<")
                          .replace("<versionNum>1.2.4<", "<versionNum>2.0<"));
    setShippedPreferencesPathOverride(other);
    TestSettings t;
    const PrefReadResult result = readPreferences(PrefSources{}, t.bindings());
    // Cleared right after the read, or later tests in this process would be pointed at a file
    // whose temporary folder is gone.
    setShippedPreferencesPathOverride(std::nullopt);
    EXPECT_TRUE(result.fromShippedFile);
    EXPECT_EQ(t.versionXML, 25);
    EXPECT_EQ(t.versionNum, u"2.0");
}

// Compares by position, so a key added to only one of the file and the table, or placed in another
// order, fails here.
TEST(PreferencesRead, TheShippedCopyHoldsTheBuiltInDefaults)
{
    const std::optional<PrefDocument> shipped =
        readPreferencesFile(sourcePath("config/Quavorel.xml"));
    ASSERT_TRUE(shipped);
    // Asserted because the loop indexes the elements with positions from the key table.
    ASSERT_EQ(shipped->elements.size(), kPreferenceKeys.size());
    for (std::size_t i = 0; i < kPreferenceKeys.size(); ++i) {
        EXPECT_EQ(shipped->elements[i].first, kPreferenceKeys[i].name);
        EXPECT_EQ(shipped->elements[i].second, kPreferenceKeys[i].defaultText);
    }
    // A fresh start reads the shipped copy in place of the user's and lands
    // on exactly the defaults.
    TestSettings s;
    EXPECT_TRUE(treatPreferences(*shipped, *shipped, s.bindings()));
    // Comparing the written texts covers all bound settings at once.
    EXPECT_EQ(preferencesText(s.bindings()), preferencesText(TestSettings().bindings()));
}

} // namespace
