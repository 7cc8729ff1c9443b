// Time from process start to the first frame on screen: the application
// is launched with a fresh home and XDG folders, and the clock stops at its
// first-frame line on stderr. The counter in_app_ms is the application's
// own count on that line, from its loading to the frame: the rest is the
// process start, before any of its code runs. It runs headless unless the
// caller names a platform; under an X server:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build-rel/bench/bench_startup
#include "bench/BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <benchmark/benchmark.h>

namespace {

const QString kApplication = QStringLiteral(QUAVOREL_BINARY_DIR "/app/quavorel");
const QByteArray kFirstFrameLine = "quavorel.startup: first frame";
const QByteArray kCountStart = "after ";
constexpr int kTimeoutMs = 30000;
constexpr int kRuns = 9;
constexpr int kWaitStepMs = 50;

QProcessEnvironment freshEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir root(home.path());
    for (const char* sub : {"config", "data", "cache", "runtime", "Documents"})
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;quavorel.startup.debug=true"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

// The milliseconds on the first-frame line, or nothing while it is not all
// there.
std::optional<double> countOnLine(const QByteArray& seen)
{
    const qsizetype line = seen.indexOf(kFirstFrameLine);
    const qsizetype end = seen.indexOf('\n', line);
    const qsizetype at = seen.indexOf(kCountStart, line);
    if (line < 0 || end < 0 || at < 0 || at > end)
        return std::nullopt;
    bool ok = false;
    const qsizetype from = at + kCountStart.size();
    const double ms = seen.mid(from, end - from).split(' ').value(0).toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    if (!QFileInfo::exists(kApplication)) {
        state.SkipWithError("build app/quavorel first");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir home;
        QProcess app;
        app.setProcessEnvironment(freshEnvironment(home));
        app.setProcessChannelMode(QProcess::SeparateChannels);
        // The line comes on stderr: waiting on stdout would only ever time
        // out, rounding every run up to the wait's step.
        app.setReadChannel(QProcess::StandardError);
        QElapsedTimer clock;
        clock.start();
        app.start(kApplication, {});
        QByteArray seen;
        bool found = false;
        while (!found && clock.elapsed() < kTimeoutMs && app.state() != QProcess::NotRunning) {
            app.waitForReadyRead(kWaitStepMs);
            seen += app.readAllStandardError();
            found = seen.contains(kFirstFrameLine);
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        // The rest of the line, after the clock stopped.
        while (found && !countOnLine(seen) && app.waitForReadyRead(kWaitStepMs))
            seen += app.readAllStandardError();
        app.kill();
        app.waitForFinished();
        if (!found) {
            state.SkipWithError("no first-frame line from the application");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["in_app_ms"] = countOnLine(seen).value_or(0);
    }
}

// Each repetition is one launch, so the aggregates cover nine separate starts.
BENCHMARK(BM_StartupToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithApplication(argc, argv);
}
