#include "ControllerTest.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/PreferencesFile.h"
#include "tests/app/rules/PreferencesStartCases.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/View.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class PreferencesControllerTest : public ControllerTest
{
protected:
    // A start with the user copy as the test left it.
    void startWithUserCopy()
    {
        acceptedUserCopy = false;
        start();
    }

    QByteArray settingsText() { return preferencesText(bindPreferences(*q)); }
};

// The first start shows the terms page and writes nothing; accepting leads
// home and writes; the next start goes straight home with every setting as
// the last write left it.
TEST_F(PreferencesControllerTest, FirstStartAcceptThenNextStartGoesHome)
{
    startWithUserCopy();
    EXPECT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    EXPECT_TRUE(q->builtPage(&Quavorel::globz)->isVisible());
    EXPECT_FALSE(q->accueilC->isVisible());
    EXPECT_FALSE(q->moduleBar->module->isVisible());
    EXPECT_FALSE(q->moduleBar->aideC->isVisible());
    EXPECT_TRUE(q->acceptB->isVisible());
    EXPECT_TRUE(q->denyB->isVisible());
    EXPECT_EQ(q->acceptB->pos(), QPointF(279, 11));
    EXPECT_EQ(q->denyB->pos(), QPointF(384, 11));
    EXPECT_FALSE(QFile::exists(userCopy()));

    click(q->acceptB->sceneBoundingRect().center());
    EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
    EXPECT_TRUE(q->accueilC->isVisible());
    EXPECT_FALSE(q->builtPage(&Quavorel::globz)->isVisible());
    EXPECT_FALSE(q->acceptB->isVisible());
    EXPECT_TRUE(q->moduleBar->aideC->isVisible());
    EXPECT_EQ(steps.count(QStringLiteral("write_config")), 1);
    settle();
    EXPECT_EQ(runtime.exits, 0);
    EXPECT_TRUE(fileBytes(userCopy()).contains("<firstStart>no</firstStart>"));

    q->language = QStringLiteral("de");
    q->referenceNote = 440.5;
    q->modeDiese = false;
    q->echo = true;
    q->amplitudeG = 0.5;
    q->timbre = QStringLiteral("wood");
    q->beatNb = 72;
    q->scaleS = 5;
    q->switch_module(3);
    settle();
    const QByteArray written = settingsText();
    EXPECT_EQ(fileBytes(userCopy()), written);

    startWithUserCopy();
    EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
    EXPECT_TRUE(q->accueilC->isVisible());
    EXPECT_FALSE(q->builtPage(&Quavorel::globz)->isVisible());
    EXPECT_EQ(settingsText(), written);
    EXPECT_EQ(q->languageCIndex, 2);
}

// Refusing the terms, by the deny button or BACK, ends the system and
// stores nothing, so the next start asks again.
TEST_F(PreferencesControllerTest, DenyAndBackOnTheTermsWriteNothing)
{
    struct Case
    {
        const char* name;
        bool deny;
    };
    for (const Case& c : {Case{"deny", true}, Case{"back", false}}) {
        SCOPED_TRACE(c.name);
        runtime.exits = 0;
        startWithUserCopy();
        if (c.deny)
            click(q->denyB->sceneBoundingRect().center());
        else
            press(Qt::Key_Escape);
        settle();
        EXPECT_EQ(runtime.exits, 1);
        EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));
        EXPECT_FALSE(QFile::exists(userCopy()));
    }
}

// The close button ends the system once its write has completed, and at
// once when the documents folder cannot be written at all.
TEST_F(PreferencesControllerTest, CloseButtonExitsAfterItsWriteOrWhenTheFolderIsUnwritable)
{
    struct Case
    {
        const char* name;
        bool writable;
    };
    for (const Case& c : {Case{"writable", true}, Case{"unwritable", false}}) {
        SCOPED_TRACE(c.name);
        runtime.exits = 0;
        start();
        const QByteArray before = fileBytes(userCopy());
        if (!c.writable) {
            // A regular file where a folder should be: root ignores modes.
            writeFile(documents.filePath(QStringLiteral("blocker")), "x");
            platform::files::setDocumentsFolderOverride(documents.filePath(QStringLiteral("blocker/docs")));
        }
        q->beatNb = 90;
        click(q->accueilC->b_close->sceneBoundingRect().center());
        EXPECT_TRUE(q->quit);
        EXPECT_EQ(runtime.exits, c.writable ? 0 : 1);
        settle();
        EXPECT_EQ(runtime.exits, 1);
        EXPECT_FALSE(runtime.awakeAtExit);
        EXPECT_EQ(fileBytes(userCopy()), c.writable ? settingsText() : before);
    }
}

