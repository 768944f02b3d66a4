#pragma once
// The one table of gender endings, with Qt Core only, and what is built on it:
//
//  - Utility::HighlightWordSuffix colours a noun's typical ending in its gender's colour (the word
//    rows, search results and the quiz): the first ending of the gender's list, in table order,
//    that the word ends with (case-sensitive).
//      Utility::HighlightWordSuffix("Zeitung", 1)   // "Zeit<color=#A15D5DFF>ung</color>"
//  - the rules book of the content builder: a lemma's rule is the longest listed ending with a
//    stem of at least three letters before it, -in not after e (RulesBookEndingOf);
//  - the teaching line of the quiz: GenderRuleHintFor tells the rule a noun follows, or that it is
//    an exception to one, for the endings that are reliable rules.
//      GenderRuleHintFor("Zeitung", 1)->text   // "Nomen auf -ung sind feminin: die Zeitung"
//      GenderRuleHintFor("Irrtum", 0)->text    // "Ausnahme: der Irrtum – Nomen auf -tum sind sonst neutral"
//      GenderRuleHintFor("Benzin", 2)          // nullopt: -in marks female persons only
#include <QString>
#include <optional>
#include <vector>

namespace gv {

// One ending of the table. Order matters: within a gender it is the colouring's search order,
// and the rules book has its chapters in table order.
struct GenderEnding {
    const char* suffix; // UTF-8, lower case
    int genus;          // 0 masculine, 1 feminine, 2 neuter
    bool coloured;      // in the colouring of HighlightWordSuffix
};

// Every ending, masculine first, then feminine, then neuter.
const std::vector<GenderEnding>& GenderEndings();

// The rules book's ending of a lemma (see above), or nullptr.
const GenderEnding* RulesBookEndingOf(const QString& lemma);

// The teaching line about a noun's ending.
struct GenderRuleHint {
    QString text;       // the German line shown to the learner
    QString ending;     // the ending as the line shows it, without the dash ("ung", "ismus")
    int ruleGenus = 0;  // the gender the rule gives
    bool exception = false; // the noun has the ending but another gender
};

// The line for a noun of gender `genus` (0 to 2), or nullopt when its ending teaches nothing
// reliable: no taught ending, a stem shorter than three letters, or a look-alike (Kuchen is no
// diminutive, Baum no Latin -um, Benzin no female form, Osterei a compound of das Ei).
std::optional<GenderRuleHint> GenderRuleHintFor(const QString& lemma, int genus);

namespace Utility {
// word with its gender's first matching ending wrapped in "<color=#RRGGBBFF>" ... "</color>";
// unchanged when none matches or for a gender outside 0 to 2.
QString HighlightWordSuffix(const QString& word, int genus);
} // namespace Utility

} // namespace gv
