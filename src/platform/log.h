#pragma once
// Debug log of English lines. Lines go to stderr and to a small file in the learner's data
// folder; tests attach a capture to assert the exact lines. A release switch silences all output.
// The app keeps stderr off unless started with --verbose, and routes Qt's own messages (Qt and
// QML warnings, the subsystems' qCWarning lines) into the log with CaptureQtMessages().
#include <QString>
#include <QStringList>
#include <functional>

namespace gv {

class Log {
public:
    // Writes one line (unless output is switched off). Captures see every line, even when
    // output is off, so tests can check what would have been logged.
    static void Debug(const QString& line);

    // Switched off by the release manager: nothing is written to stderr or the file afterwards.
    static void SetOutputEnabled(bool enabled);
    static bool OutputEnabled();

    // Mirror the log into this file (kept small: trimmed to its last part when it grows too big).
    // An empty path stops file output.
    static void SetFile(const QString& path);

    // Writing to stderr can be turned off (tests keep their output readable).
    static void SetStderrEnabled(bool enabled);

    // Qt's messages become log lines (formatted by Qt's message pattern, "category: text"), so
    // they follow the same switches: the file, stderr only while it is enabled, nothing while
    // output is off. Fatal messages always reach stderr as well, before Qt aborts.
    static void CaptureQtMessages();

    using Sink = std::function<void(const QString&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line logged while it lives. Use in tests:
//   gv::LogCapture log; ...; EXPECT_TRUE(log.Contains("Using old db copy"));
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& Lines() const { return lines_; }
    bool Contains(const QString& exactLine) const { return lines_.contains(exactLine); }
    bool AnyStartsWith(const QString& prefix) const;
    void Clear() { lines_.clear(); }

private:
    int id_ = -1;
    QStringList lines_;
};

} // namespace gv
