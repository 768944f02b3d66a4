/*
 * Picks a folder's font files by suffix and hands each one to Qt's application font database,
 * counting those accepted. A refused file is only logged, so the remaining fonts still load.
 */
#include "appfonts.h"

#include "log.h"

#include <QDir>
#include <QFontDatabase>

namespace gv {

QStringList AppFonts::Files(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.removeIf([](const QString& file) {
        return !file.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive) &&
               !file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive);
    });
    return files;
}

int AppFonts::Load(const QString& folder)
{
    const QDir dir(folder);
    const QStringList files = Files(folder);
    int loaded = 0;
    for (const QString& file : files) {
        // Font ids start at 0 and failure is -1, so only a negative result means refusal.
        if (QFontDatabase::addApplicationFont(dir.absoluteFilePath(file)) < 0)
            Log::Debug(QStringLiteral("could not load font ") + file);
        else
            ++loaded;
    }
    if (files.isEmpty())
        Log::Debug(QStringLiteral("no fonts found in ") + dir.absolutePath());
    return loaded;
}

} // namespace gv