// With writes still to be confirmed, the exit waits for the last of them,
// and comes once.
TEST_F(PreferencesControllerTest, ExitWaitsForTheLastWriteStarted)
{
    start();
    q->write_config();
    q->beatNb = 100;
    q->write_config();
    q->app_close_up();
    EXPECT_EQ(runtime.exits, 0);
    settle();
    EXPECT_EQ(runtime.exits, 1);
    EXPECT_EQ(fileBytes(userCopy()), settingsText());
}

// What the user copy holds decides the first screen; a copy that breaks off
// applies nothing of what came before the break.
TEST_F(PreferencesControllerTest, UserCopyDecidesTheFirstScreen)
{
    const QByteArray accepted = fileBytes(QStringLiteral(QUAVOREL_SOURCE_DIR "/tests/app/rules/data/accepted.xml"));
    QByteArray otherVersion = accepted;
    otherVersion.replace("<versionXML>24</versionXML>", "<versionXML>23</versionXML>")
        .replace("<language>en</language>", "<language>de</language>");
    // Breaks off inside an element, after a whole one that changes a setting.
    QByteArray cutOff = accepted;
    cutOff.replace("<language>en</language>", "<language>de</language>");
    cutOff.truncate(cutOff.indexOf("<versionNum>") + 5);
    struct Case
    {
        const char* name;
        std::optional<QByteArray> copy;
        const char* module;
        const char* language;
    };
    const Case cases[] = {
        {"none", std::nullopt, "helpLicense", "en"},
        {"accepted", accepted, "vesquel", "en"},
        {"empty", QByteArray(), "helpLicense", "en"},
        {"cut off", cutOff, "helpLicense", "en"},
        {"other version", otherVersion, "helpLicense", "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(userCopy());
        if (c.copy)
            writeFile(userCopy(), *c.copy);
        startWithUserCopy();
        EXPECT_EQ(q->currentModule, QString::fromLatin1(c.module));
        EXPECT_EQ(q->builtPage(&Quavorel::globz)->isVisible(), q->currentModule == QLatin1String("helpLicense"));
        EXPECT_EQ(q->language, QString::fromLatin1(c.language));
        EXPECT_EQ(q->versionXML, 24);
        if (c.copy) {
            EXPECT_EQ(fileBytes(userCopy()), *c.copy);
        }
    }
}

// A start runs the reading rules' own table: every user copy found there
// gives the controller the same first screen, language and versions, and
// the start changes nothing on disk.
TEST_F(PreferencesControllerTest, StartsAsTheReadingRulesSay)
{
    using namespace start_cases;
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        q.reset();
        QDir(documents.filePath(QStringLiteral("config"))).removeRecursively();
        QFile::remove(documents.filePath(QStringLiteral("elsewhere.xml")));
        const std::unique_ptr<FifoFeeder> feeder = makeUserCopy(c, documents.path());
        const std::string before = entryState(userCopy());
        startWithUserCopy();
        EXPECT_EQ(q->currentModule, QString::fromLatin1(c.termsDue ? "helpLicense" : "vesquel"));
        EXPECT_EQ(q->builtPage(&Quavorel::globz)->isVisible(), c.termsDue);
        EXPECT_EQ(q->language, QStringView(c.language));
        EXPECT_EQ(q->languageCIndex, languageCIndexFor(c.language));
        EXPECT_EQ(q->versionXML, 24);
        EXPECT_EQ(q->versionNum, QStringView(c.versionNum));
        if (feeder) {
            EXPECT_FALSE(feeder->readerCame()) << "the FIFO was opened";
        }
        EXPECT_EQ(entryState(userCopy()), before);
    }
}

