/*
 * Gives the harmonica tests a controller launched on preferences written for each test. start()
 * rewrites the shipped file with the requested values and then launches, enter() opens a module
 * and empties the recorded steps and synthesizer calls, and storedText() and render() read back
 * what was saved and drawn. start() must come before enter().
 */
#pragma once

#include "app/Quavorel.h"
#include "tests/support/ControllerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <map>

namespace harmotest {

// The shipped preferences as a user who accepted the terms keeps them, with
// the stored values a test asks for.
inline bool writeUserCopy(const QString& path, const std::map<QString, QString>& stored)
{
    QFile shipped(QStringLiteral(QUAVOREL_SOURCE_DIR "/config/Quavorel.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(shipped.readAll());
    std::map<QString, QString> values = stored;
    // emplace leaves a firstStart given by the test as it is; otherwise the copy stores no.
    values.emplace(QStringLiteral("firstStart"), QStringLiteral("no"));
    for (const auto& [name, value] : values) {
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>").arg(name));
        // An unknown name fails the copy, so a misspelt preference cannot leave a test running on
        // shipped values.
        if (!text.contains(element))
            return false;
        text.replace(element, QStringLiteral("<%1>%2</%1>").arg(name, value));
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile user(path);
    if (!user.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    user.write(text.toUtf8());
    return true;
}

// The controller over a preferences copy of the test's own.
class HarmonicaTest : public ControllerFixture
{
protected:
    void start(const std::map<QString, QString>& stored = {})
    {
        ASSERT_TRUE(writeUserCopy(userCopy(), stored));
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
        // Equal source and target rectangles draw at scale 1, so scene point (x, y) lands on pixel
        // (x, y).
        stage.scene()->render(&painter, all, all);
        return image;
    }
};

} // namespace harmotest
