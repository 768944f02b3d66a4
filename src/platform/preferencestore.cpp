/*
 * Serves preferences from a hash of typed values, which the file store also loads from and writes
 * to JSON. Get() is the entry point: it hands out an installed replacement if there is one, else a
 * file store for the current data folder. Setters change the hash and raise dirty_, which the file
 * store reads to decide whether a save has anything to write. Loading runs through Reload() and
 * Decode(), saving through Save() and Encode(), so those two must agree on the entry kinds.
 */
#include "preferencestore.h"

#include "files.h"
#include "log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>
#include <memory>

namespace gv {

// ---------------------------------------------------------------------------------------------
// The app's store

namespace {

// The replacement is a plain pointer that its installer owns and must keep alive while it is
// installed. The file store is owned here.
struct StoreSlot {
    PreferenceStore* replacement = nullptr;
    std::unique_ptr<FilePreferenceStore> fileStore;
};

StoreSlot& slot()
{
    // Built on the first call and destroyed at normal process exit, which also destroys the file
    // store and so writes its unsaved changes.
    static StoreSlot s;
    return s;
}

} // namespace

QString PreferenceStore::DefaultFilePath()
{
    return Files::Join(Files::DataPath(), QStringLiteral("preferences.json"));
}

// A returned reference to the file store stays valid until a later call finds a different path,
// because that call destroys the old store. Callers that may outlive a folder change should call
// Get() again instead of keeping the reference.
PreferenceStore& PreferenceStore::Get()
{
    StoreSlot& s = slot();
    if (s.replacement)
        return *s.replacement;
    // The data folder can change (--data-dir, tests): the file store follows it.
    const QString path = DefaultFilePath();
    if (!s.fileStore || s.fileStore->Path() != path) {
        // Without this line the new store would be built, and its file read, while the old one
        // still held unsaved changes, since make_unique runs before the assignment frees the old
        // object.
        s.fileStore.reset(); // saves pending changes to the old file first
        s.fileStore = std::make_unique<FilePreferenceStore>(path);
    }
    return *s.fileStore;
}

// The file store stays loaded while a replacement is installed, so passing nullptr brings back the
// same values, unsaved ones included. Nested replacements must be undone in reverse order.
PreferenceStore* PreferenceStore::Replace(PreferenceStore* store)
{
    PreferenceStore* previous = slot().replacement;
    slot().replacement = store;
    return previous;
}

// ---------------------------------------------------------------------------------------------
// In memory

int MemoryPreferenceStore::GetInt(const QString& key, int defaultValue) const
{
    const auto it = values_.constFind(key);
    // The stored type is compared exactly because QVariant would convert: the text "5" would
    // otherwise read as the integer 5 instead of giving the default.
    if (it == values_.constEnd() || it->typeId() != QMetaType::Int)
        return defaultValue;
    return it->toInt();
}

void MemoryPreferenceStore::SetInt(const QString& key, int value)
{
    // The same value again changes nothing (and gives the next Save nothing to write).
    const auto it = values_.constFind(key);
    // The type is part of the comparison, so writing the integer 1 over the float 1.0 counts as a
    // change and replaces the entry.
    if (it != values_.constEnd() && it->typeId() == QMetaType::Int && it->toInt() == value)
        return;
    values_.insert(key, QVariant(value));
    dirty_ = true;
}

float MemoryPreferenceStore::GetFloat(const QString& key, float defaultValue) const
{
    const auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->typeId() != QMetaType::Float)
        return defaultValue;
    return it->toFloat();
}

void MemoryPreferenceStore::SetFloat(const QString& key, float value)
{
    const auto it = values_.constFind(key);
    // NaN never equals itself, so setting NaN again stores it again and marks the store dirty.
    if (it != values_.constEnd() && it->typeId() == QMetaType::Float && it->toFloat() == value)
        return;
    values_.insert(key, QVariant(value));
    dirty_ = true;
}

QString MemoryPreferenceStore::GetString(const QString& key, const QString& defaultValue) const
{
    const auto it = values_.constFind(key);
    if (it == values_.constEnd() || it->typeId() != QMetaType::QString)
        return defaultValue;
    return it->toString();
}

void MemoryPreferenceStore::SetString(const QString& key, const QString& value)
{
    const auto it = values_.constFind(key);
    if (it != values_.constEnd() && it->typeId() == QMetaType::QString && it->toString() == value)
        return;
    values_.insert(key, QVariant(value));
    dirty_ = true;
}

bool MemoryPreferenceStore::HasKey(const QString& key) const { return values_.contains(key); }

void MemoryPreferenceStore::DeleteKey(const QString& key)
{
    // remove() reports whether the key was there; deleting an absent key leaves the store
    // unchanged and needs no save.
    if (values_.remove(key))
        dirty_ = true;
}

void MemoryPreferenceStore::DeleteAll()
{
    values_.clear();
    dirty_ = true;
}

