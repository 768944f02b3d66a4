/*
 * Checks the conversion of labels with bold and colour tags into the markup Qt shows and into
 * plain text. A table gives one tagged input with both expected outputs, and a single
 * parameterised test runs the two conversions on each row. A separate test takes a colour through
 * its tag text and back, and tries malformed colour texts.
 */
#include "platform/richtext.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// All texts are UTF-8. The tagged input is converted to QString for the call, and the results are
// compared as UTF-8 again.
struct Case {
    const char* name;
    const char* tagged;
    const char* qml;
    const char* plain;
};
// Failure messages name the case instead of printing its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextConversion : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextConversion, ToQmlAndPlainText)
{
    const Case& c = GetParam();
    EXPECT_EQ(gv::RichText::ToQml(QString::fromUtf8(c.tagged)).toStdString(), c.qml);
    EXPECT_EQ(gv::RichText::PlainText(QString::fromUtf8(c.tagged)).toStdString(), c.plain);
}

// In SuffixColour the last two digits of #A15D5DFF are the alpha and move to the front, giving
// #FFA15D5D; a six-digit colour gets FF. In Crossed, </b> arrives while the colour is still open,
// so the font is closed before it and opened again after it. A rejected opening tag stays as text,
// but its closing tag then matches nothing and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Labels, RichTextConversion,
    ::testing::Values(
        Case{"Plain", "Haus", "Haus", "Haus"},
        Case{"Umlauts", "Übung für Bäume", "Übung für Bäume", "Übung für Bäume"},
        Case{"Bold", "<b>der</b> Tisch", "<b>der</b> Tisch", "der Tisch"},
        // RRGGBBAA becomes Qt's #AARRGGBB.
        Case{"SuffixColour", "Freund<color=#A15D5DFF>in</color>",
             "Freund<font color=\"#FFA15D5D\">in</font>", "Freundin"},
        Case{"TranslucentLowerCase", "<color=#6d6da180>x</color>",
             "<font color=\"#806D6DA1\">x</font>", "x"},
        Case{"SixDigitColour", "<color=#5FA15F>das</color>", "<font color=\"#FF5FA15F\">das</font>", "das"},
        Case{"Nested", "<b>A<color=#000000FF>B</color>C</b>",
             "<b>A<font color=\"#FF000000\">B</font>C</b>", "ABC"},
        // Closed in the wrong order: output still nests.
        Case{"Crossed", "<b>A<color=#FF0000FF>B</b>C</color>",
             "<b>A<font color=\"#FFFF0000\">B</font></b><font color=\"#FFFF0000\">C</font>", "ABC"},
        Case{"UnclosedIsClosed", "<b>fett", "<b>fett</b>", "fett"},
        Case{"StrayCloseDropped", "a</b>b</color>c", "abc", "abc"},
        // Anything that is not one of the tags is text and is escaped.
        Case{"OtherTagsAreText", "<i>x</i> <script>", "&lt;i&gt;x&lt;/i&gt; &lt;script&gt;",
             "<i>x</i> <script>"},
        Case{"Ampersand", "Tom & Jerry &amp; \"Co\"", "Tom &amp; Jerry &amp;amp; &quot;Co&quot;",
             "Tom & Jerry &amp; \"Co\""},
        Case{"BadColourIsText", "<color=#12345>x</color>", "&lt;color=#12345&gt;x", "<color=#12345>x"},
        Case{"NotHexIsText", "<color=#GG0000FF>x", "&lt;color=#GG0000FF&gt;x", "<color=#GG0000FF>x"},
        Case{"NamedColourIsText", "<color=red>x", "&lt;color=red&gt;x", "<color=red>x"},
        Case{"UnterminatedColour", "<color=#FF0000FF", "&lt;color=#FF0000FF", "<color=#FF0000FF"},
        Case{"TagCaseIgnored", "<B>x</B>", "<b>x</b>", "x"},
        Case{"LineBreaks", "eins\nzwei\r\ndrei", "eins<br>zwei<br>drei", "eins\nzwei\r\ndrei"},
        Case{"LoneAngles", "a < b > c <", "a &lt; b &gt; c &lt;", "a < b > c <"},
        Case{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, ColourTagsRoundTrip)
{
    // An alpha of 0x80 differs from the opaque default, so losing or misplacing it would show.
    const QColor c(0xA1, 0x5D, 0x5D, 0x80);
    EXPECT_EQ(gv::RichText::ColorTag(c), "#A15D5D80");
    EXPECT_EQ(gv::RichText::ParseColor(gv::RichText::ColorTag(c)), c);
    // The three rejects lack the hash, have seven digits, and carry a sign that many number
    // parsers would accept.
    EXPECT_FALSE(gv::RichText::ParseColor("A15D5D80").isValid());
    EXPECT_FALSE(gv::RichText::ParseColor("#A15D5D8").isValid());
    EXPECT_FALSE(gv::RichText::ParseColor("#+15D5D80").isValid());
}

} // namespace
