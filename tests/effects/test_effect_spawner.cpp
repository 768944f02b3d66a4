// Effect spawners on a stepped frame loop: what a trigger copies and when, where the copies go,
// the warnings of a spawner that cannot trigger, delayed copies that end with their spawner, and
// the clean-up of finished copies.
#include "effects/effectinstance.h"
#include "effects/effecttemplate.h"
#include "effects/vfx_auxiliary.h"
#include "effects/vfx_container.h"
#include "effects/vfx_effectspawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace gv;

namespace {

EffectSpawnerAttributeList Entry(const QString& effectTemplate, double delay = 0.0)
{
    EffectSpawnerAttributeList e;
    e.m_EffectTemplate = effectTemplate;
    e.m_Delay = delay;
    return e;
}

QStringList Names(const std::vector<EffectInstance*>& copies)
{
    QStringList names;
    for (const EffectInstance* c : copies)
        names.append(c->TemplateName());
    return names;
}

class Spawners : public ::testing::Test {
protected:
    // 1/8 s per frame: sums of frame times are exact.
    static constexpr double kFrame = 0.125;

    void SetUp() override
    {
        Log::SetStderrEnabled(false);
        screen = new GameObject(nullptr, "Screen");
        spawner = new VFX_EffectSpawner(screen, "CorrectAnswer");
        spawner->m_SpawnOnEnable = false;
        frames.Step(); // start everything
    }
    void TearDown() override
    {
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        Log::SetStderrEnabled(true);
    }

    // Every live copy in the scene, wherever it was placed.
    std::vector<EffectInstance*> AllCopies() const
    {
        std::vector<EffectInstance*> copies;
        for (GameObject* o : engine.Objects())
            if (auto* c = qobject_cast<EffectInstance*>(o))
                copies.push_back(c);
        return copies;
    }
    VFX_Container* AddContainer()
    {
        auto* c = new VFX_Container(screen);
        frames.Step();
        return c;
    }

