// The id register: the learners' guarantee that every registered id keeps its word (lemma and
// gender), whatever the sources give in a later build. Ids are row positions.
#pragma once

#include "tsv.h"

#include <QString>
#include <utility>
#include <vector>

namespace genuvo::content {

struct IdPlan {
    std::vector<int> idOf;      // id of each built word, in the order given
    int size = 0;               // ids 0 .. size-1
    std::vector<int> retained;  // registered ids that no built word has: they keep their last row
    int appended = 0;           // built words that were not registered: ids from max + 1 on
};

// oldRegister: rows (id, lemma, genus) of id_register.tsv; words: (lemma, genus) of the built rows.
// A registered word keeps its id; a new word gets the next id after the largest registered one.
IdPlan planIds(const Table &oldRegister, const std::vector<std::pair<QString, int>> &words);

// Writes the tables (name → table) into dir as name.tsv, and settings.tsv with the content version:
// the previous version (1 when there is none), raised by one when a table differs from the file
// it replaces. Returns false with error set when a file cannot be written.
bool writeVersionedTables(const QString &dir, const std::vector<std::pair<QString, const Table *>> &tables,
                          const Table &settingsTemplate, int &version, QString &error);

} // namespace genuvo::content
