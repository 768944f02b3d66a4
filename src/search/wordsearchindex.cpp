#include "wordsearchindex.h"

#include "searchlog.h"
#include "platform/sqlite.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <mutex>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string.h>

namespace gv {

std::string WordSearchIndex::Fold(const QString& text)
{
    std::u32string folded;
    folded.reserve(std::size_t(text.size()));
    for (const char32_t c : text.toUcs4()) {
        const char32_t f = sql::FoldCase(c);
        if (f == U'ß') {
            folded.push_back(U's');
            folded.push_back(U's');
        } else {
            folded.push_back(f);
        }
    }
    return QString::fromUcs4(folded.data(), qsizetype(folded.size())).toStdString();
}

std::shared_ptr<const WordSearchIndex> WordSearchIndex::Load(const QString& connectionString)
{
    auto index = std::make_shared<WordSearchIndex>();
    try {
        sql::Connection c(connectionString);
        // Room for the rows at once (at most the largest rowid + 1 of them, read without a scan),
        // so the buffers are not moved while they grow; about 15 bytes of text per lemma.
        std::size_t expected = 0;
        {
            sql::Statement count(c, QStringLiteral("SELECT max(rowid) FROM dictionary"));
            if (count.Step() && !count.IsNull(0))
                expected = std::size_t(std::clamp<sqlite3_int64>(sqlite3_column_int64(count.Handle(), 0), 0, 10'000'000)) + 1;
        }
        index->begin_.reserve(expected + 1);
        index->lemmaBegin_.reserve(expected + 1);
        index->ids_.reserve(expected);
        index->genus_.reserve(expected);
        index->hasLemma_.reserve(expected);
        index->folded_.reserve(expected * 15);
        index->lemmas_.reserve(expected * 15);
        // Row order, as the reader's passes read the table.
        sql::Statement s(c, QStringLiteral("SELECT id, lemma, genus FROM dictionary ORDER BY rowid"));
        while (s.Step()) {
            const bool has = !s.IsNull(1);
            const std::string_view utf8 = has ? s.GetTextUtf8(1) : std::string_view();
            const std::string folded = has ? Fold(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))) : std::string();
            // Offsets are 32-bit: a dictionary of more than 4 GB of text is not indexed.
            if (index->folded_.size() + folded.size() + 1 > UINT32_MAX || index->lemmas_.size() + utf8.size() > UINT32_MAX)
                throw sql::Error(QStringLiteral("the dictionary's lemmas are too long for the index"));
            index->begin_.push_back(uint32_t(index->folded_.size()));
            index->lemmaBegin_.push_back(uint32_t(index->lemmas_.size()));
            index->ids_.push_back(s.GetInt32OrZero(0));
            index->genus_.push_back(s.GetInt32OrZero(2));
            index->longest_ = std::max(index->longest_, folded.size());
            index->folded_ += folded;
            index->folded_.push_back('\0');
            index->lemmas_.append(utf8);
            index->hasLemma_.push_back(has);
        }
        index->begin_.push_back(uint32_t(index->folded_.size()));
        index->lemmaBegin_.push_back(uint32_t(index->lemmas_.size()));
        // Room left over from the guess goes back (the copies are small beside the table's read).
        index->folded_.shrink_to_fit();
        index->lemmas_.shrink_to_fit();
        index->begin_.shrink_to_fit();
        index->lemmaBegin_.shrink_to_fit();
        index->ids_.shrink_to_fit();
        index->genus_.shrink_to_fit();
        index->hasLemma_.shrink_to_fit();
        index->valid_ = true;
    } catch (const sql::Error& e) {
        qCWarning(lcSearch) << "Word search index not loaded:" << e.Message();
        return std::make_shared<WordSearchIndex>();
    }
    return index;
}

std::size_t WordSearchIndex::Bytes() const
{
    return folded_.capacity() + lemmas_.capacity() + (begin_.capacity() + lemmaBegin_.capacity()) * sizeof(uint32_t)
           + (ids_.capacity() + genus_.capacity()) * sizeof(int32_t) + hasLemma_.capacity() / 8;
}

namespace {
std::mutex cacheMutex;
QHash<QString, std::shared_ptr<const WordSearchIndex>>& Cache()
{
    static QHash<QString, std::shared_ptr<const WordSearchIndex>> cache;
    return cache;
}
} // namespace

std::shared_ptr<const WordSearchIndex> WordSearchIndex::Cached(const QString& connectionString)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    return Cache().value(connectionString);
}

void WordSearchIndex::Remember(const QString& connectionString, std::shared_ptr<const WordSearchIndex> index)
{
    if (!index || !index->Valid())
        return;
    std::lock_guard<std::mutex> lock(cacheMutex);
    Cache().insert(connectionString, std::move(index));
}

WordSimple WordSearchIndex::At(std::size_t row) const
{
    WordSimple w;
    const uint32_t b = lemmaBegin_[row];
    w.Setup(ids_[row], genus_[row],
            hasLemma_[row] ? QString::fromUtf8(lemmas_.data() + b, qsizetype(lemmaBegin_[row + 1] - b)) : QString());
    return w;
}

QList<WordSimple> WordSearchIndex::Search(const QString& phrase, int limit) const
{
    QList<WordSimple> found;
    const std::string p = Fold(phrase);
    if (!valid_ || p.empty() || limit <= 0 || p.size() > longest_ || p.find('\0') != std::string::npos)
        return found;
    const std::size_t rows = ids_.size();
    const std::size_t n = p.size();
    const char* text = folded_.data();
    auto beginsWith = [&](std::size_t r) {
        const std::size_t b = begin_[r];
        return begin_[r + 1] - b - 1 >= n && std::memcmp(text + b, p.data(), n) == 0;
    };

    // First pass: lemmas that begin with the phrase, in row order.
    for (std::size_t r = 0; r < rows && found.size() < limit; ++r)
        if (text[begin_[r]] == p[0] && beginsWith(r))
            found.append(At(r));

    // Second pass: lemmas that contain it elsewhere, in row order (the first occurrence in the
    // buffer gives the row; its other occurrences are skipped).
    if (found.size() < limit) {
        const char* end = text + folded_.size();
        const char* from = text;
        std::size_t r = 0;
        while (found.size() < limit && from < end) {
            const void* hit = memmem(from, std::size_t(end - from), p.data(), n);
            if (!hit)
                break;
            const auto pos = uint32_t(static_cast<const char*>(hit) - text);
            // The row holding pos: the last row that begins at or before it.
            r = std::size_t(std::upper_bound(begin_.begin() + std::ptrdiff_t(r), begin_.end(), pos) - begin_.begin()) - 1;
            if (!beginsWith(r))
                found.append(At(r));
            from = text + begin_[r + 1];
        }
    }

    // Duplicate ids (a dictionary without unique ids): the first of each stays, as in the reader.
    QSet<int32_t> seen;
    QList<WordSimple> distinct;
    distinct.reserve(found.size());
    for (WordSimple& w : found)
        if (!seen.contains(w.index)) {
            seen.insert(w.index);
            distinct.append(std::move(w));
        }
    return distinct;
}

} // namespace gv
