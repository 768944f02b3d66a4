/*
 * Puts Qt's dialogues into German by installing one translator for each catalogue found, all owned
 * by the application. A small translator with a text in code goes in first, so Qt asks it after
 * the catalogues. A catalogue that fails to load is collected by name, and one warning at the end
 * names all of these together.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "genuvo.settings")

// The few texts of Qt's file dialogue its German catalogue lacks (Qt 6.4); asked only after
// Qt's catalogues (installed first, so searched last).
class QtGermanSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No catalogue file is loaded here, so the base class would report this translator as empty
    // although it has a text to give.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (context && sourceText && qstrcmp(context, "FileDialog") == 0 && qstrcmp(sourceText, "File name") == 0)
            return QStringLiteral("Dateiname");
        // A null string means "not known here": Qt goes on searching and at last shows the source
        // text.
        return {};
    }
};
} // namespace

namespace gv {

QStringList LoadQtTranslations(QCoreApplication& app, const QString& folder)
{
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale german(QLocale::German, QLocale::Germany);
    QCoreApplication::installTranslator(new QtGermanSupplement(&app));
    QStringList loaded;
    QStringList missing;
    for (const QString& name : QtCatalogues()) {
        auto* translator = new QTranslator(&app);
        // A translator counts as loaded only when both steps succeed; otherwise it is deleted at
        // once instead of staying with the application unused.
        if (translator->load(german, name, QStringLiteral("_"), where) && QCoreApplication::installTranslator(translator)) {
            loaded.append(name);
        } else {
            missing.append(name);
            delete translator;
        }
    }
    if (!missing.isEmpty())
        qCWarning(lcTranslations).noquote() << "Qt's German texts not found in" << where << "for"
                                             << missing.join(QStringLiteral(", "))
                                             << "(package qt6-translations-l10n); Qt's dialogues stay English";
    return loaded;
}

} // namespace gv
