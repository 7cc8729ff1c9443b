/*
 * Holds a table of user copies of the preferences, each with the result a start must reach, and
 * the helpers that put such a copy on disk. The byte builders make the documents, kStartCases
 * pairs them with a kind of directory entry, and makeUserCopy turns one row into a real entry
 * under a documents folder. entryState, taken before and after an operation, shows whether the
 * entry changed. For a FIFO row makeUserCopy also returns a feeder with its own thread, which the
 * caller must hold across the read.
 */
#pragma once

#include "app/PreferencesFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What a start makes of the user copy found in the documents folder: the
// table that both the reading rules and the controller's start run.
namespace start_cases {

// The children go in unescaped, so callers can pass markup or broken bytes.
inline QByteArray prefsFile(const QByteArray& children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><prefs>" + children
           + "</prefs></root>\n";
}

// Without arguments this is a copy that a start takes without showing the terms. `versions`
// replaces both version elements together, so a row can alter or omit either one.
inline QByteArray accepted(const QByteArray& extra = {},
                           const QByteArray& versions =
                               "<versionXML>24</versionXML><versionNum>9.9</versionNum>")
{
    return prefsFile("<firstStart>no</firstStart><language>de</language>" + versions + extra);
}

// `levels` elements nested inside the timbre key, at depth 3.
inline QByteArray nestedTimbre(int levels)
{
    // Root is depth 1, prefs 2 and timbre 3, so five levels end at depth 8 and are taken, while
    // six reach 9 and are refused.
    return accepted("<timbre>" + QByteArray("<b>").repeated(levels) + "wood"
                    + QByteArray("</b>").repeated(levels) + "</timbre>");
}

// Each entity after a0 names the one before it four times, so a9 stands for 4^9 = 262144 copies of
// "ha", or 524288 characters, from a file of less than 1 KB.
inline QByteArray billionLaughs()
{
    QByteArray dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY a0 \"ha\">";
    for (int i = 1; i < 10; ++i) {
        const QByteArray ref = "&a" + QByteArray::number(i - 1) + ";";
        dtd += "<!ENTITY a" + QByteArray::number(i) + " \"" + ref.repeated(4) + "\">";
    }
    return dtd + "]>\n<root><prefs><firstStart>no</firstStart><versionXML>24</versionXML>"
                 "<versionNum>&a9;</versionNum><language>de</language></prefs></root>\n";
}

// The comment alone is as long as the cap, so the file exceeds it whatever the rest weighs.
// Standing before the root, it keeps the document well-formed, which leaves size as the reason for
// refusal.
inline QByteArray oversize()
{
    QByteArray file = accepted();
    file.insert(file.indexOf("<root>"),
                "<!--" + QByteArray(static_cast<qsizetype>(kMaxPreferencesBytes), 'x') + "-->");
    return file;
}

// What stands at the user copy's path.
enum class Entry { None, File, LinkToFile, Fifo, LinkToDevice, DanglingLink, Folder };

// termsDue and fromUserCopy are separate because a copy can be read and used while the terms are
// still due. language and versionNum are the settings after the start, not what the file says.
struct StartCase
{
    const char* name;
    Entry entry;
    QByteArray bytes;  // the file's, the link target's, or what a writer feeds the FIFO
    bool termsDue;
    bool fromUserCopy;
    const char16_t* language;
    const char16_t* versionNum;
};

// gtest finds this through the argument's namespace; without it a failing row would be printed as
// raw bytes.
inline void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

// gtest takes only letters, digits and underscores in these names and wants them unique: "not
// UTF-8" becomes "notUTF8". Rows that differ only in blanks or punctuation would clash.
inline std::string testName(const StartCase& c)
{
    std::string name;
    // The cast matters because isalnum is undefined for the negative values a plain char can hold.
    for (const char ch : std::string(c.name))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
}

// Refused copies (no regular file, broken XML, past a cap) leave en and 1.2.4 with fromUserCopy
// false. Copies that parse but lack a matching versionXML, a versionNum or an accepted firstStart
// keep a language found in root/prefs, yet get the shipped versionNum and the terms page. Current
// copies keep their own values. versionXML is matched as trimmed text: " 24\n" passes, "24.0" does
// not.
inline const StartCase kStartCases[] = {
    {"no user copy", Entry::None, {}, true, false, u"en", u"1.2.4"},
    {"empty", Entry::File, QByteArray(), true, false, u"en", u"1.2.4"},
    {"cut off mid-element", Entry::File,
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><prefs><firstStart>no</firstStart>"
     "<language>de</language><versionXML>24</versionXML><versionNum>9.",
     true, false, u"en", u"1.2.4"},
    {"cut off before the root closes", Entry::File, accepted().chopped(8), true, false, u"en",
     u"1.2.4"},
    {"garbage after the root", Entry::File, accepted() + "<root/>", true, false, u"en", u"1.2.4"},
    {"not UTF-8", Entry::File, accepted("<timbre>wood\xff</timbre>"), true, false, u"en", u"1.2.4"},
    {"over the size cap", Entry::File, oversize(), true, false, u"en", u"1.2.4"},
    {"entity bomb", Entry::File, billionLaughs(), true, false, u"en", u"1.2.4"},
    {"nested to the depth cap", Entry::File, nestedTimbre(5), false, true, u"de", u"9.9"},
    {"nested past the depth cap", Entry::File, nestedTimbre(6), true, false, u"en", u"1.2.4"},
    {"a FIFO", Entry::Fifo, accepted(), true, false, u"en", u"1.2.4"},
    {"a link to a device", Entry::LinkToDevice, {}, true, false, u"en", u"1.2.4"},
    {"a dangling link", Entry::DanglingLink, {}, true, false, u"en", u"1.2.4"},
    {"a folder", Entry::Folder, {}, true, false, u"en", u"1.2.4"},
    {"a link to a copy", Entry::LinkToFile, accepted(), false, true, u"de", u"9.9"},
    {"no prefs", Entry::File, "<?xml version=\"1.0\"?><root><language>de</language></root>", true,
     true, u"en", u"1.2.4"},
    {"prefs deeper down", Entry::File,
     "<root><x><prefs><language>de</language></prefs></x></root>", true, true, u"en", u"1.2.4"},
    {"other versionXML", Entry::File,
     accepted({}, "<versionXML>23</versionXML><versionNum>9.9</versionNum>"), true, true, u"de",
     u"1.2.4"},
    {"versionXML of the same value, other text", Entry::File,
     accepted({}, "<versionXML>24.0</versionXML><versionNum>9.9</versionNum>"), true, true, u"de",
     u"1.2.4"},
    {"no versionNum", Entry::File, accepted({}, "<versionXML>24</versionXML>"), true, true, u"de",
     u"1.2.4"},
    {"no versionXML", Entry::File, accepted({}, "<versionNum>9.9</versionNum>"), true, true, u"de",
     u"1.2.4"},
    {"terms not accepted", Entry::File,
     prefsFile("<firstStart>yes</firstStart><language>de</language><versionXML>24</versionXML>"
               "<versionNum>9.9</versionNum>"),
     true, true, u"de", u"1.2.4"},
    {"current", Entry::File, accepted(), false, true, u"de", u"9.9"},
    {"current, padded versionXML", Entry::File,
     accepted({}, "<versionXML> 24\n</versionXML><versionNum>9.9</versionNum>"), false, true,
     u"de", u"9.9"},
    {"current, unknown element", Entry::File, accepted("<oldSetting>1</oldSetting>"), false, true,
     u"de", u"9.9"},
    {"current, indented", Entry::File,
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <prefs>\n"
     "    <firstStart>no</firstStart>\n    <language>de</language>\n"
     "    <versionXML>24</versionXML>\n    <versionNum>9.9</versionNum>\n"
     "  </prefs>\n</root>\n",
     false, true, u"de", u"9.9"},
    {"current, with a byte-order mark", Entry::File, "\xEF\xBB\xBF" + accepted(), false, true,
     u"de", u"9.9"},
};

// The parent folder must exist, since QFile does not create it. A failed assertion leaves only
// this function; the calling test goes on.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Stands for a writer that opens the FIFO as soon as a reader has: a start
// that opens it reads the accepted copy instead of waiting for good.
class FifoFeeder
{
public:
    FifoFeeder(QString path, QByteArray bytes)
        : m_thread([this, path = std::move(path), bytes = std::move(bytes)] { feed(path, bytes); })
    {}
    // The flag comes before the join, or the thread would poll on until its deadline. The join is
    // required because destroying a joinable std::thread terminates the process.
    ~FifoFeeder()
    {
        m_stop = true;
        m_thread.join();
    }
    // The thread holds `this`, so the object has to stay where it was built.
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    bool readerCame() const { return m_fed; }

private:
    void feed(const QString& path, const QByteArray& bytes)
    {
        // Ends the polling even when the owner is stuck and never reaches the destructor.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            // Without a reader this fails at once instead of waiting.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                // Set before the write, so the reader's arrival counts even if the write fails.
                m_fed = true;
                [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), bytes.size());
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_fed = false;
    // Declared last because members are initialised in this order and the thread reads both flags
    // as soon as it starts.
    std::thread m_thread;
};

// Puts the case's entry at the user copy's path under `documents`; the
// result feeds a FIFO for as long as it lives.
inline std::unique_ptr<FifoFeeder> makeUserCopy(const StartCase& c, const QString& documents)
{
    const QString path = userPreferencesPath(documents);
    QDir(documents).mkpath(QStringLiteral("config"));
    const QString elsewhere = documents + QStringLiteral("/elsewhere.xml");
    switch (c.entry) {
    case Entry::None:
        break;
    case Entry::File:
        writeBytes(path, c.bytes);
        break;
    case Entry::LinkToFile:
        writeBytes(elsewhere, c.bytes);
        QFile::link(elsewhere, path);
        break;
    case Entry::Fifo:
        // EXPECT, not ASSERT: the fatal form needs a function that returns void.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return std::make_unique<FifoFeeder>(path, c.bytes);
    case Entry::LinkToDevice:
        QFile::link(QStringLiteral("/dev/null"), path);
        break;
    case Entry::DanglingLink:
        QFile::link(documents + QStringLiteral("/nowhere.xml"), path);
        break;
    case Entry::Folder:
        QDir().mkpath(path);
        break;
    }
    return nullptr;
}

// The entry at a path as lstat sees it, and a regular file's bytes, to show
// that reading changed nothing.
inline std::string entryState(const QString& path)
{
    struct stat status{};
    // Any failure of lstat counts as absent.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "absent";
    std::string state = "mode " + std::to_string(status.st_mode);
    if (S_ISLNK(status.st_mode))
        state += " -> " + QFileInfo(path).symLinkTarget().toStdString();
    // Only regular files are opened; opening a FIFO to read it would wait for a writer. For a link
    // just the target's path is recorded, not its bytes.
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state += " " + std::to_string(qHash(file.readAll()));
    }
    return state;
}

} // namespace start_cases
