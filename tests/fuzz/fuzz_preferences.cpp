// The preference file reader: any bytes read as a preference file or as damage with a reason;
// what was read writes back to a file that reads as the same values.
#include "fuzz.h"

#include "platform/preferencestore.h"

#include <cmath>

namespace {

bool SameValues(const QHash<QString, QVariant>& a, const QHash<QString, QVariant>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.constEnd() || other->typeId() != it->typeId())
            return false;
        if (it->typeId() == QMetaType::Float) {
            const float x = it->toFloat(), y = other->toFloat();
            if (!(x == y || (std::isnan(x) && std::isnan(y))))
                return false;
        } else if (*it != *other) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using gv::FilePreferenceStore;
    QHash<QString, QVariant> values;
    QString damage;
    int skipped = -1;
    const bool read = FilePreferenceStore::Decode(gv::fuzz::Bytes(data, size), &values, &damage, &skipped);
    if (!read) {
        FUZZ_CHECK(!damage.isEmpty());
        FUZZ_CHECK(values.isEmpty());
        return 0;
    }
    FUZZ_CHECK(skipped >= 0);
    for (const QVariant& v : values)
        FUZZ_CHECK(v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Float || v.typeId() == QMetaType::QString);

    QHash<QString, QVariant> again;
    int skippedAgain = -1;
    FUZZ_CHECK(FilePreferenceStore::Decode(FilePreferenceStore::Encode(values), &again, &damage, &skippedAgain));
    FUZZ_CHECK(skippedAgain == 0);
    FUZZ_CHECK(SameValues(values, again));
    return 0;
}
