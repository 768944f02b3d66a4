// Nouns that name the people of a place or a maker's product: der Engländer, die Berlinerin (the
// inhabitant), der Kurde, Mercedes. They stay in the dictionary (the search finds them) but are
// no words for a gender book: a demonym's gender follows its -er/-in ending and the place name,
// and a brand is a name.
//
// A row is a demonym when its main English word is written with a capital (Englishman, Parisian,
// Pole: English capitalises what names a people) and either its explanation says so ("Staatsbürger
// von Polen", "Einwohner der Stadt Paris", "Angehöriger eines germanischen Volkes") or its lemma
// is a place name the dictionary knows with a demonym ending (England + -er with the umlaut,
// Kanada → Kanadier, China → Chinese, Polen → Pole, Russland → Russe). The feminine form of a
// demonym (Engländerin, Russin, Französin) is one too. The capital keeps ordinary nouns out
// (der Lehrer "teacher", der Hamburger "hamburger"); a short hand list (not_demonyms.txt) keeps the
// few everyday words whose rows only look like one (der Dalmatiner, the dog).
//
//     const QSet<QString> places = {"England", "Polen"};
//     isDemonym("Engländer", "Englishman", "Einwohner von England", places);   // true
//     isDemonym("Lehrer", "teacher", "Person, die an einer Schule unterrichtet", places); // false
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace genuvo::content {

// Whether a German explanation describes a person by the place or people they belong to.
bool inhabitantExplanation(const QString &definition);

// The place name a demonym is formed from ("Engländer" → "England", "Engländerin" → "England",
// "Kenianer" → "Kenia"), empty when the lemma is no place name with a demonym ending.
QString placeOfDemonym(const QString &lemma, const QSet<QString> &placeNames);

// See the header comment. mainEnglish is the row's first English word, explanation its German one.
bool isDemonym(const QString &lemma, const QString &mainEnglish, const QString &explanation,
               const QSet<QString> &placeNames);

// The masculine forms a feminine -in noun may belong to ("Russin" → Russ, Russe; "Französin" →
// Französ, Französe, Franzose), empty for another lemma.
QStringList masculineOfFeminine(const QString &lemma);

// Whether a German explanation names a brand ("Markenname für ...", "eine Automarke").
bool brandExplanation(const QString &definition);
// Whether a Ding English group marks its word as a brand ("Mercedes (car brand)", "(a brand of
// dark Irish beer)", "a trade name for ...").
bool brandEnglish(const QString &englishGroup);

// The place names of Ding: the headwords of the lines tagged [geogr.] whose English is a name
// (capitalised): "Kanada {n} /CA/ [geogr.] :: Canada", "Paris (Hauptstadt von Frankreich) [geogr.]".
void collectPlaceNames(const QStringList &deGroups, const QStringList &enGroups, const QStringList &headTags,
                       QSet<QString> &placeNames);

} // namespace genuvo::content
