#pragma once
// The operating system's side: opening a URL with the system, the app's version and package id.
//
//   gv::UrlOpener::Get().Open(QUrl("mailto:hilfe@example.org?subject=Hallo"));
//   gv::AppInfo::VersionText();   // "0.1.0"
//   gv::AppInfo::PackageId();     // "org.genuvo.Genuvo"
//
// Tests record instead of opening:
//   gv::RecordingUrlOpener urls;
//   gv::ScopedUrlOpener use(&urls);
//   ...; EXPECT_EQ(urls.Opened(), QList<QUrl>{QUrl("https://de.wiktionary.org/wiki/Haus")});
#include <QList>
#include <QString>
#include <QUrl>

namespace gv {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Hands the address to the system (browser, mail program). Only web pages (http, https) and
    // mail addresses (mailto) are opened; anything else, and invalid addresses, are refused
    // with one log line. False when refused or when the system could not open it.
    bool Open(const QUrl& url);

    static bool Allowed(const QUrl& url);

    // The app's opener: the system's unless replaced. Replace(nullptr) goes back to it; it
    // returns the replacement installed before (nullptr for the system's).
    static UrlOpener& Get();
    static UrlOpener* Replace(UrlOpener* opener);

protected:
    // Called only with allowed addresses.
    virtual bool OpenAllowed(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class SystemUrlOpener : public UrlOpener {
protected:
    bool OpenAllowed(const QUrl& url) override;
};

// Lists the addresses it was asked to open (only the allowed ones reach it).
class RecordingUrlOpener : public UrlOpener {
public:
    const QList<QUrl>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }

protected:
    bool OpenAllowed(const QUrl& url) override
    {
        opened_.append(url);
        return true;
    }

private:
    QList<QUrl> opened_;
};

class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener* opener) : previous_(UrlOpener::Replace(opener)) {}
    ~ScopedUrlOpener() { UrlOpener::Replace(previous_); }
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    UrlOpener* previous_;
};

struct AppInfo {
    // The app's version text, e.g. "0.1.0".
    static QString VersionText() { return QStringLiteral(GENUVO_VERSION_TEXT); }
    // The app's package identifier, e.g. "org.genuvo.Genuvo".
    static QString PackageId() { return QStringLiteral(GENUVO_PACKAGE_ID); }
};

} // namespace gv
