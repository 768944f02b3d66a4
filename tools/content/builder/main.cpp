// genuvo_build_content: rebuilds the committed content tables from the installed dictionaries.
//   genuvo_build_content --node-modules DIR --output DIR [--no-espeak] [--no-hunspell] [--level-exclusions FILE]
#include "build.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

// Turns the command line into BuilderOptions, hands them to runContentBuilder and reports the
// outcome. The two switches are matched first because they take no value; every other option
// consumes the argument after it. The last occurrence of an option wins, and only the node modules
// and the output directory are required. Exit code 2 means a bad command line, 1 a failed build
// and 0 success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    genuvo::content::BuilderOptions options;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--no-espeak")) {
            options.sources.useEspeak = false;
            continue;
        }
        if (!std::strcmp(a, "--no-hunspell")) {
            options.sources.useHunspell = false;
            continue;
        }
        // From here on an option needs a value, so a name standing last on the line stops here,
        // before argv[++i] could read past the arguments.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "genuvo_build_content: %s needs a value\n", a);
            return 2;
        }
        const QString v = QString::fromLocal8Bit(argv[++i]);
        if (!std::strcmp(a, "--node-modules"))
            options.sources.nodeModules = v;
        else if (!std::strcmp(a, "--output"))
            options.outputDir = v;
        else if (!std::strcmp(a, "--dictd"))
            options.sources.dictdDir = v;
        else if (!std::strcmp(a, "--ding"))
            options.sources.ding = v;
        else if (!std::strcmp(a, "--openthesaurus"))
            options.sources.openThesaurus = v;
        else if (!std::strcmp(a, "--wordnet"))
            options.sources.wordNetDir = v;
        else if (!std::strcmp(a, "--level-exclusions"))
            options.levelExclusions = v;
        else {
            std::fprintf(stderr, "genuvo_build_content: unknown option %s\n", a);
            return 2;
        }
    }
    if (options.sources.nodeModules.isEmpty() || options.outputDir.isEmpty()) {
        std::fprintf(stderr, "usage: genuvo_build_content --node-modules DIR --output DIR [--no-espeak] [--no-hunspell] [--level-exclusions FILE]\n");
        return 2;
    }
    QString error;
    QStringList log;
    const bool ok = genuvo::content::runContentBuilder(options, error, log);
    // The log is printed before ok is looked at, so a failed build still shows the lines gathered
    // up to the failure.
    for (const QString &l : log)
        std::printf("%s\n", l.toUtf8().constData());
    if (!ok) {
        std::fprintf(stderr, "genuvo_build_content: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
