#pragma once
// WordSearchIndex: the dictionary's lemmas in memory, case-folded, for the search while typing.
//
// It answers the same question as DatabaseManager::WordSearchByPhrase, with the same result:
// lemmas that begin with the phrase first, then lemmas that contain it elsewhere, each pass in row
// (id) order, at most `limit` distinct words, case folded as the connection's LIKE folds it
// (umlauts included). One fallback more: "ß" and "ss" are the same letters here, so "strasse"
// finds Straße (and "Straße" the Swiss Strasse). The phrase is taken literally ("%" and "_" are
// plain characters here; the search's input filter never lets them through anyway). Without
// reading the table twice per keystroke, a one-letter phrase costs about as much as a whole word.
//
//   auto index = gv::WordSearchIndex::Load(db->connectionString);   // ~0.1 s for 125,000 nouns
//   QList<gv::WordSimple> words = index->Search(u"zeit", 51);
//
// Load() reads the table once through its own connection, so it may run on another thread; an
// index is never changed after it is made, so Search() may be called from any thread.
//
// Layout: every text lives in one of two byte buffers (the lemmas as stored, and folded), each
// row found through an offset, so the 125,000 nouns cost about 5 MiB in a handful of large
// blocks instead of one small heap block per lemma (about 14 MiB in many small blocks).
#include "records/word.h"

#include <QList>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace gv {

class WordSearchIndex {
public:
    // Reads every dictionary row (id, lemma, gender). An unreadable database gives an empty
    // index (Valid() false) and one log line.
    static std::shared_ptr<const WordSearchIndex> Load(const QString& connectionString);
    // The index of this database loaded earlier in this process (the content database does not
    // change while the app runs), or null; Remember() keeps a valid one for later.
    static std::shared_ptr<const WordSearchIndex> Cached(const QString& connectionString);
    static void Remember(const QString& connectionString, std::shared_ptr<const WordSearchIndex> index);

    bool Valid() const { return valid_; }
    int Size() const { return int(ids_.size()); }
    // Bytes the index holds (its buffers' capacities).
    std::size_t Bytes() const;

    // See the top of this file. An empty phrase gives no words.
    QList<WordSimple> Search(const QString& phrase, int limit) const;

    // Case folding of a text as the LIKE does it (code point by code point), then "ß" as "ss", as
    // UTF-8. A byte
    // match of folded UTF-8 texts is a match of their code points (UTF-8 is self-synchronising),
    // so both passes compare bytes.
    static std::string Fold(const QString& text);

private:
    WordSimple At(std::size_t row) const;
    bool valid_ = false;
    // Row r: its folded lemma is folded_[begin_[r] .. begin_[r + 1] - 2] (a 0 byte ends each),
    // its lemma as stored (UTF-8) lemmas_[lemmaBegin_[r] .. lemmaBegin_[r + 1] - 1];
    // hasLemma_ is false for a NULL lemma, which LIKE never matches.
    std::string folded_;
    std::vector<uint32_t> begin_;
    std::string lemmas_;
    std::vector<uint32_t> lemmaBegin_;
    std::vector<int32_t> ids_;
    std::vector<int32_t> genus_;
    std::vector<bool> hasLemma_;
    std::size_t longest_ = 0;
};

} // namespace gv
