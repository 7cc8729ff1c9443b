#include "app/Quavorel.h"

#include "composer/ComposerViews.h"
#include "platform/runtime/Files.h"

#include <QDir>
#include <QLoggingCategory>

// Recording single-note presses into a Standard MIDI File in the
// documents folder.

Q_LOGGING_CATEGORY(lcRecording, "quavorel.recording", QtWarningMsg)

namespace {

qint64 documentsFreeSpace()
{
    // Made first, so the space asked about is that of the folder's own volume.
    const QString folder = platform::files::documentsFolder();
    QDir().mkpath(folder);
    return platform::files::freeSpace(folder);
}

} // namespace

void Quavorel::syntheRecord_onClick()
{
    syntheRecord_OVER();
    nomMIDI = composer::recordingFileName(platform::files::localDateTime());
    if (composer::roomToRecord(documentsFreeSpace())) {
        // The program is fixed now; a voice chosen later does not change it.
        Midi2 = MidiFile(InstrumentMIDI);
        notesMIDI.clear();
        setComposerBusy(true);
        recording = true;
    }
    syntheRecord_RELEASE_OUTSIDE();
}

void Quavorel::ecrireNote(int n)
{
    tempsActu = static_cast<double>(composerClock());
    if (!notesMIDI.empty())
        notesMIDI.back().set_duration(static_cast<double>(composer::pressGap(tempsActu, tempsPrec)));
    tempsPrec = tempsActu;
    if (composer::roomToRecord(documentsFreeSpace())) {
        notesMIDI.emplace_back(notes[static_cast<std::size_t>(n)].midiNumber, 1000);
        return;
    }
    // The notes so far are kept; this press is not.
    finishRecording();
}

void Quavorel::finishRecording()
{
    if (!recording)
        return;
    recording = false;
    const QString folder = platform::files::documentsFolder();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcRecording) << "cannot make" << folder << "; recording" << nomMIDI << "not written";
        return;
    }
    const MidiFile::WriteResult result = Midi2.write(QDir(folder).filePath(nomMIDI).toStdString(), notesMIDI);
    if (!result.written)
        qCWarning(lcRecording) << "recording" << nomMIDI << "not written:" << result.error.c_str();
    note(QStringLiteral("recording written"));
}
