#pragma once
// Chance: uniform random integers in a half-open range.
//
//   const int id = gv::Chance::Get().Range(0, 72320);   // 0 .. 72319, each equally likely
//
// Tests replace it with a seeded generator (repeatable) or a scripted one (exact values):
//   gv::ScriptedChance dice({3, 0, 2});    // Range() answers 3, 0, 2, then repeats the last
//   gv::ScopedChance use(&dice);
#include <QList>
#include <random>

namespace gv {

class Chance {
public:
    virtual ~Chance() = default;

    // A uniformly drawn integer with minInclusive <= n < maxExclusive. An empty range
    // (maxExclusive <= minInclusive) gives minInclusive.
    virtual int Range(int minInclusive, int maxExclusive) = 0;

    // The app's source: a generator seeded from the system unless replaced. Replace(nullptr)
    // goes back to it; it returns the replacement installed before (nullptr for the default).
    static Chance& Get();
    static Chance* Replace(Chance* chance);
};

// Uniform draws from a Mersenne twister; the default seed comes from the system.
class RandomChance : public Chance {
public:
    RandomChance();
    explicit RandomChance(quint64 seed) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;

private:
    std::mt19937_64 engine_;
};

// Answers from a list, for tests that need exact draws. Each answer is placed into the asked
// range (minInclusive + the answer's distance from it, modulo the range's size), so a script
// never yields a value outside the range. Records every range asked.
class ScriptedChance : public Chance {
public:
    explicit ScriptedChance(QList<int> answers = {}) : answers_(std::move(answers)) {}
    int Range(int minInclusive, int maxExclusive) override;

    void SetAnswers(QList<int> answers) { answers_ = std::move(answers); next_ = 0; }
    struct Ask { int minInclusive; int maxExclusive; };
    const QList<Ask>& Asked() const { return asked_; }

private:
    QList<int> answers_;
    qsizetype next_ = 0;
    QList<Ask> asked_;
};

class ScopedChance {
public:
    explicit ScopedChance(Chance* chance) : previous_(Chance::Replace(chance)) {}
    ~ScopedChance() { Chance::Replace(previous_); }
    ScopedChance(const ScopedChance&) = delete;
    ScopedChance& operator=(const ScopedChance&) = delete;

private:
    Chance* previous_;
};

} // namespace gv