// Does the bookkeeping alone. The file store calls it after a successful write to count the save
// and clear dirty_.
bool MemoryPreferenceStore::Save()
{
    ++saveCount_;
    dirty_ = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// As a file
//
// {"format": 1, "values": {"heartCount": {"int": 2}, "volume": {"float": 0.5},
//                          "rateAppRequestLastDate": {"text": "-8584915384854775808"}}}
// Floats that JSON cannot hold (NaN, infinities) are written as the texts "nan", "inf", "-inf".

namespace {

constexpr int kFormat = 1;

QJsonValue floatToJson(float f)
{
    if (std::isnan(f))
        return QStringLiteral("nan");
    if (std::isinf(f))
        return f > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Widening to double is exact, so narrowing in floatFromJson gives back the same float: 0.1f
    // is stored as about 0.100000001490116 and reads as 0.1f again.
    return double(f);
}

// Accepts a JSON number or one of the three special texts. Other JSON types turn into an empty
// string here, match none of the texts and fail, leaving *out untouched.
bool floatFromJson(const QJsonValue& v, float* out)
{
    if (v.isDouble()) {
        *out = float(v.toDouble());
        return true;
    }
    const QString s = v.toString();
    if (s == QLatin1String("nan"))
        *out = std::numeric_limits<float>::quiet_NaN();
    else if (s == QLatin1String("inf"))
        *out = std::numeric_limits<float>::infinity();
    else if (s == QLatin1String("-inf"))
        *out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

bool intFromJson(const QJsonValue& v, int* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // JSON has just one number type, so whole values are checked for here: 2 passes, 2.5 differs
    // from its floor and fails, and 3000000000 exceeds 2147483647 and fails. The range test must
    // precede the cast, which is undefined for values outside int.
    if (d != std::floor(d) || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return false;
    *out = int(d);
    return true;
}

} // namespace

FilePreferenceStore::FilePreferenceStore(QString path) : path_(std::move(path)) { Reload(); }

FilePreferenceStore::~FilePreferenceStore()
{
    // The base class members are still alive at this point, so Save() can read values_. A failed
    // write here is logged, but the changes are then lost with the object.
    if (dirty_)
        Save();
}

void FilePreferenceStore::Reload()
{
    values_.clear();
    dirty_ = false;
    // A missing file is the normal first start: the store stays empty and clean, and nothing is
    // logged.
    if (!QFile::exists(path_))
        return;

    QString error;
    const std::optional<QByteArray> bytes = Files::ReadAll(path_, &error);
    if (!bytes) {
        Log::Debug(QStringLiteral("Preference file could not be read, starting empty: ") + error);
        return;
    }

    QString damage;
    int skipped = 0;
    // Decode fails before it inserts anything, so values_ is still empty on the damage path.
    if (!Decode(*bytes, &values_, &damage, &skipped)) {
        // Keep the damaged file for inspection; the next save replaces the original.
        const QString aside = path_ + QStringLiteral(".damaged");
        // QFile::copy refuses to overwrite, so an earlier damaged copy has to go first. Just the
        // latest one is kept.
        QFile::remove(aside);
        QFile::copy(path_, aside);
        Log::Debug(QStringLiteral("Preference file is damaged, starting empty: ") + damage);
        return;
    }
    if (skipped > 0)
        Log::Debug(QStringLiteral("Preference file: skipped %1 unreadable entries").arg(skipped));
}

// Damage to the whole document fails the call, while a bad entry costs that entry alone. The
// format number is not examined; a file is accepted by its "values" object.
bool FilePreferenceStore::Decode(const QByteArray& bytes, QHash<QString, QVariant>* out, QString* damage, int* skipped)
{
    out->clear();
    *skipped = 0;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *damage = parseError.errorString();
        return false;
    }
    if (!doc.isObject() || !doc.object().value(QLatin1String("values")).isObject()) {
        *damage = QStringLiteral("no values object");
        return false;
    }

    const QJsonObject values = doc.object().value(QLatin1String("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // A value that is not an object becomes an empty one, so its size of 0 is caught here
        // together with entries that hold several kinds.
        if (entry.size() != 1) {
            ++*skipped;
            continue;
        }
        const QString kind = entry.begin().key();
        const QJsonValue v = entry.begin().value();
        if (kind == QLatin1String("int")) {
            int i = 0;
            if (intFromJson(v, &i)) {
                out->insert(it.key(), QVariant(i));
                continue;
            }
        } else if (kind == QLatin1String("float")) {
            float f = 0.0f;
            if (floatFromJson(v, &f)) {
                out->insert(it.key(), QVariant(f));
                continue;
            }
        } else if (kind == QLatin1String("text") && v.isString()) {
            out->insert(it.key(), QVariant(v.toString()));
            continue;
        }
        // Reached by an unknown kind or by a known kind whose value was rejected; accepted entries
        // have already continued the loop.
        ++*skipped;
    }
    return true;
}

QByteArray FilePreferenceStore::Encode(const QHash<QString, QVariant>& values)
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QJsonObject entry;
        // The kind name written here is what lets Decode restore the exact type. A new value type
        // needs a case here and a branch there, else it is saved as text.
        switch (it->typeId()) {
        case QMetaType::Int:
            entry.insert(QStringLiteral("int"), it->toInt());
            break;
        case QMetaType::Float:
            entry.insert(QStringLiteral("float"), floatToJson(it->toFloat()));
            break;
        default:
            entry.insert(QStringLiteral("text"), it->toString());
            break;
        }
        object.insert(it.key(), entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("values"), object);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A clean store whose file has disappeared is still written, which recreates the file. The early
// return does not raise saveCount_, while a failed write does.
bool FilePreferenceStore::Save()
{
    // Nothing changed since the file was read or last written: it holds these values already.
    if (!dirty_ && QFileInfo::exists(path_))
        return true;
    // A path with no folder part, or directly under the root, gives -1 or 0 and needs no folder
    // made.
    const int slash = path_.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        Files::CreateDir(path_.left(slash));

    QString error;
    // dirty_ stays set on failure, so the next Save() does not take the early return and tries
    // again.
    if (!Files::WriteAll(path_, Encode(values_), &error)) {
        Log::Debug(QStringLiteral("Preference file could not be saved: ") + error);
        ++saveCount_;
        return false;
    }
    MemoryPreferenceStore::Save();
    return true;
}

} // namespace gv
