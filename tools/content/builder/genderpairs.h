// Lemmas with several genders that learners meet (gender_pairs.txt, checked by hand): a variant is
// one word whose other gender standard German accepts too (der/das Joghurt), a homograph is another
// word of the same spelling (der See, die See), taught with a short meaning that tells it apart.
// The builder turns the list into the gender_pairs table: one row per dictionary row of a listed
// lemma and article, grouped by the lowest id of the lemma's listed rows.
#pragma once

#include "tsv.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace genuvo::content {

struct GenderPairEntry {
    QString lemma;
    bool variant = false;
    // Genders (0 der, 1 die, 2 das) in list order; for a variant the first is the one taught.
    std::vector<int> genera;
    QStringList hints; // homographs: the short meaning of each gender, in the same order
};

// Parses the list ("lemma<TAB>variant<TAB>der, das" or "lemma<TAB>homograph<TAB>der:Sinn | die:Sinn";
// '#' starts a comment). False with error naming the line on a malformed line or a lemma listed twice.
bool parseGenderPairs(const QString &text, std::vector<GenderPairEntry> &out, QString &error);

struct GenderPairsResult {
    Table table;          // word_id, group_id, kind ("variant" or "homograph"), hint
    QStringList missing;  // "Cola (das)": a listed article without a dictionary row
    QHash<int, int> groupOfId; // every row of the table: its group id
};

// rows: the dictionary's rows (id, lemma, genus as in the dictionary table). A lemma with a
// listed article missing in the dictionary is reported and left out whole. Rows ordered by id.
GenderPairsResult buildGenderPairs(const std::vector<GenderPairEntry> &entries,
                                   const std::vector<QStringList> &dictionaryRows);

// Whether an example sentence shows the word of this gender and none of the other genders: the
// article (or contraction, or ein-/kein-/possessive word) before the lemma, past up to two
// adjectives, must fit `genus` and none of `otherGenera` ("Die Prinzessin badete im See." fits
// der See, not die See). A plural that equals the singular makes "die"/"den" fit every gender.
bool exampleFitsGender(const QString &sentence, const QString &lemma, int genus, const std::vector<int> &otherGenera,
                       bool pluralLikeSingular = false);

// Homograph rows share the lemma's example sentences; a row keeps its example only when the
// sentence shows its own gender (exampleFitsGender), else the example is emptied. Returns the
// number of examples emptied.
int clearExamplesOfOtherHomographs(const GenderPairsResult &pairs, std::vector<QStringList> &dictionaryRows);

} // namespace genuvo::content
