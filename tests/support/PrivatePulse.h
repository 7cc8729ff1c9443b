#pragma once

#include <QString>

// A private PulseAudio server for end-to-end sound tests: a null sink
// "ci_sink" whose monitor is remapped to the source "ci_src" (monitors are
// not listed as inputs), both made the defaults. What is played into the
// sink can be captured from the source.
//
// start() must run before the first Qt Multimedia object of the process is
// made, since it points XDG_RUNTIME_DIR at the private server. stop() ends
// the server by its pid; the destructor stops it too. A server whose test
// crashed ends by itself once it has had no client for 30 s.
class PrivatePulse
{
public:
    PrivatePulse() = default;
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // False, with the reason in error(), when no server could be started.
    bool start();
    void stop();
    // Ends the server at once, as a crash would, while its clients are
    // connected; stop() still clears up after it.
    void kill();
    // Stops the server's process where it stands, or lets it go on: a
    // stopped server takes connections and never answers.
    void freeze(bool frozen);

    bool running() const { return m_pid > 0; }
    QString error() const { return m_error; }
    QString runtimeDir() const { return m_runtimeDir; }

    // Runs pactl against the private server; returns its standard output.
    QString pactl(const QStringList& args) const;

private:
    QString m_runtimeDir;
    QString m_error;
    qint64 m_pid = 0;
};