    Engine engine;
    SteppedDriver frames{engine, kFrame};
    LogCapture log;
    GameObject* screen = nullptr;
    VFX_EffectSpawner* spawner = nullptr;
};

TEST_F(Spawners, HiddenSpawnerOnlyWarns)
{
    spawner->EffectList = {Entry("Sparkle"), Entry("GoldConfetti", 0.25)};
    struct Case {
        const char* what;
        std::function<void(bool)> hide;
    };
    const Case cases[] = {
        {"spawner hidden", [this](bool hidden) { spawner->SetActive(!hidden); }},
        {"screen above it hidden", [this](bool hidden) { screen->SetActive(!hidden); }},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.hide(true);
        spawner->TriggerSpawner();
        frames.Step(4);
        EXPECT_TRUE(AllCopies().empty()) << c.what;
        EXPECT_TRUE(spawner->GetAllInstances().empty()) << c.what;
        EXPECT_EQ(spawner->PendingSpawnCount(), 0) << c.what;
        EXPECT_EQ(log.Lines(), QStringList{"Effect spawner CorrectAnswer could not trigger: it is inactive"})
            << c.what;
        c.hide(false);
    }
    // Shown again it spawns as usual.
    spawner->TriggerSpawner();
    EXPECT_EQ(Names(spawner->GetAllInstances()), QStringList{"Sparkle"});
}

TEST_F(Spawners, EmptyListWarnsAndSpawnsNothing)
{
    spawner->TriggerSpawner();
    EXPECT_TRUE(AllCopies().empty());
    EXPECT_EQ(log.Lines(), QStringList{"Effect spawner CorrectAnswer could not trigger: its effect list is empty"});
}

TEST_F(Spawners, UnknownTemplateIsSkippedWithAWarning)
{
    spawner->EffectList = {Entry("NoSuchEffect"), Entry("Sparkle")};
    spawner->TriggerSpawner();
    EXPECT_EQ(Names(spawner->GetAllInstances()), QStringList{"Sparkle"});
    EXPECT_TRUE(log.Contains("Effect spawner CorrectAnswer has no effect template named \"NoSuchEffect\""));
}

TEST_F(Spawners, ImmediateEntriesInListOrderAndDelayedOnesAfterTheirDelay)
{
    spawner->EffectList = {Entry("Sparkle"), Entry("GoldConfetti", 0.5), Entry("StreakConfetti"),
                           Entry("LevelUpBurst", 0.25)};
    spawner->TriggerSpawner();
    // The delay-0 entries are there inside the call, in list order.
    EXPECT_EQ(Names(spawner->GetAllInstances()), (QStringList{"Sparkle", "StreakConfetti"}));
    EXPECT_EQ(spawner->PendingSpawnCount(), 2);

    frames.Step(1); // 0.125 s
    EXPECT_EQ(spawner->GetAllInstances().size(), 2u);
    frames.Step(1); // 0.25 s
    EXPECT_EQ(Names(spawner->GetAllInstances()), (QStringList{"Sparkle", "StreakConfetti", "LevelUpBurst"}));
    frames.Step(1); // 0.375 s
    EXPECT_EQ(spawner->GetAllInstances().size(), 3u);
    frames.Step(1); // 0.5 s
    EXPECT_EQ(Names(spawner->GetAllInstances()),
              (QStringList{"Sparkle", "StreakConfetti", "LevelUpBurst", "GoldConfetti"}));
    EXPECT_EQ(spawner->PendingSpawnCount(), 0);
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
}

TEST_F(Spawners, TwoTriggersMakeTwoSets)
{
    AddContainer();
    spawner->EffectList = {Entry("Sparkle"), Entry("CorrectAnswerBurst", 0.25)};
    spawner->TriggerSpawner();
    frames.Step(1);
    spawner->TriggerSpawner();
    frames.Step(2);
    EXPECT_EQ(Names(spawner->GetAllInstances()),
              (QStringList{"Sparkle", "Sparkle", "CorrectAnswerBurst", "CorrectAnswerBurst"}));
    EXPECT_EQ(spawner->SpawnedInstances.size(), 4u);
    // Four different objects, all drawn by the screen's container.
    const auto copies = spawner->GetAllInstances();
    EXPECT_EQ(std::set<EffectInstance*>(copies.begin(), copies.end()).size(), 4u);
    EXPECT_EQ(VFX_Container::Find()->Instances()->rowCount(), 4);
}

TEST_F(Spawners, PlacementAttachedDetachedAndWithoutContainer)
{
    spawner->SetPosition({100, 200, 0});
    EffectSpawnerAttributeList attached = Entry("Sparkle");
    attached.m_Offset = {10, -20, 0};
    attached.m_OffsetRotation = {0, 0, 45};
    attached.m_Scale = {2, 2, 1};
    EffectSpawnerAttributeList detached = Entry("GoldConfetti");
    detached.m_Detached = true;
    detached.m_Offset = {0, 5, 0};
    spawner->EffectList = {attached, detached};

    // No element tagged "VFX": the detached copy goes to the scene root, with the warning.
    spawner->TriggerSpawner();
    auto copies = spawner->GetAllInstances();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->parent(), spawner);
    EXPECT_EQ(copies[0]->Position(), QVector3D(110, 180, 0));
    EXPECT_EQ(copies[0]->Rotation(), QVector3D(0, 0, 45));
    EXPECT_EQ(copies[0]->Scale(), QVector3D(2, 2, 1));
    EXPECT_EQ(copies[1]->parent(), nullptr);
    EXPECT_TRUE(copies[1]->IsActiveInHierarchy());
    EXPECT_EQ(copies[1]->Position(), QVector3D(100, 205, 0));
    EXPECT_EQ(copies[1]->Rotation(), QVector3D(0, 0, 0));
    EXPECT_EQ(log.Lines(), QStringList{"Effect container is missing: GoldConfetti placed at the scene root"});

