// Turns the committed content tables (one TSV file per table) into the SQLite content database.
#pragma once

#include <QString>
#include <optional>

namespace genuvo::content {

struct BuildOptions {
    QString tablesDir;
    QString outputPath;
    // Written as the "version" setting, replacing the one in settings.tsv (the fixture tables
    // take the shipped content's version this way).
    std::optional<int> setVersion;
    // When set, the build fails unless the "version" setting equals it.
    std::optional<int> expectVersion;
};

// Builds the database into a temporary file beside outputPath and moves it into place only when
// every table was read and written, so a failed build never leaves a half-written database.
bool buildContentDatabase(const BuildOptions &options, QString &error);

// The "version" setting of a settings.tsv file; nullopt (and error set) when missing or malformed.
std::optional<int> readVersionSetting(const QString &settingsTsvPath, QString &error);

} // namespace genuvo::content
