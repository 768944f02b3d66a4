// genuvo_mkdb: builds the content database from its committed tables.
//   genuvo_mkdb --tables DIR --output FILE [--set-version N] [--expect-version N]
#include "dbbuild.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

namespace {

// The whole argument must be a number: "12x" returns false, and out is then 0.
bool parseNumber(const char *s, int &out)
{
    bool ok = false;
    out = QString::fromLocal8Bit(s).toInt(&ok);
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: genuvo_mkdb --tables DIR --output FILE [--set-version N] [--expect-version N]\n");
    // Exit status 2 marks a wrong command line, 1 a failed build.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    genuvo::content::BuildOptions options;
    // Arguments are taken in pairs of option and value. If an option is repeated, the last value
    // wins.
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // An option without a value, or a stray last argument, ends here before argv is read past
        // its end.
        if (i + 1 >= argc)
            return usage();
        const char *v = argv[++i];
        int n = 0;
        if (!std::strcmp(a, "--tables"))
            options.tablesDir = QString::fromLocal8Bit(v);
        else if (!std::strcmp(a, "--output"))
            options.outputPath = QString::fromLocal8Bit(v);
        else if (!std::strcmp(a, "--set-version") && parseNumber(v, n))
            options.setVersion = n;
        else if (!std::strcmp(a, "--expect-version") && parseNumber(v, n))
            options.expectVersion = n;
        else
            return usage();
    }
    // Both paths are required; giving an empty string counts as leaving the option out.
    if (options.tablesDir.isEmpty() || options.outputPath.isEmpty())
        return usage();
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!genuvo::content::buildContentDatabase(options, error)) {
        std::fprintf(stderr, "genuvo_mkdb: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("genuvo_mkdb: wrote %s in %lld ms\n", options.outputPath.toLocal8Bit().constData(),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