    // The spawner moves: the attached copy follows, the detached one stays.
    QSignalSpy moved(copies[0], &EffectInstance::positionChanged);
    spawner->SetPosition({300, 400, 0});
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(copies[0]->Position(), QVector3D(310, 380, 0));
    EXPECT_EQ(copies[1]->Position(), QVector3D(100, 205, 0));

    // With a container the detached copy goes under it, and both are drawn by it.
    log.Clear();
    VFX_Container* vfx = AddContainer();
    spawner->Container = nullptr; // found again on the next trigger
    spawner->TriggerSpawner();
    copies = spawner->GetAllInstances();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[2]->parent(), spawner);
    EXPECT_EQ(copies[3]->parent(), vfx);
    EXPECT_EQ(copies[3]->Position(), QVector3D(300, 405, 0));
    EXPECT_EQ(spawner->Container.data(), vfx);
    EXPECT_EQ(vfx->LiveInstances(), (std::vector<EffectInstance*>{copies[2], copies[3]}));
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(Spawners, PositionComesFromTheReportedWindowRectangle)
{
    spawner->SetPosition({5, 5, 0}); // used until the view reports where the spawner is drawn
    spawner->EffectList = {Entry("Sparkle")};
    spawner->EffectList[0].m_Offset = {0, -10, 0};
    spawner->TriggerSpawner();
    EffectInstance* copy = spawner->GetAllInstances().at(0);
    EXPECT_EQ(copy->Position(), QVector3D(5, -5, 0));

    QSignalSpy spawnerMoved(spawner, &VFX_EffectSpawner::positionChanged);
    QSignalSpy copyMoved(copy, &EffectInstance::positionChanged);
    spawner->Rect()->ReportWindowRect(QRectF(100, 200, 50, 20));
    EXPECT_EQ(spawner->Position(), QVector3D(125, 210, 0));
    EXPECT_EQ(copy->Position(), QVector3D(125, 200, 0));
    EXPECT_EQ(spawnerMoved.count(), 1);
    EXPECT_EQ(copyMoved.count(), 1);
    // Once reported, a hand-set position no longer moves it.
    spawner->SetPosition({7, 7, 0});
    EXPECT_EQ(spawnerMoved.count(), 1);
    EXPECT_EQ(spawner->Position(), QVector3D(125, 210, 0));
}

TEST_F(Spawners, ContainerIsTheEffectContainerTaggedVFX)
{
    new GameObject(screen, "VFX"); // tagged, but not an effect container
    EffectSpawnerAttributeList detached = Entry("Sparkle");
    detached.m_Detached = true;
    spawner->EffectList = {detached};
    spawner->TriggerSpawner();
    EXPECT_EQ(VFX_Container::Find(), nullptr);
    EXPECT_EQ(spawner->GetAllInstances().at(0)->parent(), nullptr);
    EXPECT_TRUE(log.Contains("Effect container is missing: Sparkle placed at the scene root"));

    // A container handed over by the screen's composition is used without a lookup.
    auto* vfx = new VFX_Container(nullptr);
    vfx->SetTag({}); // not findable by tag
    spawner->Container = vfx;
    spawner->TriggerSpawner();
    EXPECT_EQ(spawner->GetAllInstances().at(1)->parent(), vfx);
    EXPECT_EQ(vfx->Instances()->rowCount(), 1);
}

