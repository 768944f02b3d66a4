#include "log.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QtGlobal>
#include <cstdio>
#include <map>
#include <mutex>

namespace gv {
namespace {

struct LogState {
    bool outputEnabled = true;
    bool stderrEnabled = true;
    QString filePath;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

// Never destroyed: Qt may still report something while the process's static objects go.
LogState& state()
{
    static LogState* s = new LogState;
    return *s;
}

// Qt's messages may come from its own threads (the QML compiler, multimedia); the sinks may log
// again while they run, hence recursive.
std::recursive_mutex& lock()
{
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

// The log file stays small: once it passes this size its older half is dropped.
constexpr qint64 kMaxLogFileBytes = 256 * 1024;

void appendToFile(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.exists() && file.size() > kMaxLogFileBytes) {
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray all = file.readAll();
            file.close();
            QByteArray tail = all.right(kMaxLogFileBytes / 2);
            const int firstBreak = tail.indexOf('\n');
            if (firstBreak >= 0)
                tail = tail.mid(firstBreak + 1);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write(tail);
                file.close();
            }
        }
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(line.toUtf8());
        file.write("\n");
    }
}

} // namespace

void Log::Debug(const QString& line)
{
    const std::lock_guard guard(lock());
    LogState& s = state();
    // Copy first: a sink may remove itself while being called.
    const auto sinks = s.sinks;
    for (const auto& [id, sink] : sinks)
        sink(line);
    if (!s.outputEnabled)
        return;
    if (s.stderrEnabled) {
        const QByteArray utf8 = line.toUtf8();
        std::fprintf(stderr, "%s\n", utf8.constData());
    }
    if (!s.filePath.isEmpty())
        appendToFile(s.filePath, line);
}

void Log::CaptureQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // A message raised while a line is being written (the file) is dropped, not written again.
        thread_local bool inside = false;
        if (inside && type != QtFatalMsg)
            return;
        inside = true;
        const struct Leave { ~Leave() { inside = false; } } leave;
        const QString line = qFormatLogMessage(type, context, message);
        if (type != QtFatalMsg) {
            Log::Debug(line);
            return;
        }
        // Qt aborts right after this: the reason goes to the terminal whatever the switches say,
        // and to the file once (Log::Debug writes it there unless output is off).
        const std::lock_guard guard(lock());
        const bool toStderr = state().stderrEnabled && state().outputEnabled;
        Log::Debug(line);
        if (!toStderr)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
    });
}

void Log::SetOutputEnabled(bool enabled) { state().outputEnabled = enabled; }
bool Log::OutputEnabled() { return state().outputEnabled; }

void Log::SetFile(const QString& path)
{
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
    state().filePath = path;
}

void Log::SetStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

int Log::AddSink(Sink sink)
{
    LogState& s = state();
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { state().sinks.erase(id); }

LogCapture::LogCapture()
{
    id_ = Log::AddSink([this](const QString& line) { lines_.append(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::AnyStartsWith(const QString& prefix) const
{
    for (const QString& line : lines_)
        if (line.startsWith(prefix))
            return true;
    return false;
}

} // namespace gv
