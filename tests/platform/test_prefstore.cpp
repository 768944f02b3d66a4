/*
 * Exercises the file-backed preference store through a save and reopen cycle, then its in-memory
 * twin and the process-wide store. Most cases set values in one store, save, and check a second
 * store built on the same path, so that what is read has come through the file and not from
 * memory. The fixture supplies a fresh temporary folder and undoes the process-wide log and
 * write-failure switches afterwards. Other cases put a folder, broken bytes or odd entries at the
 * path before the store is built, because loading and its log lines happen in the constructor.
 */
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <sys/stat.h>
#include <vector>

namespace {

// A file that cannot be opened gives an empty array, the same result as a file of no bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Does not create folders, so callers make the parent folder first. The ASSERT needs a void
// function and leaves only this helper when it fails. The bytes are flushed when the QFile closes
// on return, before a store reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PrefStoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no case runs without a folder.
        ASSERT_TRUE(dir.isValid());
        // The missing parent folder is part of the test: the first Save has to create it.
        path = dir.filePath("prefs/preferences.json"); // folder does not exist yet
        gv::Log::SetStderrEnabled(false);
    }
    void TearDown() override
    {
        // Both switches outlive the test object. Resetting them here and not in the bodies also
        // covers a test that left early on a failed ASSERT.
        gv::Files::SetWriteFailureForTests(std::nullopt);
        gv::Log::SetStderrEnabled(true);
    }
    // Removed with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir dir;
    QString path;
};

TEST_F(PrefStoreFile, ValuesOfEachKindSurviveSaveAndReopen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        // The inner scope ends this store before the next one opens the path, so the two do not
        // overlap.
        gv::FilePreferenceStore store(path);
        store.SetInt("zero", 0);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", 1e-30f);
        store.SetFloat("nan", nan);
        store.SetFloat("minusInf", -inf);
        // Far outside the range of a 32-bit int. It is held as text, so every digit must come
        // back.
        store.SetString("date", "-8584915384854775808");
        // Quotes, a line break, markup and non-ASCII letters in both key and value check the
        // escaping in the file.
        store.SetString("umlaut \"key\"", QString::fromUtf8("Übung: \"Wörter\"\n<b>&amp;</b>"));
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    gv::FilePreferenceStore again(path);
    // The default 7 differs from the stored 0, so a zero that was lost in the file would show up
    // as 7.
    EXPECT_EQ(again.GetInt("zero", 7), 0);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f); // bit-exact round trip
    EXPECT_EQ(again.GetFloat("tiny"), 1e-30f);
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetFloat("minusInf"), -inf);
    EXPECT_EQ(again.GetString("date", "0"), "-8584915384854775808");
    EXPECT_EQ(again.GetString("umlaut \"key\""), QString::fromUtf8("Übung: \"Wörter\"\n<b>&amp;</b>"));
    // A stored empty text counts as present, and the default must not take its place.
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
}

TEST_F(PrefStoreFile, AbsentKeysAndOtherKindsGiveTheDefault)
{
    gv::FilePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("prevbook", -1), -1);
    EXPECT_EQ(store.GetFloat("volume", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("rateAppRequestLastDate", "0"), "0");
    // Reading with a default does not create the key: prevbook was asked for above and is still
    // absent.
    EXPECT_FALSE(store.HasKey("prevbook"));

    // One key holds one value of one kind, and the getters do not convert. The int 1 read as a
    // float gives the default 0.5, not 1.0.
    store.SetInt("volume", 1);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("volume", "x"), "x");
    store.SetFloat("volume", 0.25f); // writing another kind replaces the value
    EXPECT_EQ(store.GetInt("volume", -3), -3);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.25f);
}

TEST_F(PrefStoreFile, OnlySavedValuesReachTheFile)
{
    gv::FilePreferenceStore store(path);
    store.SetInt("heartCount", 2);
    ASSERT_TRUE(store.Save());
    store.SetInt("heartCount", 3);
    store.SetInt("tutorialStep", 4);

    // Opened while the first store is alive and holds unsaved changes. It must see 2, the saved
    // count, and not the 3 that exists only in memory.
    gv::FilePreferenceStore other(path); // reads what is on disk now
    EXPECT_EQ(other.GetInt("heartCount"), 2);
    EXPECT_FALSE(other.HasKey("tutorialStep"));
}

