/*
 * Hands out random integers from one shared source, which a test can swap for a seeded or scripted
 * one. The replacement is borrowed, not owned.
 */
#include "chance.h"

#include <QRandomGenerator>

namespace gv {
namespace {

Chance*& replacement()
{
    static Chance* c = nullptr;
    return c;
}

} // namespace

Chance& Chance::Get()
{
    static RandomChance system;
    Chance* r = replacement();
    return r ? *r : system;
}

Chance* Chance::Replace(Chance* chance)
{
    Chance* previous = replacement();
    replacement() = chance;
    return previous;
}

RandomChance::RandomChance() : engine_(QRandomGenerator::system()->generate64()) {}

int RandomChance::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution includes both bounds, hence the minus one.
    std::uniform_int_distribution<qint64> dist(minInclusive, qint64(maxExclusive) - 1);
    return int(dist(engine_));
}

int ScriptedChance::Range(int minInclusive, int maxExclusive)
{
    // An empty range is recorded too, but uses up no answer.
    asked_.append({minInclusive, maxExclusive});
    if (maxExclusive <= minInclusive)
        return minInclusive;
    int answer = minInclusive;
    if (!answers_.isEmpty()) {
        answer = answers_.at(qMin(next_, answers_.size() - 1));
        if (next_ < answers_.size())
            ++next_;
    }
    // Range(5, 8) with answer 3: size 3, offset -2, raised to 1, result 6. The 64-bit arithmetic
    // keeps wide ranges from overflowing.
    const qint64 size = qint64(maxExclusive) - minInclusive;
    qint64 offset = (qint64(answer) - minInclusive) % size;
    if (offset < 0)
        offset += size;
    return int(minInclusive + offset);
}

} // namespace gv
