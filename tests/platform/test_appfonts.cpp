// The app's fonts: the .otf and .ttf files of a folder (any case of the suffix), nothing else;
// a file the font database refuses and a folder without fonts each log one line.
#include "platform/appfonts.h"
#include "platform/log.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString shippedFont() { return qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + "/data/fonts/Inter-Regular.otf"; }

TEST(AppFonts, LoadsTheFontFilesOfAFolderAndLogsWhatItCannot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(shippedFont(), dir.filePath("Inter-Regular.otf")));
    ASSERT_TRUE(QFile::copy(shippedFont(), dir.filePath("UPPER.OTF")));
    for (const char* name : {"broken.ttf", "LICENSE-Inter.txt", "notes.otf.bak", "ttf"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a font");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ttf"));

    EXPECT_EQ(gv::AppFonts::Files(dir.path()), (QStringList{"broken.ttf", "Inter-Regular.otf", "UPPER.OTF"}));
    gv::LogCapture log;
    EXPECT_EQ(gv::AppFonts::Load(dir.path()), 2);
    EXPECT_EQ(log.Lines(), QStringList{"could not load font broken.ttf"});
    EXPECT_TRUE(QFontDatabase::families().contains("Inter"));
}

TEST(AppFonts, AFolderWithoutFontsSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& folder : {dir.path(), dir.filePath("missing")}) {
        SCOPED_TRACE(folder.toStdString());
        gv::LogCapture log;
        EXPECT_EQ(gv::AppFonts::Load(folder), 0);
        ASSERT_EQ(log.Lines().size(), 1);
        EXPECT_TRUE(log.Lines().constFirst().startsWith("no fonts found in "));
    }
}

} // namespace
