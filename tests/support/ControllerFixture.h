#pragma once

#include "app/Quavorel.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/Stage.h"
#include "tests/support/FakeSynthEngine.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

// The controller on a shown stage, over a documents folder of the test's
// own, with every init, stop, write and exit step it takes recorded in
// `steps`. A fixture derived from this one prepares the folder, then
// launches.
class ControllerFixture : public ::testing::Test
{
protected:
    // A new controller, after the previous one is gone; the steps of its
    // start-up are forgotten.
    void launch()
    {
        q.reset();
        QStandardPaths::setTestModeEnabled(true);
        platform::files::setDocumentsFolderOverride(documents.path());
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

    // The preferences copy in the documents folder.
    QString userCopy() const { return documents.filePath(QStringLiteral("config/Quavorel.xml")); }

    void click(QPointF stagePoint)
    {
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(stagePoint));
    }

    QTemporaryDir documents;
    FakeRuntime runtime;
    FakeSynthEngine synth;
    platform::Stage stage;
    std::unique_ptr<Quavorel> q;
    QStringList steps;
};
