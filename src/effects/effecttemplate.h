#pragma once
// Effect templates: what a spawner copies. A template is named ("CorrectAnswerBurst") and lists
// its particle emitters with the timing the view draws them with; the same numbers tell the
// copy's particle systems when they stop emitting and when their last particle has faded, so a
// finished copy is removed without asking the view (see VFX_AutoDestroyParticle).
//
//   const gv::EffectTemplate* t = gv::EffectTemplate::Find("Sparkle");   // nullptr if unknown
//   t->emitters[0].emitDuration;                                         // seconds of emission
//
// The view draws a copy with the QML file of the same name: qrc:/Genuvo/effects/<name>.qml.
//
// Built-in templates (all short: every particle is gone within about a second):
//   "CorrectAnswerBurst"  a burst of small rounded sparks, meant to be tinted in the article colour
//   "StreakConfetti"      confetti in the four article colours, for an answer streak
//   "GoldConfetti"        gold confetti with a soft flash, for the gold crown
//   "LevelUpBurst"        a ring of gold sparks rising, for a level-up and an achievement
//   "Sparkle"             a small twinkle, for a bronze or silver crown or a heart
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <vector>

namespace gv {

struct EmitterSettings {
    QString name;                 // the emitter's name inside the template's view ("sparks")
    double emitDuration = 0.1;    // seconds it emits after the copy starts
    double particleLifetime = 0.6;// longest life of one particle, seconds (variation included)
    bool looping = false;         // emits until stopped
    int count = 12;               // particles emitted over the emit duration
};

struct EffectTemplate {
    QString name;
    std::vector<EmitterSettings> emitters;
    int sortingFudge = 0;                 // >0 adds a VFX_RenderFudge to each copy
    QVector3D rotationSpeed{0, 0, 0};     // not null adds a VFX_RotateAdd to each copy

    // The template of that name, or nullptr. Templates added with Register are found too.
    static const EffectTemplate* Find(const QString& name);
    // Adds or replaces a template (tests; screens with their own effects).
    static void Register(const EffectTemplate& effectTemplate);
    static QStringList Names();
};

} // namespace gv
