/*
 * Checks which addresses gv::UrlOpener hands on and that AppInfo reports the build's values. Each
 * UrlCase runs against a recording opener, so the test can read back what was passed on and, for a
 * refusal, look for the logged message.
 */
#include "platform/log.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UrlCase {
    const char* name;
    const char* url;
    bool opened;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class UrlOpening : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpening, OnlyWebPagesAndMailAddressesAreHandedToTheSystem)
{
    gv::RecordingUrlOpener urls;
    // Declared after the recorder, so it is destroyed first and the recorder is still alive while
    // it is in use.
    gv::ScopedUrlOpener use(&urls);
    gv::LogCapture log;
    // Keeps expected refusals off the console while the capture still receives them. The switch is
    // static, so it is turned on again before the checks that follow.
    gv::Log::SetStderrEnabled(false);
    const QUrl url(QString::fromUtf8(GetParam().url));
    EXPECT_EQ(gv::UrlOpener::Get().Open(url), GetParam().opened);
    gv::Log::SetStderrEnabled(true);
    if (GetParam().opened) {
        EXPECT_EQ(urls.Opened(), QList<QUrl>{url});
    } else {
        // A refusal must do three things: return false, record nothing and log the address.
        EXPECT_TRUE(urls.Opened().isEmpty());
        EXPECT_TRUE(log.Contains("Refused to open address: " + url.toString()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpening,
    ::testing::Values(
        UrlCase{"Wiktionary", "https://de.wiktionary.org/wiki/Haus_und_Hof", true},
        UrlCase{"Http", "http://example.org/teilen?code=abc", true},
        UrlCase{"Mail", "mailto:hilfe@example.org?subject=Feedback%20Genuvo&body=Hallo%0A", true},
        UrlCase{"Umlaut", "https://de.wiktionary.org/wiki/Tür", true},
        UrlCase{"Empty", "", false},
        UrlCase{"LocalFile", "file:///etc/passwd", false},
        UrlCase{"Script", "javascript:alert(1)", false},
        UrlCase{"OwnLink", "genuvo://ubung?abc", false},
        UrlCase{"MailWithoutAddress", "mailto:", false},
        UrlCase{"WebWithoutHost", "https://", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppInfo, VersionAndPackageIdComeFromTheBuild)
{
    EXPECT_EQ(gv::AppInfo::VersionText(), QStringLiteral(GENUVO_VERSION_TEXT));
    EXPECT_FALSE(gv::AppInfo::VersionText().isEmpty());
    EXPECT_EQ(gv::AppInfo::PackageId(), "org.genuvo.Genuvo");
}

} // namespace