TEST_F(Spawners, DelayedCopiesEndWithTheirSpawner)
{
    AddContainer();
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"spawner destroyed", [this] { spawner->Destroy(); }},
        {"screen destroyed", [this] { screen->Destroy(); }},
        {"spawner hidden", [this] { spawner->SetActive(false); }},
        {"screen above it hidden", [this] { screen->SetActive(false); }},
        {"hidden and shown again within the delay", [this] {
             spawner->SetActive(false);
             frames.Step(1);
             spawner->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case.
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        screen = new GameObject(nullptr, "Screen");
        auto* vfx = new VFX_Container(screen);
        spawner = new VFX_EffectSpawner(screen, "CorrectAnswer");
        spawner->m_SpawnOnEnable = false;
        EffectSpawnerAttributeList detached = Entry("GoldConfetti", 0.5);
        detached.m_Detached = true; // would not be destroyed with the spawner
        spawner->EffectList = {Entry("Sparkle", 0.5), detached};
        frames.Step();
        QPointer<VFX_EffectSpawner> guard = spawner;

        spawner->TriggerSpawner();
        EXPECT_EQ(spawner->PendingSpawnCount(), 2) << c.what;
        frames.Step(1);
        c.end();
        frames.Step(8); // well past the delay
        EXPECT_TRUE(AllCopies().empty()) << c.what;
        if (guard) {
            EXPECT_EQ(guard->PendingSpawnCount(), 0) << c.what;
            EXPECT_TRUE(guard->GetAllInstances().empty()) << c.what;
            EXPECT_EQ(vfx->Instances()->rowCount(), 0) << c.what;
        }
    }
}

TEST_F(Spawners, SpawnOnEnableAndOnAnimationEvent)
{
    spawner->EffectList = {Entry("Sparkle")};
    spawner->SetActive(false);
    spawner->m_SpawnOnEnable = true;
    spawner->SetActive(true);
    EXPECT_EQ(spawner->GetAllInstances().size(), 1u);

    spawner->AnimEventSpawner(); // not set to spawn on animation events
    EXPECT_EQ(spawner->GetAllInstances().size(), 1u);
    spawner->m_SpawnOnAnimEvent = true;
    spawner->AnimEventSpawner();
    EXPECT_EQ(spawner->GetAllInstances().size(), 2u);

    // A spawner made shown spawns on its first frame (its first OnEnable).
    auto* fresh = new VFX_EffectSpawner(screen, "Heart");
    fresh->EffectList = {Entry("Sparkle")};
    EXPECT_TRUE(fresh->GetAllInstances().empty());
    frames.Step();
    EXPECT_EQ(fresh->GetAllInstances().size(), 1u);
}

TEST_F(Spawners, FinishedCopiesAreDestroyed)
{
    VFX_Container* vfx = AddContainer();
    const EffectTemplate* sparkle = EffectTemplate::Find("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    const double life = sparkle->emitters[0].emitDuration + sparkle->emitters[0].particleLifetime; // 0.72 s
    spawner->EffectList = {Entry("Sparkle")};
    spawner->TriggerSpawner();
    QPointer<EffectInstance> copy = spawner->GetAllInstances().at(0);
    ParticleSystemElement* ps = copy->system("twinkle");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsEmitting());

    frames.Step(1); // 0.125 s: done emitting, particles still in the air
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    frames.Step(4); // 0.625 s
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_EQ(vfx->Instances()->rowCount(), 1);
    frames.Step(1); // 0.75 s > 0.72 s: the last particle has gone
    EXPECT_GT(0.75, life);
    EXPECT_TRUE(!copy || copy->IsDestroyed());
    EXPECT_EQ(vfx->Instances()->rowCount(), 0);
    EXPECT_TRUE(spawner->GetAllInstances().empty());
    frames.Step(1);
    EXPECT_TRUE(copy.isNull()); // memory freed at the end of the frame
}

TEST_F(Spawners, StoppedLoopingCopyEndsAfterItsLastParticle)
{
    EffectTemplate::Register({"TestLoop", {{"rain", 0.0, 0.5, true, 10}}, 0, {0, 0, 0}});
    spawner->EffectList = {Entry("TestLoop")};
    spawner->TriggerSpawner();
    QPointer<EffectInstance> copy = spawner->GetAllInstances().at(0);
    frames.Step(16); // two seconds: a looping system lives until stopped
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->system("rain")->IsEmitting());

    spawner->StopAllInstances();
    EXPECT_FALSE(copy->system("rain")->IsEmitting());
    frames.Step(3); // 0.375 s
    EXPECT_FALSE(copy->IsDestroyed());
    frames.Step(1); // 0.5 s after the stop
    EXPECT_TRUE(!copy || copy->IsDestroyed());
}

