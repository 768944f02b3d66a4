#pragma once
// The file system as the app sees it: the learner's writable data folder, the read-only
// packaged data folder, whole-file reads and atomic whole-file writes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace gv {

class Files {
public:
    // Writable data folder. Default: the XDG data location (~/.local/share/genuvo); overridden by
    // the environment variable GENUVO_DATA_DIR, and by --data-dir (SetDataPath).
    static QString DataPath();
    static void SetDataPath(const QString& path);

    // Read-only packaged data folder: <prefix>/share/genuvo beside the installed binary, or the
    // build tree's share/genuvo when run from there. Overridable for tests.
    static QString PackagedDataPath();
    static void SetPackagedDataPath(const QString& path);

    // Joins with '/' (the platform separator here).
    static QString Join(const QString& a, const QString& b);

    // Whole-file read. A "qrc:/..." or ":/..." path is read from the resources.
    // On failure returns nullopt and puts the reason in *error.
    static std::optional<QByteArray> ReadAll(const QString& path, QString* error = nullptr);

    // Whole-file write, atomic and durable: writes a temporary file beside the target, syncs it
    // to disk, renames it over the target and syncs the folder, so the old file stays whole if
    // anything fails (a full disk, a crash, a power cut) and a true result means it is on disk.
    // On failure returns false, leaves the old file untouched and puts the reason in *error.
    static bool WriteAll(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Whole-file copy of `from` to `path`, atomic and durable as WriteAll (temporary file beside
    // the target, synced, renamed over it, folder synced). The bytes go from file to file inside
    // the kernel where it can (copy_file_range: no copy through the process's memory, a shared
    // extent on file systems with reflinks), else through a small buffer; a resource path is read
    // whole. Fails like WriteAll, also when `from` cannot be read whole; *copied (if given) gets
    // the number of bytes written.
    static bool CopyFile(const QString& from, const QString& path, QString* error = nullptr,
                         qint64* copied = nullptr);

    static bool FileExists(const QString& path);
    static bool DirExists(const QString& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateDir(const QString& path);

    // Test hook: while set, every WriteAll and CopyFile fails with this message (as a full disk would).
    static void SetWriteFailureForTests(std::optional<QString> message);
};

} // namespace gv
