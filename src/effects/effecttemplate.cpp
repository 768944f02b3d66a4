/*
 * Keeps the effect templates in one map shared by the whole process, keyed by name and filled with
 * the built-in ones on first use. Lookup, registration and listing all go through the same map, so
 * a template added at run time is found just like a built-in one.
 */
#include "effecttemplate.h"

#include <map>

namespace gv {
namespace {

// The built-in templates. Emission is short and every particle is gone within about a second,
// so an effect never covers the noun for long.
std::map<QString, EffectTemplate> BuiltIn()
{
    std::map<QString, EffectTemplate> t;
    auto add = [&t](EffectTemplate e) { t.emplace(e.name, std::move(e)); };
    // Emission lasts 0.06 s and a spark lives at most 0.6 s, so this effect is over after 0.66 s.
    add({QStringLiteral("CorrectAnswerBurst"),
         {{QStringLiteral("sparks"), 0.06, 0.6, false, 16}}, 0, {0, 0, 0}});
    add({QStringLiteral("StreakConfetti"),
         {{QStringLiteral("confetti"), 0.15, 0.95, false, 28}}, 0, {0, 0, 0}});
    add({QStringLiteral("GoldConfetti"),
         {{QStringLiteral("flash"), 0.05, 0.45, false, 1},
          {QStringLiteral("confetti"), 0.2, 0.95, false, 32}}, 1, {0, 0, 0}});
    add({QStringLiteral("LevelUpBurst"),
         {{QStringLiteral("glow"), 0.05, 0.5, false, 1},
          {QStringLiteral("ring"), 0.05, 0.75, false, 20}}, 0, {0, 0, 0}});
    add({QStringLiteral("Sparkle"),
         {{QStringLiteral("twinkle"), 0.12, 0.6, false, 5}}, 0, {0, 0, 90}});
    return t;
}

std::map<QString, EffectTemplate>& Registry()
{
    static std::map<QString, EffectTemplate> registry = BuiltIn();
    return registry;
}

} // namespace

const EffectTemplate* EffectTemplate::Find(const QString& name)
{
    const auto& r = Registry();
    const auto it = r.find(name);
    // The pointer leads into the map. Map nodes stay in place when others are added, but
    // registering the same name again changes the template it points to.
    return it == r.end() ? nullptr : &it->second;
}

void EffectTemplate::Register(const EffectTemplate& effectTemplate)
{
    Registry()[effectTemplate.name] = effectTemplate;
}

QStringList EffectTemplate::Names()
{
    QStringList names;
    for (const auto& [name, t] : Registry())
        names.append(name);
    return names;
}

} // namespace gv
