#pragma once

#include "app/Quavorel.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/Stage.h"
#include "tests/support/FakeSynthEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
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

// The shipped preferences as a user who accepted the terms keeps them, with
// the stored values a test asks for, written to `path`; false when the
// shipped file has no element of a name asked for or cannot be read or
// written.
inline bool writeUserCopy(const QString& path, const std::map<QString, QString>& stored)
{
    QFile shipped(QStringLiteral(QUAVOREL_SOURCE_DIR "/config/Quavorel.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(shipped.readAll());
    std::map<QString, QString> values = stored;
    values.emplace(QStringLiteral("firstStart"), QStringLiteral("no"));
    for (const auto& [name, value] : values) {
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(name));
        if (!text.contains(element)) {
            ADD_FAILURE() << "the shipped preferences have no " << name.toStdString();
            return false;
        }
        text.replace(element, QStringLiteral("<%1>%2</%1>").arg(name, value));
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile user(path);
    if (!user.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    user.write(text.toUtf8());
    return true;
}

// A documents folder of the test's own in place of the user's, while it
// lives.
class OwnDocuments
{
public:
    OwnDocuments()
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::files::setDocumentsFolderOverride(m_folder.path());
    }
    ~OwnDocuments() { platform::files::setDocumentsFolderOverride(std::nullopt); }
    OwnDocuments(const OwnDocuments&) = delete;
    OwnDocuments& operator=(const OwnDocuments&) = delete;

    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

// Shows the stage at the screen's size; false when its window never shows.
inline bool showStage(platform::Stage& stage)
{
    stage.resize(platform::Stage::kWidth, platform::Stage::kHeight);
    stage.show();
    return QTest::qWaitForWindowExposed(&stage);
}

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
            ASSERT_TRUE(showStage(stage));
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

    // What the preferences copy holds now; empty when there is none.
    QString storedText() const
    {
        QFile file(userCopy());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static QPointF centreOf(const QGraphicsItem* item)
    {
        return item->mapToScene(item->boundingRect().center());
    }

    // The whole stage as it is drawn now.
    QImage render()
    {
        QImage image(platform::Stage::kWidth, platform::Stage::kHeight, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const QRectF all(0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
        stage.scene()->render(&painter, all, all);
        return image;
    }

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