// A save with nothing changed writes nothing: setting a value it already has is no change. (The
// file is replaced by a rename when written, so a write gives it a new inode.)
TEST_F(PrefStoreFile, SavingUnchangedValuesWritesNothing)
{
    // Gives -1 when the file is missing, which the check for a positive first value catches.
    // Otherwise two missing files would compare as equal and look like an unwritten one.
    auto inode = [&]() -> qint64 {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
    };
    gv::FilePreferenceStore store(path);
    store.SetInt("heartCount", 2);
    store.SetFloat("volume", 0.5f);
    store.SetString("day", QStringLiteral("2026-12-24"));
    ASSERT_TRUE(store.Save());
    const qint64 first = inode();
    ASSERT_GT(first, 0);

    store.SetInt("heartCount", 2);
    store.SetFloat("volume", 0.5f);
    store.SetString("day", QStringLiteral("2026-12-24"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(inode(), first) << "the same values again";

    // Loading must not itself count as a change, or this save would replace the file.
    gv::FilePreferenceStore reopened(path);
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(inode(), first) << "read and saved without a change";

    struct Change {
        const char* name;
        std::function<void(gv::PreferenceStore&)> apply;
    };
    // The changes build on each other in one store, so their order matters to the final checks.
    // The fourth turns the int 3 left by the first into the float 3.0: the number is equal, but
    // the kind differs and has to be written.
    const std::vector<Change> changes = {
        {"int", [](gv::PreferenceStore& p) { p.SetInt("heartCount", 3); }},
        {"float", [](gv::PreferenceStore& p) { p.SetFloat("volume", 0.25f); }},
        {"text", [](gv::PreferenceStore& p) { p.SetString("day", QStringLiteral("2026-12-25")); }},
        {"another kind", [](gv::PreferenceStore& p) { p.SetFloat("heartCount", 3.0f); }},
        {"deleted", [](gv::PreferenceStore& p) { p.DeleteKey("day"); }},
    };
    qint64 last = inode();
    // Each inode is compared only with the one just before it. Old and new file exist together
    // until the rename, so those two must differ, while a number freed earlier may be used again.
    for (const Change& c : changes) {
        c.apply(reopened);
        ASSERT_TRUE(reopened.Save()) << c.name;
        EXPECT_NE(inode(), last) << c.name;
        last = inode();
    }
    gv::FilePreferenceStore check(path);
    EXPECT_FLOAT_EQ(check.GetFloat("heartCount"), 3.0f);
    EXPECT_FLOAT_EQ(check.GetFloat("volume"), 0.25f);
    EXPECT_FALSE(check.HasKey("day"));

    // A file removed behind the store's back is written again.
    QFile::remove(path);
    // Nothing has been set in this store, so the missing file alone must be enough to make Save
    // write.
    ASSERT_TRUE(check.Save());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(PrefStoreFile, DeleteKeyAndDeleteAllPersistAfterSave)
{
    {
        gv::FilePreferenceStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "drei");
        ASSERT_TRUE(store.Save());
        // The key is already on disk from the save above, so the deletion has to reach the file
        // and not just memory.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        gv::FilePreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // Runs on values loaded from the file. The third store then shows that the emptied state
        // was saved and b and c did not return.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        ASSERT_TRUE(store.Save());
    }
    gv::FilePreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PrefStoreFile, FailedSaveKeepsTheOldFileAndTheValues)
{
    gv::FilePreferenceStore store(path);
    store.SetInt("heartCount", 1);
    ASSERT_TRUE(store.Save());
    // Snapshot of the good file, compared byte for byte after the failed save.
    const QByteArray before = readFile(path);

    gv::LogCapture log;
    // The text given here becomes the reason at the end of the log line.
    gv::Files::SetWriteFailureForTests(QString("No space left on device"));
    store.SetInt("heartCount", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("Preference file could not be saved: No space left on device"));
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(store.GetInt("heartCount"), 3);
    // Staying dirty is what lets the later Save write the 3 without the value being set again.
    EXPECT_TRUE(store.Dirty());

    gv::Files::SetWriteFailureForTests(std::nullopt);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(gv::FilePreferenceStore(path).GetInt("heartCount"), 3);
}

TEST_F(PrefStoreFile, UnreadableFileIsLoggedAndReadAsEmpty)
{
    // A folder where the file should be: it exists but cannot be read (even by root).
    ASSERT_TRUE(QDir().mkpath(path));
    // Must exist before the store is built, since the constructor writes the line that is checked.
    gv::LogCapture log;
    gv::FilePreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("heartCount"));
    EXPECT_TRUE(log.AnyStartsWith("Preference file could not be read, starting empty: ")) << log.Lines().join('\n').toStdString();
    EXPECT_FALSE(log.AnyStartsWith("Preference file is damaged")) << "nothing to keep aside";

    // Saving fails and says so; the values stay in memory, nothing is lost or crashes.
    store.SetInt("heartCount", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.AnyStartsWith("Preference file could not be saved: "));
    EXPECT_EQ(store.GetInt("heartCount"), 2);
    // A failed save must not remove or replace what stands at the path.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(PrefStoreFile, UnsavedChangesAreSavedWhenTheStoreEnds)
{
    {
        gv::FilePreferenceStore store(path);
        // No Save call follows: the store's destructor at the end of this scope has to write the
        // value.
        store.SetInt("wordsLearnt", 12);
    }
    EXPECT_EQ(gv::FilePreferenceStore(path).GetInt("wordsLearnt"), 12);
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// PrefStoreFile is a plain fixture, so the parameter interface is added beside it. The file setup
// is shared this way with the unparameterised tests.
class PrefStoreDamaged : public PrefStoreFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefStoreDamaged, ReadsAsEmptyKeepsACopyAndSavesAgain)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, GetParam().bytes);

    gv::LogCapture log;
    gv::FilePreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("heartCount"));
    EXPECT_EQ(store.GetInt("heartCount", 0), 0);
    EXPECT_TRUE(log.AnyStartsWith("Preference file is damaged, starting empty: "));
    // The copy must hold the original bytes exactly, so that nothing of the damaged file is lost
    // when the next save replaces it.
    EXPECT_EQ(readFile(path + ".damaged"), GetParam().bytes);

    store.SetInt("heartCount", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(gv::FilePreferenceStore(path).GetInt("heartCount"), 2);
}