TEST_F(Spawners, HiddenCopiesPauseWithTheirSpawner)
{
    spawner->EffectList = {Entry("Sparkle")};
    spawner->TriggerSpawner();
    QPointer<EffectInstance> copy = spawner->GetAllInstances().at(0);
    spawner->SetActive(false);
    EXPECT_FALSE(copy->IsActiveInHierarchy());
    frames.Step(16);
    ASSERT_FALSE(copy.isNull());
    EXPECT_FALSE(copy->IsDestroyed()); // its clock did not run while hidden
    spawner->SetActive(true);
    frames.Step(6);
    // Destroyed, and maybe freed already: only the guard may be asked.
    EXPECT_TRUE(copy.isNull() || copy->IsDestroyed());
}

TEST_F(Spawners, TintOfEntriesAndOfAllCopies)
{
    EffectSpawnerAttributeList tinted = Entry("GoldConfetti");
    tinted.m_Tint = true;
    tinted.m_TintColor = QColor("#A15D5D");
    spawner->EffectList = {tinted, Entry("Sparkle")};
    spawner->TriggerSpawner();
    auto copies = spawner->GetAllInstances();
    ASSERT_EQ(copies.size(), 2u);
    for (ParticleSystemElement* ps : copies[0]->ParticleSystems()) {
        EXPECT_TRUE(ps->HasStartColor());
        EXPECT_EQ(ps->StartColor(), QColor("#A15D5D"));
    }
    EXPECT_FALSE(copies[1]->system("twinkle")->HasStartColor());

    spawner->TintInstanceParticles(copies[1], QColor("#5FA15F"));
    EXPECT_EQ(copies[1]->system("twinkle")->StartColor(), QColor("#5FA15F"));
    spawner->TintInstanceParticles(nullptr, Qt::red); // ignored

    // Copies that have ended are skipped.
    copies[1]->Destroy();
    spawner->TintAllInstanceParticles(QColor("#6D6DA1"));
    EXPECT_EQ(copies[0]->system("confetti")->StartColor(), QColor("#6D6DA1"));
    EXPECT_EQ(copies[0]->system("flash")->StartColor(), QColor("#6D6DA1"));
    EXPECT_EQ(copies[1]->system("twinkle")->StartColor(), QColor("#5FA15F"));
}

TEST_F(Spawners, DrawOrderOfCopies)
{
    VFX_Container* vfx = AddContainer();
    EffectSpawnerAttributeList detached = Entry("StreakConfetti");
    detached.m_Detached = true;
    spawner->EffectList = {Entry("Sparkle"), Entry("GoldConfetti"), detached};
    spawner->TriggerSpawner();
    auto copies = spawner->GetAllInstances();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->SortOrder(), 0);
    frames.Step(); // copies start: GoldConfetti's render fudge shifts its systems by 1
    EXPECT_EQ(copies[1]->SortOrder(), 1);
    EXPECT_EQ(copies[1]->system("confetti")->DrawShift(), 1);

    // Every system below the spawner gets the layer and order; the detached copy is not below it.
    QSignalSpy order(copies[0], &EffectInstance::sortOrderChanged);
    spawner->SetSortLayerAllInstanceParticles("Overlay", 5);
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(copies[0]->SortOrder(), 5);
    EXPECT_EQ(copies[0]->system("twinkle")->SortingLayerName(), "Overlay");
    EXPECT_EQ(copies[1]->SortOrder(), 6);
    EXPECT_EQ(copies[2]->SortOrder(), 0);
    EXPECT_EQ(copies[2]->system("confetti")->SortingLayerName(), "Default");
    EXPECT_EQ(copies[2]->parent(), vfx);
}

