/*
 * Sends a URL to the installed opener once it has passed a single scheme check. Get picks the
 * replacement if one is set and a function-local system opener otherwise. Open calls Allowed first
 * and the virtual OpenAllowed only after that, so a refused address never gets from Open to an
 * override.
 */
#include "system.h"

#include "log.h"

#include <QDesktopServices>

namespace gv {
namespace {

UrlOpener*& replacement()
{
    // Held without ownership: an installed opener has to stay alive until it is replaced.
    static UrlOpener* r = nullptr;
    return r;
}

} // namespace

bool UrlOpener::Allowed(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        // Without a recipient only with a subject or body (the learner picks the recipient).
        return !url.path().isEmpty() || !url.query().isEmpty();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return false;
}

bool UrlOpener::Open(const QUrl& url)
{
    if (!Allowed(url)) {
        Log::Debug(QStringLiteral("Refused to open address: ") + url.toString());
        return false;
    }
    return OpenAllowed(url);
}

UrlOpener& UrlOpener::Get()
{
    static SystemUrlOpener system;
    UrlOpener* r = replacement();
    return r ? *r : system;
}

UrlOpener* UrlOpener::Replace(UrlOpener* opener)
{
    UrlOpener* previous = replacement();
    replacement() = opener;
    return previous;
}

bool SystemUrlOpener::OpenAllowed(const QUrl& url)
{
    const bool ok = QDesktopServices::openUrl(url);
    if (!ok)
        Log::Debug(QStringLiteral("The system could not open: ") + url.toString());
    return ok;
}

} // namespace gv
