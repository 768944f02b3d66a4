// The German explanation and the example sentence a learner sees on a noun's card.
//
// Wiktionary (through WikDict) lists a noun's senses with their translations into French, Spanish,
// Swedish, Polish and Finnish; its first sense is often a technical or dated one (Firma "the name
// under which a merchant trades", Mädchen "female servant"). For a core noun, whose English the
// core list gives in the everyday sense, the sense is chosen by its translations: the core English
// translated into the same languages (English to X dictionaries) is matched against each sense's
// translations, and a sense wins over the default only by a clear margin.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace genuvo::content {

struct MeaningSense {
    QString definition;                       // Wiktionary's German definition, as stored
    std::map<int, QSet<QString>> translations; // language → lowercased translations of this sense
};

// English noun (lowercased) → language → its lowercased translations (eng-X dictionaries).
using EnglishTranslations = QHash<QString, std::map<int, QSet<QString>>>;

// Whether the text before the colon of "label: definition" is a usage or subject label
// ("kein Plural", "Botanik", "umgangssprachlich") rather than a collocation of the noun itself
// ("kleines Mädchen: weibliches Kind" names the sense by an example of the word).
bool isUsageLabel(const QString &label, const QString &lemma);
// Whether a label only tells about grammar or register (kein Plural, allgemein, umgangssprachlich,
// kurz für): a sense carrying it is an everyday one. Subject labels (Botanik, Physik) are not.
bool isNeutralLabel(const QString &label);

// Whether a definition's label (all before its first colon, up to kLongLabel characters) marks a
// coarse sense (abwertend, oft abwertend, pejorativ, vulgär, derb, Schimpfwort, beleidigend,
// obszön): its translations are not shown for the noun, and it is never the explanation.
constexpr int kLongLabel = 80;
bool isCoarseSense(const QString &definition);
// The senses that may explain a noun: those not marked coarse, in their order. A noun left with
// none stays out of the books (Blödmann: "Schimpfwort; beleidigend: ...").
std::vector<MeaningSense> withoutCoarseSenses(const std::vector<MeaningSense> &senses);

// The default sense: the first without a usage label, else the first whose label is neutral, else
// the first; -1 when there are none.
int defaultSense(const QStringList &definitions, const QString &lemma);

// Score of a sense against the core English: per language, 2 when a translation of the first
// English word is among the sense's translations, else 1 for any later English word; 2 off for a
// subject label.
int senseScore(const MeaningSense &sense, const QString &lemma, const QStringList &english,
               const EnglishTranslations &englishTo);

// The sense for a core noun: the best-scoring sense replaces the default only when it scores at
// least 2, more than one point above the default, and, when the default already matches in two
// languages (score 4 or more), by at least 4 points. Returns an index into senses, -1 when empty.
//
// Any other noun (Margin::TwoLanguages), whose English is the dictionary's ranked gloss and not a
// hand-written one, moves only on firmer evidence: the sense scores at least 4 (its English matched
// in two languages) and at least 3 above the default, and its text reads as a whole explanation
// (completeDefinition): Tank "tank" is matched by the French "tank" of the armoured vehicle alone,
// and stays the container.
enum class Margin { CoreList, TwoLanguages };
int chooseSenseByEnglish(const std::vector<MeaningSense> &senses, const QString &lemma, const QStringList &english,
                         const EnglishTranslations &englishTo, Margin margin = Margin::CoreList);

// Whether a learner's text of a definition is whole: not cut off before a list ("Zeitraum von:",
// "die Frucht der Haselnuss von", "Merkmale:") and at least 8 characters long.
bool completeDefinition(const QString &text);

// The translations into one language with those of the given sense first, each group in its
// order (compared without case).
QStringList translationsOfSenseFirst(const QStringList &translations, const MeaningSense &sense, int language);

// The translations into one language padded from the reverse dictionary (French to German and so
// on), which does not tell a word's sense: beside sense-aligned words (WikDict's, given with their
// sense; senseAligned is set for a noun of several senses, where another sense's words could mix
// in) it adds only a word that the noun's English also translates to (englishTo: the English
// to that language dictionary, lowercased), and never a word given for a coarse sense. Without
// that, Schwanz "tail" showed "queue" followed by the coarse sense's "pénis, zeub", Bündnis
// "alliance" the axle "essieu". Where there are no sense-aligned words the reverse words fill
// the language as before (still without the coarse ones). skipped (when given) tells whether a
// reverse word was left out.
QStringList padWithReverse(const QStringList &translations, bool senseAligned, const QStringList &reverse,
                           const QStringList &coarse, const QSet<QString> &englishTo, bool *skipped = nullptr);

// The text a learner reads: the usage label stripped, a collocation label too ("kleines Mädchen:
// weibliches Kind" → "weibliches Kind"), an empty "()" dropped; a long definition (over
// kLongMeaning characters) is cut to its first part before "; ".
QString learnerMeaning(const QString &definition, const QString &lemma);

// A definition's leading usage labels, up to the first colon, when every comma-separated part
// of them is a label: grammar ("Plural 1", "Plural 1 und 2", "kein Plural", "meist ohne Artikel"),
// register and time ("veraltet", "standardsprachlich", "übertragen"), or a subject ("Militär",
// "speziell Ontologie", "Linguistik/Sprachwissenschaft"), each possibly after "auch", "meist",
// "oft", "speziell" and the like. Returns the definition without them; an empty text when the
// definition is nothing but labels ("übertragen, metaphorisch, unscharf:"), so the caller takes
// another sense. A definition whose text before the colon says something ("in einer
// Verwandtschaftsbeziehung ersten Grades:", "kurz für:") is returned as it is.
QString withoutSenseLabels(const QString &definition);
constexpr int kLongMeaning = 110;

// Example sentences: a candidate's score (lower is better) for a core noun. Every word of the
// sentence that is not one of the noun's forms and is not among the kCommonWords most common
// words of the frequency list adds kRareWordCost to the word count; a sentence without the noun's
// lemma form (only another case form) adds 1, one without a closing mark (cut short) 3.
struct ExampleScoring {
    const QHash<QString, int> *rank = nullptr; // lowercased word → rank in the frequency list
    int commonWords = 5000;
    int rareWordCost = 3;
};
// Whether an English sentence contains one of the English nouns as a word, in the singular or a
// regular plural (-s, -es, -ies), case-insensitive: "The girl was at a loss for words." names
// "girl"; a phrase ("bread roll") must occur as a whole.
bool englishNamesAny(const QString &sentence, const QStringList &english);
int exampleScore(const QString &sentence, const QString &lemma, const QStringList &forms, const ExampleScoring &scoring);

} // namespace genuvo::content
