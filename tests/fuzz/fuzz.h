#pragma once
// Shared helpers of the fuzz targets. Each target defines
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// which libFuzzer (clang, -DGENUVO_FUZZ=ON) or the seeded random driver (driver.cpp, any
// compiler) calls once per input. A broken property calls FUZZ_CHECK, which prints the
// property and aborts, so both drivers report it as a crash with the input saved.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "fuzz property broken: %s (%s:%d)\n", #condition, __FILE__,   \
                         __LINE__);                                                               \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace gv::fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text: invalid UTF-8 becomes replacement characters, as a file read as UTF-8
// or a link handed over by the desktop would.
inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as UTF-16 code units, lone surrogates included (text that came from QML or the
// clipboard need not be valid UTF-16).
inline QString Utf16(const uint8_t* data, size_t size)
{
    return QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
}

inline bool IsAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace gv::fuzz
