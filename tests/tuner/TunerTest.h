#pragma once

#include "platform/mic/MicrophoneInput.h"
#include "platform/stage/Stage.h"
#include "tests/support/ControllerFixture.h"
#include "tuner/TunerViews.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace tunertest {

// A microphone whose samples the test hands over.
class FakeMic : public platform::MicrophoneInput
{
public:
    using MicrophoneInput::deliver;
    bool capturingNow = false;

protected:
    void startCapture() override { capturingNow = true; }
    void stopCapture() override { capturingNow = false; }
};

inline std::vector<float> sine(double hz, double amplitude, int count)
{
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
        out[static_cast<std::size_t>(j)] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * j / platform::kSampleRate));
    return out;
}

// The controller with a preferences copy of the test's own (a user who
// accepted the terms, with the stored values a test asks for), and a fake
// microphone behind Start unless `noMicrophone`.
class TunerTest : public ControllerFixture
{
protected:
    void start(const std::map<QString, QString>& stored = {})
    {
        QFile shipped(QStringLiteral(QUAVOREL_SOURCE_DIR "/config/Quavorel.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(shipped.readAll());
        std::map<QString, QString> values = stored;
        values.emplace(QStringLiteral("firstStart"), QStringLiteral("no"));
        for (const auto& [name, value] : values) {
            const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(name));
            ASSERT_TRUE(text.contains(element)) << name.toStdString();
            text.replace(element, QStringLiteral("<%1>%2</%1>").arg(name, value));
        }
        QDir().mkpath(documents.filePath(QStringLiteral("config")));
        QFile user(userCopy());
        ASSERT_TRUE(user.open(QIODevice::WriteOnly | QIODevice::Truncate));
        user.write(text.toUtf8());
        user.close();

        launch();
        q->defaultMicrophone = [this]() -> std::unique_ptr<platform::MicrophoneInput> {
            ++micRequests;
            if (noMicrophone)
                return nullptr;
            auto made = std::make_unique<FakeMic>();
            mic = made.get();
            return made;
        };
    }

    QString storedText() const
    {
        QFile file(userCopy());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void enterTuner()
    {
        q->switch_module(1);
        settle();
        steps.clear();
    }

    // One level tick and one analysis tick of an A4 the microphone heard.
    void hearA4()
    {
        mic->deliver(sine(440, 0.3, 30000));
        q->timerMicHandler();
        q->timerHandler();
    }

    tuner::TunerSmall& small() const { return *q->tunerSmall; }
    tuner::TunerBig& big() const { return *q->tunerBig; }

    static QPointF centreOf(const QGraphicsItem* item)
    {
        return item->mapToScene(item->boundingRect().center());
    }

    // The index of the one lit key, −1 for none, −2 for several.
    int litKey() const
    {
        int lit = -1;
        for (int k = 0; k < tuner::PianoOctave::kKeys; ++k) {
            if (small().pianoC->key(k)->currentFrame() == tuner::PianoKey::kLit)
                lit = lit == -1 ? k : -2;
        }
        return lit;
    }

    QImage render()
    {
        QImage image(platform::Stage::kWidth, platform::Stage::kHeight, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const QRectF all(0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
        stage.scene()->render(&painter, all, all);
        return image;
    }

    bool noMicrophone = false;
    FakeMic* mic = nullptr;
    int micRequests = 0;
};

} // namespace tunertest