// The cases cover no content, non-JSON bytes, JSON cut off in mid-value, a root that is not an
// object, and values that are not an object. Binary passes its length because the text starts with
// a zero byte, where a plain C string would end; 12 is its 11 characters plus the closing zero.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamaged,
    ::testing::Values(DamagedCase{"Empty", QByteArray()},
                      DamagedCase{"Binary", QByteArray("\x00\xff\xfe garbage", 12)},
                      DamagedCase{"Truncated", QByteArray(R"({"format":1,"values":{"heartCount":{"int":)")},
                      DamagedCase{"Array", QByteArray("[1,2,3]")},
                      DamagedCase{"ValuesNotObject", QByteArray(R"({"format":1,"values":[]})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, UnreadableEntriesAreSkippedAndTheRestKept)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Thirteen entries, of which five are usable. The int limits are tested from both sides:
    // 2147483647 is kept and 2147483648, one more, is skipped. An entry must hold exactly one
    // known kind with a matching value, so "two", with both int and float, is dropped whole.
    writeFile(path, R"({"format":1,"values":{
        "good": {"int": 5},
        "fraction": {"int": 2.5},
        "huge": {"int": 1e12},
        "belowRange": {"int": -2147483649},
        "aboveRange": {"int": 2147483648},
        "smallest": {"int": -2147483648},
        "largest": {"int": 2147483647},
        "wrongKind": {"bool": true},
        "textAsInt": {"int": "7"},
        "two": {"int": 1, "float": 2},
        "plain": 3,
        "vol": {"float": 0.75},
        "name": {"text": "Ä"}}})");
    gv::LogCapture log;
    gv::FilePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetFloat("vol"), 0.75f);
    EXPECT_EQ(store.GetString("name"), QString::fromUtf8("Ä"));
    EXPECT_EQ(store.GetInt("smallest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("largest"), std::numeric_limits<int>::max());
    for (const char* key : {"fraction", "huge", "belowRange", "aboveRange", "wrongKind", "textAsInt", "two", "plain"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // The count must match the eight keys listed in the loop above, so a new bad entry changes
    // both.
    EXPECT_TRUE(log.Contains("Preference file: skipped 8 unreadable entries"));
}

TEST_F(PrefStoreFile, AppStoreFollowsTheDataFolderAndCanBeReplaced)
{
    gv::Files::SetDataPath(dir.filePath("learnerA"));
    gv::PreferenceStore::Get().SetInt("heartCount", 1);
    ASSERT_TRUE(gv::PreferenceStore::Get().Save());
    EXPECT_TRUE(QFile::exists(dir.filePath("learnerA/preferences.json")));

    gv::Files::SetDataPath(dir.filePath("learnerB"));
    // Get() has moved to the new folder's file, so the value saved for learnerA is not visible
    // here.
    EXPECT_FALSE(gv::PreferenceStore::Get().HasKey("heartCount"));

    {
        gv::MemoryPreferenceStore memory;
        // Declared after the memory store and so destroyed first, which puts the former store back
        // before this one is gone.
        gv::ScopedPreferenceStore use(&memory);
        EXPECT_EQ(&gv::PreferenceStore::Get(), &memory);
        gv::PreferenceStore::Get().SetInt("x", 1);
        gv::PreferenceStore::Get().Save();
        EXPECT_EQ(memory.SaveCount(), 1);
    }
    // The value went into the memory store only, and learnerB's file store is current again.
    EXPECT_FALSE(gv::PreferenceStore::Get().HasKey("x"));
    gv::Files::SetDataPath(dir.filePath("learnerA"));
    EXPECT_EQ(gv::PreferenceStore::Get().GetInt("heartCount"), 1);
    // The data path is process-wide and must not keep pointing into a folder that is deleted with
    // the fixture.
    gv::Files::SetDataPath(QString());
}

TEST(PrefStoreMemory, BehavesLikeTheFileStoreWithoutDisk)
{
    gv::MemoryPreferenceStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
    // The rule on kinds holds here too: the int 1 is not converted, and the default 2.0 comes
    // back.
    EXPECT_EQ(store.GetFloat("a", 2.0f), 2.0f);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
}

} // namespace
