#pragma once

#include "tests/support/FakeSynthEngine.h"
#include "app/Quavorel.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A runtime whose exit is only counted and whose version text a test sets.
class FakeRuntime : public platform::Runtime
{
public:
    QString version = QStringLiteral("LNX 6.4.2");
    int exits = 0;
    bool awakeAtExit = false;

    void exitApp() override
    {
        ++exits;
        awakeAtExit = keepAwake();
    }
    QString versionText() const override { return version; }

protected:
    void inhibitScreenSaver(bool) override {}
};

// The controller on a shown stage, with every init, stop, write and exit
// step it takes recorded in `steps`.
class ControllerTest : public ::testing::Test
{
protected:
    void start(const QString& version = QStringLiteral("LNX 6.4.2"))
    {
        q.reset();
        runtime.version = version;
        // A documents folder of the test's own; by default it holds the copy
        // of a user who accepted the terms, so the home screen comes first.
        QStandardPaths::setTestModeEnabled(true);
        platform::files::setDocumentsFolderOverride(documents.path());
        if (acceptedUserCopy) {
            QDir().mkpath(documents.filePath(QStringLiteral("config")));
            QFile::remove(documents.filePath(QStringLiteral("config/Quavorel.xml")));
            QFile::copy(QStringLiteral(QUAVOREL_SOURCE_DIR "/tests/app/rules/data/accepted.xml"),
                        documents.filePath(QStringLiteral("config/Quavorel.xml")));
        }
        q = std::make_unique<Quavorel>(stage, runtime, synth);
        QObject::connect(q.get(), &Quavorel::stepped, q.get(), [this](const QString& step) { steps << step; });
        if (!stage.isVisible()) {
            stage.resize(platform::Stage::kWidth, platform::Stage::kHeight);
            stage.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
        }
        settle();
        steps.clear();
    }

    void TearDown() override
    {
        q.reset();
        platform::files::setDocumentsFolderOverride(std::nullopt);
    }

    // Lets queued notices, such as a write's completion, arrive.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Shows screen `index` through switch_module and forgets the steps.
    void show(int index)
    {
        q->switch_module(index);
        settle();
        steps.clear();
    }

    void press(Qt::Key key) { QTest::keyClick(&stage, key); }

    void clickStage(QPointF stagePoint)
    {
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(stagePoint));
    }

    QTemporaryDir documents;
    bool acceptedUserCopy = true;
    FakeRuntime runtime;
    FakeSynthEngine synth;
    platform::Stage stage;
    std::unique_ptr<Quavorel> q;
    QStringList steps;
};
