/*
 * Sets up the metronome screen for the tests and gives them mouse and state helpers. A test calls
 * start() first, which writes the preferences and launches the controller, then enter(), which
 * opens the screen. From there it acts through the controller or the mouse helpers and reads the
 * results from the views, the call logs and the recording output.
 */
#pragma once

#include "metronome/MetronomeViews.h"
#include "platform/stage/Stage.h"
#include "tests/support/ControllerFixture.h"
#include "tests/support/RecordingSampleOutput.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <memory>

namespace metronometest {

// The controller on a desktop (or a phone), with a preferences copy of the
// test's own holding the stored values a test asks for, a recording sample
// output behind the click generator and the silent synthesizer.
class MetronomeTest : public ControllerFixture
{
protected:
    void start(const std::map<QString, QString>& stored = {}, bool desktop = true)
    {
        QFile shipped(QStringLiteral(QUAVOREL_SOURCE_DIR "/config/Quavorel.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(shipped.readAll());
        std::map<QString, QString> values = stored;
        // emplace() keeps an existing entry, so a test can still store its own firstStart.
        values.emplace(QStringLiteral("firstStart"), QStringLiteral("no"));
        for (const auto& [name, value] : values) {
            const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(name));
            // A setting absent from the shipped file fails here instead of being silently left
            // out.
            ASSERT_TRUE(text.contains(element)) << name.toStdString();
            text.replace(element, QStringLiteral("<%1>%2</%1>").arg(name, value));
        }
        QDir().mkpath(documents.filePath(QStringLiteral("config")));
        QFile user(userCopy());
        ASSERT_TRUE(user.open(QIODevice::WriteOnly | QIODevice::Truncate));
        user.write(text.toUtf8());
        user.close();

        // The prefix of the version string decides between desktop and phone, so it is set before
        // the launch.
        runtime.version = desktop ? QStringLiteral("LNX 6.4.2") : QStringLiteral("AND 6.4.2");
        launch();
        q->metronomeOutput = [this] {
            auto made = std::make_unique<RecordingSampleOutput>();
            out = made.get();
            return made;
        };
    }

    void enter()
    {
        q->switch_module(3);
        settle();
        // Cleared last, so the logs hold only what the test itself causes.
        steps.clear();
        synth.calls.clear();
    }

    metronome::MetroSmall& v() const { return *q->metroSmall; }

    bool storedTextHas(const QString& element) const
    {
        // Reads the file anew at each call; one that cannot be opened counts as not holding the
        // element.
        QFile file(userCopy());
        return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(element);
    }

    bool clicking() const { return out != nullptr && out->isRunning(); }

    static QPointF centreOf(const QGraphicsItem* item)
    {
        return item->mapToScene(item->boundingRect().center());
    }

    // Takes scene coordinates. A drag is press(), moveTo() and release() in turn, which lets a
    // test look at the state in between.
    void press(QPointF at) { QTest::mousePress(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(at)); }
    void moveTo(QPointF at) { QTest::mouseMove(stage.viewport(), stage.mapFromScene(at)); }
    void release(QPointF at)
    {
        QTest::mouseRelease(stage.viewport(), Qt::LeftButton, {}, stage.mapFromScene(at));
    }

    // Not owned: the caller of the factory holds the output. Null until the first one is made,
    // then the latest.
    RecordingSampleOutput* out = nullptr;
};

} // namespace metronometest
