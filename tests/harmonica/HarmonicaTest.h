#pragma once

#include "app/Quavorel.h"
#include "tests/support/ControllerFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <map>

namespace harmotest {

// The controller over a preferences copy of the test's own: a user who
// accepted the terms, with the stored values a test asks for.
class HarmonicaTest : public ControllerFixture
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
    }

    void enter(int module)
    {
        q->switch_module(module);
        settle();
        steps.clear();
        synth.calls.clear();
    }

    QString storedText() const
    {
        QFile file(userCopy());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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
};

} // namespace harmotest
