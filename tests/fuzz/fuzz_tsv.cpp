// The table reader of the content build: any file reads as a table whose rows all have the
// header's field count, or fails with a reason; a table it read writes and reads back the same.
#include "fuzz.h"

#include "tsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace genuvo::content;
    // The reader takes a path: one scratch folder, in memory where the system has one.
    static QTemporaryDir scratch(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/genuvo-fuzz-tsv-XXXXXX")
                                                           : QDir::tempPath() + QStringLiteral("/genuvo-fuzz-tsv-XXXXXX"));
    static const QString in = scratch.filePath(QStringLiteral("in.tsv"));
    static const QString out = scratch.filePath(QStringLiteral("out.tsv"));
    {
        QFile f(in);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    Table table;
    QString error;
    if (!readTsv(in, table, error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!table.header.isEmpty());
    for (const QStringList& row : table.rows)
        FUZZ_CHECK(row.size() == table.header.size());

    // A header that cleans to nothing writes no header line; the build never writes one.
    if (table.header.size() == 1 && cleanField(table.header.first()).isEmpty())
        return 0;
    FUZZ_CHECK(writeTsv(out, table, error));
    Table back;
    FUZZ_CHECK(readTsv(out, back, error));
    FUZZ_CHECK(back.header.size() == table.header.size());
    FUZZ_CHECK(back.rows.size() == table.rows.size());
    for (size_t i = 0; i < table.rows.size(); ++i)
        for (qsizetype c = 0; c < table.header.size(); ++c)
            FUZZ_CHECK(back.rows[i][c] == cleanField(table.rows[i][c]));
    return 0;
}