// The controller reads the shipped default where the rules say it lies: a
// shipped copy of another version brings the terms page back and its
// versions into force.
TEST_F(PreferencesControllerTest, ReadsTheShippedCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shipped = dir.filePath(QStringLiteral("Quavorel.xml"));
    writeFile(shipped, fileBytes(QString(kShippedPreferencesPath.toString()))
                           .replace("<versionXML>24<", "<versionXML>25<")
                           .replace("<versionNum>1.2.4<", "<versionNum>2.0<"));
    struct ShippedAt
    {
        explicit ShippedAt(const QString& path) { setShippedPreferencesPathOverride(path); }
        ~ShippedAt() { setShippedPreferencesPathOverride(std::nullopt); }
    } shippedAt(shipped);
    start();
    EXPECT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    EXPECT_EQ(q->versionXML, 25);
    EXPECT_EQ(q->versionNum, QStringLiteral("2.0"));
}

// A FIFO where the copy should be: the start does not wait on it, and the
// close button ends the system at once without writing through it; the
// next write after the FIFO is gone keeps nothing beside the new copy.
TEST_F(PreferencesControllerTest, AFifoAtTheCopysPathIsNeitherReadNorWritten)
{
    QDir().mkpath(documents.filePath(QStringLiteral("config")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(userCopy()).constData(), 0600), 0);
    start_cases::FifoFeeder feeder(userCopy(), start_cases::accepted());
    startWithUserCopy();
    EXPECT_FALSE(feeder.readerCame());
    EXPECT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    click(q->acceptB->sceneBoundingRect().center());
    settle();
    struct stat status{};
    ASSERT_EQ(::lstat(QFile::encodeName(userCopy()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    click(q->accueilC->b_close->sceneBoundingRect().center());
    EXPECT_EQ(runtime.exits, 1);
}

// A hand edit gone wrong starts afresh, and the first write keeps it
// beside the new copy.
TEST_F(PreferencesControllerTest, AnUnreadableCopyIsKeptAtTheFirstWrite)
{
    const QByteArray handEdit = start_cases::accepted().replace("</language>", "</lang>");
    writeFile(userCopy(), handEdit);
    startWithUserCopy();
    EXPECT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    EXPECT_EQ(fileBytes(userCopy()), handEdit);
    click(q->acceptB->sceneBoundingRect().center());
    settle();
    EXPECT_EQ(fileBytes(userCopy()), settingsText());
    EXPECT_EQ(fileBytes(unreadablePreferencesPath(documents.path())), handEdit);
}

// The tuner's table follows the stored transposition row, naming and form;
// a row the tuner's list does not have transposes nothing.
TEST_F(PreferencesControllerTest, StoredTranspositionRebuildsTheTunersTable)
{
    struct Case
    {
        int instrumentS;
        const char* international;
        bool modeDiese;
        double a4;        // row 48, Hz
        const char* row1; // name of row 1
    };
    const Case cases[] = {
        {0, "english", true, 440, "A"},         {1, "english", false, 493.883, "B"},
        {2, "french", true, 523.251, "La"},     {3, "german", false, 293.665, "B"},
        {4, "russian", true, 329.628, "\u043b\u044f"}, {5, "english", true, 369.994, "A"},
        {6, "german", true, 391.995, "Ais"},    {7, "english", true, 440, "A"},
        {-1, "klingon", false, 440, "B"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrumentS);
        q->referenceNote = 440;
        q->instrumentS = c.instrumentS;
        q->international = QString::fromLatin1(c.international);
        q->modeDiese = c.modeDiese;
        q->reCreateNotes();
        ASSERT_EQ(q->notes.size(), 88u);
        EXPECT_NEAR(q->notes[48].frequency, c.a4, 0.0005);
        EXPECT_EQ(q->notes[1].noteName, QString::fromUtf8(c.row1));
        EXPECT_EQ(q->notes[1].accidental, c.modeDiese ? QStringLiteral("\u266F") : QStringLiteral("\u266D"));
    }
}
