/*
 * Supplies the preference tests with a plain settings object to bind, a way to reach files of the
 * source tree, and readable failure messages for Qt strings.
 */
#pragma once

#include "app/PreferencesFile.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// The 33 settings under their own names and with their built-in defaults,
// as the controller holds them.
struct TestSettings
{
    QString firstStart = QStringLiteral("yes");
    QString language = QStringLiteral("en");
    int versionXML = 24;
    QString versionNum = QStringLiteral("1.2.4");
    QString international = QStringLiteral("english");
    double referenceNote = 440;
    int instrumentS = 0;
    int refreshRateS = 500;
    double accuracyFFT = 16;
    bool modeDiese = true;
    bool echo = false;
    bool autoMic = true;
    int MIDIgroupCIndex = 0;
    int MIDInameCIndex = 0;
    int InstrumentMIDI = 0;
    int octave_actu = 4;
    bool PedaleEcho = false;
    double amplitudeG = 1;
    double referenceNoteG = 440;
    QString timbre = QStringLiteral("digital");
    double mesure = 4;
    int mesureIndex = 11;
    int timbreIndex = 2;
    int beatAccent = 1;
    double force = 0.9;
    double beatNb = 60;
    int harmoModeS = 1;
    int harmonicaS = 0;
    int tonalityS = 7;
    int positionS = 2;
    int scaleS = 0;
    int schemaS = 0;
    int rythmeS = 0;

    // Applying preferences through the result changes this object, so it must outlive the
    // bindings.
    PrefBindings bindings() { return bindPreferences(*this); }
};

// QUAVOREL_SOURCE_DIR must be a string literal, because it is joined with "/" at compile time.
inline QString sourcePath(const char* relative)
{
    return QStringLiteral(QUAVOREL_SOURCE_DIR "/") + QString::fromUtf8(relative);
}

// Failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Like the overload above, this stands in the global namespace, where Qt's types live, so that
// GoogleTest finds it by argument lookup.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}