TEST_F(Spawners, RenderFudgeOnOwnOrAllSystems)
{
    auto* root = new GameObject(screen);
    auto* own = new ParticleSystemElement(root, {"own", 1, 1, false, 1});
    auto* holder = new GameObject(root);
    auto* below = new ParticleSystemElement(holder, {"below", 1, 1, false, 1});
    auto* a = new VFX_RenderFudge(root);
    a->sortingFudge = 2;
    frames.Step();
    EXPECT_EQ(own->DrawShift(), 2);
    EXPECT_EQ(below->DrawShift(), 0);
    auto* b = new VFX_RenderFudge(root);
    b->sortingFudge = 3;
    b->applyToChildren = true;
    frames.Step();
    EXPECT_EQ(own->DrawShift(), 5);
    EXPECT_EQ(below->DrawShift(), 3);
}

TEST_F(Spawners, RotateAddTurnsItsElement)
{
    spawner->EffectList = {Entry("Sparkle")}; // turns at 90 degrees per second about z
    spawner->TriggerSpawner();
    EffectInstance* copy = spawner->GetAllInstances().at(0);
    frames.Step(1); // started and turned in the same frame
    EXPECT_FLOAT_EQ(copy->Rotation().z(), 90.0f * float(kFrame));

    auto* rect = new RectElement(screen);
    auto* spin = new VFX_RotateAdd(rect); // default: 10 degrees per second about y
    frames.Step(40);                     // 5 s
    EXPECT_NEAR(rect->Rotation().y(), 50.0, 1e-3);
    spin->rotationSpeed = {0, 0, 100};
    frames.Step(32); // 4 s: 400 degrees wrap to 40
    EXPECT_NEAR(rect->Rotation().z(), 40.0, 1e-3);
}

TEST_F(Spawners, DetachDropAndOffset)
{
    spawner->SetPosition({50, 50, 0});
    spawner->EffectList = {Entry("Sparkle"), Entry("StreakConfetti")};
    spawner->SetOffset(1, {0, -30, 0});
    spawner->SetOffset(7, {1, 1, 1}); // no such entry
    EXPECT_TRUE(log.Contains("Effect spawner CorrectAnswer has no entry 7 to move"));
    spawner->TriggerSpawner();
    auto copies = spawner->GetAllInstances();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->Position(), QVector3D(50, 20, 0));

    // Without a container they go to the scene root, keeping where they are.
    spawner->DetachAllInstances();
    for (EffectInstance* c : copies) {
        EXPECT_EQ(c->parent(), nullptr);
        EXPECT_TRUE(c->IsDetached());
    }
    spawner->SetPosition({0, 0, 0});
    EXPECT_EQ(copies[1]->Position(), QVector3D(50, 20, 0));
    // Hiding the spawner no longer hides them; destroying it leaves them.
    spawner->SetActive(false);
    EXPECT_TRUE(copies[0]->IsActiveInHierarchy());

    // With a container they go under it and are drawn by it.
    spawner->SetActive(true);
    spawner->TriggerSpawner();
    VFX_Container* vfx = AddContainer();
    spawner->DetachAllInstances();
    for (EffectInstance* c : spawner->GetAllInstances())
        EXPECT_EQ(c->parent(), vfx);
    EXPECT_EQ(vfx->Instances()->rowCount(), 4);

    // Dropped copies are forgotten by the spawner but live on.
    spawner->DropAllInstances();
    EXPECT_TRUE(spawner->GetAllInstances().empty());
    spawner->Destroy();
    engine.FlushDestroyed();
    EXPECT_EQ(AllCopies().size(), 4u);
}

TEST(EffectTemplates, EveryBuiltInTemplateIsShort)
{
    for (const char* name : {"CorrectAnswerBurst", "StreakConfetti", "GoldConfetti", "LevelUpBurst", "Sparkle"}) {
        const EffectTemplate* t = EffectTemplate::Find(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_FALSE(t->emitters.empty()) << name;
        for (const EmitterSettings& e : t->emitters) {
            EXPECT_FALSE(e.looping) << name;
            EXPECT_LE(e.emitDuration + e.particleLifetime, 1.2) << name << " " << e.name.toStdString();
        }
    }
}

} // namespace
