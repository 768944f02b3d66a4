// The fuzz targets' own driver where libFuzzer is not available (no clang): replays the given
// corpus files and folders, then runs seeded random inputs made by mutating them.
//
//   fuzz_richtext tests/fuzz/corpus/richtext -runs=1000000 -seed=7 -max_len=4096
//
// Same options as libFuzzer for what both know (-runs, -seed, -max_len; other "-x=y" options
// are ignored), so tests/fuzz/run.sh drives either. A broken property or a crash aborts with
// the input written to ./crash-<seed>-<n> for replay.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<QByteArray> g_corpus;
QByteArray g_current;
std::string g_crashName;

void saveCurrentAndAbort(int)
{
    if (FILE* f = std::fopen(g_crashName.c_str(), "wb")) {
        std::fwrite(g_current.constData(), 1, size_t(g_current.size()), f);
        std::fclose(f);
    }
    std::fprintf(stderr, "input written to %s\n", g_crashName.c_str());
    std::_Exit(1);
}

void run(const QByteArray& input)
{
    g_current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

// Tokens the targets' formats care about, spliced in now and then.
const char* const kTokens[] = {
    "<b>", "</b>", "<color=#A15D5DFF>", "</color>", "<color=#12345>", "<", ">", "&", "\"", "\n", "\t", "\r\n",
    "?", "&", "#", "%", "%2", "%C3%BC", "=", "==", ",", "genuvo://ubung?", "https://genuvo.org/ubung?",
    "{\"format\":1,\"values\":{", "}", "{\"int\":", "{\"float\":", "{\"text\":", "\"nan\"", "\"inf\"", "1e308",
    "2147483648", "-2147483649", "-8584915384854775808", "9223372036854775807", "0", "ä", "ß", "\xf0\x9f\x98\x80",
    "\xed\xa0\x80", "\xc3", "\xff\xfe",
};

QByteArray mutate(QByteArray in, std::mt19937_64& rng, size_t maxLen)
{
    const int steps = 1 + int(rng() % 6);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 8) {
        case 0: // flip a bit
            if (!in.isEmpty())
                in[qsizetype(rng() % size_t(in.size()))] ^= char(1u << (rng() % 8));
            break;
        case 1: // random byte
            if (!in.isEmpty())
                in[qsizetype(rng() % size_t(in.size()))] = char(rng());
            break;
        case 2: // insert random bytes
            in.insert(qsizetype(rng() % size_t(in.size() + 1)), QByteArray(1 + int(rng() % 8), char(rng())));
            break;
        case 3: // erase a run
            if (!in.isEmpty()) {
                const qsizetype at = qsizetype(rng() % size_t(in.size()));
                in.remove(at, qsizetype(1 + rng() % 16));
            }
            break;
        case 4: // a token
        case 5: {
            const char* t = kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
            in.insert(qsizetype(rng() % size_t(in.size() + 1)), t);
            break;
        }
        case 6: // splice with another corpus entry
            if (!g_corpus.empty()) {
                const QByteArray& other = g_corpus[rng() % g_corpus.size()];
                const qsizetype cut = in.isEmpty() ? 0 : qsizetype(rng() % size_t(in.size()));
                const qsizetype from = other.isEmpty() ? 0 : qsizetype(rng() % size_t(other.size()));
                in = in.left(cut) + other.mid(from);
            }
            break;
        case 7: // duplicate a run
            if (!in.isEmpty()) {
                const qsizetype at = qsizetype(rng() % size_t(in.size()));
                in.insert(at, in.mid(at, qsizetype(1 + rng() % 32)));
            }
            break;
        }
    }
    if (size_t(in.size()) > maxLen)
        in.truncate(qsizetype(maxLen));
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    long long runs = 0;
    unsigned long long seed = 1;
    size_t maxLen = 4096;
    std::vector<QString> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-runs=", 0) == 0)
            runs = std::atoll(a.c_str() + 6);
        else if (a.rfind("-seed=", 0) == 0)
            seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (a.rfind("-max_len=", 0) == 0)
            maxLen = size_t(std::atoll(a.c_str() + 9));
        else if (a.rfind("-", 0) == 0)
            continue; // a libFuzzer option this driver does not have
        else
            inputs.push_back(QString::fromLocal8Bit(argv[i]));
    }
    for (const QString& path : inputs) {
        const QFileInfo info(path);
        QStringList files;
        if (info.isDir()) {
            for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name))
                files << QDir(path).filePath(name);
        } else {
            files << path;
        }
        for (const QString& file : files) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                g_corpus.push_back(f.readAll());
        }
    }
    std::signal(SIGABRT, saveCurrentAndAbort);
    std::signal(SIGSEGV, saveCurrentAndAbort);
    g_crashName = "crash-corpus";
    for (const QByteArray& input : g_corpus)
        run(input);
    run(QByteArray());
    std::mt19937_64 rng(seed);
    for (long long n = 0; n < runs; ++n) {
        g_crashName = "crash-" + std::to_string(seed) + "-" + std::to_string(n);
        const QByteArray base = g_corpus.empty() ? QByteArray() : g_corpus[rng() % g_corpus.size()];
        run(mutate(base, rng, maxLen));
        if (n > 0 && n % 100000 == 0)
            std::fprintf(stderr, "#%lld inputs\n", n);
    }
    std::fprintf(stderr, "Done %zu corpus inputs and %lld random inputs (seed %llu)\n", g_corpus.size(), runs, seed);
    return 0;
}
