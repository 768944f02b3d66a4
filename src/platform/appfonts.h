#pragma once
// The app's own fonts: every .otf and .ttf file of a folder added to Qt's font database.
//
//   gv::AppFonts::Load(gv::Files::Join(gv::Files::PackagedDataPath(), "fonts"));
//
// The suffixes are compared by hand: Qt's name filters would start its regular expression engine
// (and the engine's code generator) for two patterns at every start, about half a MiB of
// resident memory for nothing else. A file the database refuses logs one line; a folder without
// fonts logs one line.
#include <QString>
#include <QStringList>

namespace gv {

class AppFonts {
public:
    // The font files of `folder` (file names, sorted as QDir sorts them).
    static QStringList Files(const QString& folder);
    // Adds them; returns how many the font database took.
    static int Load(const QString& folder);
};

} // namespace gv
