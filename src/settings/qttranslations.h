#pragma once
// Qt's own texts in German: the buttons and labels of Qt's file dialogue (the progress backup's
// "Fortschritt sichern …"), the standard buttons and the text fields' context menus. The app
// speaks German whatever the system's language is, so Qt's catalogues are loaded for German.
//
//   QGuiApplication app(argc, argv);
//   gv::LoadQtTranslations(app);              // Qt's translation folder (qt6-translations-l10n)
//
// Missing catalogues (the package is not installed) leave Qt's English texts and a warning line
// in the log; nothing else changes.
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace gv {

// The Qt catalogues the app's views need: the widgets-free base (standard buttons, file names)
// and Qt Quick (the file dialogue's labels).
inline const QStringList& QtCatalogues()
{
    static const QStringList names{QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")};
    return names;
}

// Installs a German translator on `app` for each of QtCatalogues() found in `folder` (empty: Qt's
// translation folder, QLibraryInfo::TranslationsPath), and one for the file dialogue's texts
// those catalogues lack. The translators belong to `app`. Returns the names of the catalogues
// loaded; those missing are logged as a warning.
QStringList LoadQtTranslations(QCoreApplication& app, const QString& folder = QString());

} // namespace gv
