#pragma once

#include "tests/support/ControllerFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <initializer_list>

// The controller as a user who accepted the terms finds it, unless a test
// clears acceptedUserCopy: then the documents folder holds what the test
// left there.
class ControllerTest : public ControllerFixture
{
protected:
    void start(const QString& version = QStringLiteral("LNX 6.4.2"))
    {
        runtime.version = version;
        if (acceptedUserCopy) {
            QDir().mkpath(documents.filePath(QStringLiteral("config")));
            QFile::remove(userCopy());
            QFile::copy(QStringLiteral(QUAVOREL_SOURCE_DIR "/tests/app/rules/data/accepted.xml"), userCopy());
        }
        launch();
    }

    // Shows screen `index` through switch_module and forgets the steps.
    void show(int index)
    {
        q->switch_module(index);
        settle();
        steps.clear();
    }

    void press(Qt::Key key) { QTest::keyClick(&stage, key); }

    bool acceptedUserCopy = true;
};

inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}
