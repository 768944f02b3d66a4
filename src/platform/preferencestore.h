#pragma once
// Persistent key-value preference store: integer, float and text values by key.
//
//   gv::PreferenceStore& prefs = gv::PreferenceStore::Get();   // the app's store (a file)
//   prefs.SetInt("heartCount", 2);
//   prefs.Save();                                              // now it is on disk
//   int hearts = prefs.GetInt("heartCount", 0);                // 0 when the key is absent
//
// Values live in memory; Save() writes them all at once, atomically, so a crash mid-save leaves
// the previously saved file whole. Each key holds one kind of value: reading a key with the
// getter of another kind gives the default, and writing it with another kind replaces it.
//
// Tests swap in an in-memory store:
//   gv::MemoryPreferenceStore mem;
//   gv::ScopedPreferenceStore use(&mem);   // PreferenceStore::Get() returns mem while it lives
#include <QHash>
#include <QString>
#include <QVariant>

namespace gv {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const QString& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const QString& key, int value) = 0;
    virtual float GetFloat(const QString& key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(const QString& key, float value) = 0;
    virtual QString GetString(const QString& key, const QString& defaultValue = {}) const = 0;
    virtual void SetString(const QString& key, const QString& value) = 0;

    virtual bool HasKey(const QString& key) const = 0;
    virtual void DeleteKey(const QString& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every value to persistent storage. False (and one log line) when that failed; the
    // values stay in memory and the next Save() tries again.
    virtual bool Save() = 0;

    // The app's store. By default a FilePreferenceStore at DefaultFilePath(), created on first
    // use. Replace() installs another store (nullptr goes back to the default) and returns the
    // one installed before.
    static PreferenceStore& Get();
    static PreferenceStore* Replace(PreferenceStore* store);

    // "<data folder>/preferences.json".
    static QString DefaultFilePath();
};

// Keeps values in memory only. Used by tests, and the base of the file store.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const QString& key, int defaultValue = 0) const override;
    void SetInt(const QString& key, int value) override;
    float GetFloat(const QString& key, float defaultValue = 0.0f) const override;
    void SetFloat(const QString& key, float value) override;
    QString GetString(const QString& key, const QString& defaultValue = {}) const override;
    void SetString(const QString& key, const QString& value) override;
    bool HasKey(const QString& key) const override;
    void DeleteKey(const QString& key) override;
    void DeleteAll() override;
    bool Save() override;

    // Test helpers: how often Save() ran, and whether anything changed since the last save.
    int SaveCount() const { return saveCount_; }
    bool Dirty() const { return dirty_; }

protected:
    // int, float or QString per key.
    QHash<QString, QVariant> values_;
    bool dirty_ = false;
    int saveCount_ = 0;
};

// Stored as a JSON file. The constructor loads the file; a missing file is an empty store, a
// damaged one is logged, kept aside as "<file>.damaged" and read as empty. Unsaved changes are
// saved when the store is destroyed (as at the end of the process).
class FilePreferenceStore : public MemoryPreferenceStore {
public:
    explicit FilePreferenceStore(QString path);
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    bool Save() override;
    const QString& Path() const { return path_; }

    // Reads the file again, dropping unsaved changes.
    void Reload();

    // The file's format. Decode reads the bytes into *values (cleared first); false with the
    // reason in *damage when they are no preference file at all. Entries of unknown kinds or
    // with values out of range are left out and counted in *skipped. Encode writes the values
    // (int, float or text per key) as Decode reads them back.
    static bool Decode(const QByteArray& bytes, QHash<QString, QVariant>* values, QString* damage, int* skipped);
    static QByteArray Encode(const QHash<QString, QVariant>& values);

private:
    QString path_;
};

// Installs a store for the lifetime of this object, then puts the previous one back.
class ScopedPreferenceStore {
public:
    explicit ScopedPreferenceStore(PreferenceStore* store) : previous_(PreferenceStore::Replace(store)) {}
    ~ScopedPreferenceStore() { PreferenceStore::Replace(previous_); }
    ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
    ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

private:
    PreferenceStore* previous_;
};

} // namespace gv
