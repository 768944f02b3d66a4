// Checks a built content database against what the app relies on: the column positions and
// types, the reserved curriculum rows, dictionary ids without gaps, unique (lemma, gender),
// complete singular forms, lesson sizes and words, and the "version" setting.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace genuvo::content {

struct CheckOptions {
    std::optional<int> expectedVersion;
    int minLessonWords = 6;
    int maxLessonWords = 20;
    // Books whose lessons must mix genders (the level books); empty for none.
    QList<int> mixedGenderBooks;
    // Whether books with a shown flag other than 1 are acceptable.
    bool allowHiddenBooks = false;
};

// Returns the problems found, one line each; empty when the database passes.
QStringList checkContentDatabase(const QString &path, const CheckOptions &options);

} // namespace genuvo::content
