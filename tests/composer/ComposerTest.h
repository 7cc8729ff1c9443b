#pragma once

#include "composer/ComposerViews.h"
#include "platform/runtime/Files.h"
#include "platform/sound/SampleOutput.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stepper.h"
#include "platform/stage/SymbolButton.h"
#include "tests/support/ControllerFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointingDevice>
#include <QTouchEvent>

#include <functional>
#include <vector>
#include <memory>

namespace composertest {

// The tone's output in a test: it only counts and remembers its source.
class FakeToneOutput final : public platform::SampleOutput
{
public:
    platform::SampleSource* source = nullptr;
    int starts = 0;

    void start(platform::SampleSource* s) override
    {
        source = s;
        ++starts;
    }
    void stop() override { source = nullptr; }
    bool isRunning() const override { return source != nullptr; }
    std::int64_t framesWritten() const override { return 0; }
    std::int64_t framesPlayed() const override { return 0; }
    bool hasDevice() const override { return false; }
};

// The controller on the composer screen as a user who accepted the terms,
// on a desktop unless a test says otherwise, with the clock, the free space
// and the local date and time the test sets.
class ComposerTest : public ControllerFixture
{
public:
    // `before` runs on the controller before the composer is entered.
    void start(const std::function<void(Quavorel&)>& before = {})
    {
        QDir().mkpath(documents.filePath(QStringLiteral("config")));
        QFile::remove(userCopy());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUAVOREL_SOURCE_DIR "/tests/app/rules/data/accepted.xml"),
                                userCopy()));
        platform::files::setFreeSpaceOverride(freeBytes);
        platform::files::setLocalDateTimeOverride(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
        launch();
        q->ordinateur = true;
        q->composerClock = [this] { return nowMs; };
        auto output = std::make_unique<FakeToneOutput>();
        toneOutput = output.get();
        q->toneSound = std::move(output);
        if (before)
            before(*q);
        q->switch_module(2);
        settle();
        synth.calls.clear();
        synth.noteVoices.clear();
        steps.clear();
    }

    void TearDown() override
    {
        ControllerFixture::TearDown();
        platform::files::setFreeSpaceOverride(std::nullopt);
        platform::files::setLocalDateTimeOverride(std::nullopt);
    }

    composer::GeneSmall& small() const { return *q->geneSmall; }
    composer::GeneBig& big() const { return *q->geneBig; }

    // A real click through the window, on the key's lower half, clear of
    // the black keys.
    void clickKey(const composer::KeyPicture* key)
    {
        const QRectF r = key->sceneBoundingRect();
        click(QPointF(r.center().x(), r.bottom() - 30));
    }
    void clickButton(const QGraphicsItem* button) { click(button->sceneBoundingRect().center()); }

    // A finger landing on each key in turn, the earlier ones held, then all
    // lifted: the touch events the stage's viewport gets from the window.
    void tap(std::initializer_list<const composer::KeyPicture*> keys)
    {
        static const QPointingDevice* device = QTest::createTouchDevice();
        std::vector<QPointF> at;
        for (const composer::KeyPicture* key : keys)
            at.push_back(stage.mapFromScene(key->sceneBoundingRect().center() + QPointF(0, 20)));
        const auto send = [&](QEvent::Type type, std::size_t fingers, QEventPoint::State last) {
            QList<QEventPoint> points;
            for (std::size_t i = 0; i < fingers; ++i) {
                const QEventPoint::State state = i + 1 == fingers ? last : QEventPoint::State::Stationary;
                points << QEventPoint(static_cast<int>(i), state, at[i], stage.viewport()->mapToGlobal(at[i]));
            }
            QTouchEvent event(type, device, Qt::NoModifier, points);
            QCoreApplication::sendEvent(stage.viewport(), &event);
        };
        for (std::size_t i = 0; i < at.size(); ++i)
            send(i == 0 ? QEvent::TouchBegin : QEvent::TouchUpdate, i + 1, QEventPoint::State::Pressed);
        QList<QEventPoint> lifted;
        for (std::size_t i = 0; i < at.size(); ++i)
            lifted << QEventPoint(static_cast<int>(i), QEventPoint::State::Released, at[i],
                                  stage.viewport()->mapToGlobal(at[i]));
        QTouchEvent end(QEvent::TouchEnd, device, Qt::NoModifier, lifted);
        QCoreApplication::sendEvent(stage.viewport(), &end);
        settle();
    }

    // The key numbers lit on a keyboard.
    static QList<int> lit(const composer::Keyboard& keyboard)
    {
        QList<int> out;
        for (const composer::KeyPicture* key : keyboard.keys())
            if (key->frame() == platform::Frame::Selected)
                out << key->keyNumber();
        return out;
    }

    // Play, Record and Stop of both views as shown: "idle", "busy" or a
    // mixture that neither state allows.
    QString buttons() const
    {
        const auto shown = [](const QGraphicsItem* item, const QGraphicsItem* view) { return item->isVisibleTo(view); };
        const composer::GeneSmall& s = small();
        const composer::GeneBig& b = big();
        const bool play = shown(s.synthePlay, &s) && shown(b.synthePlay, &b);
        const bool record = shown(s.syntheRecord, &s) && shown(b.syntheRecord, &b);
        const bool stop = shown(s.syntheStop, &s) && shown(b.syntheStop, &b);
        const bool none = !shown(s.synthePlay, &s) && !shown(b.synthePlay, &b) && !shown(s.syntheRecord, &s) &&
                          !shown(b.syntheRecord, &b);
        const bool noStop = !shown(s.syntheStop, &s) && !shown(b.syntheStop, &b);
        if (play && record && noStop)
            return QStringLiteral("idle");
        if (none && stop)
            return QStringLiteral("busy");
        return QStringLiteral("mixed");
    }

    // The synthesizer calls that sound or silence notes.
    QStringList noteCalls() const
    {
        QStringList out;
        for (const QString& call : synth.calls)
            if (call.startsWith(QLatin1String("startNote")) || call.startsWith(QLatin1String("release")))
                out << call;
        return out;
    }

    QStringList recordings() const
    {
        return QDir(documents.path()).entryList({QStringLiteral("*.mid*")}, QDir::Files | QDir::Hidden);
    }
    QByteArray recording(const QString& name = QStringLiteral("260307_090503_partition.mid")) const
    {
        QFile file(documents.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    qint64 nowMs = 0;
    qint64 freeBytes = 1'000'000;
    FakeToneOutput* toneOutput = nullptr;
};

} // namespace composertest
