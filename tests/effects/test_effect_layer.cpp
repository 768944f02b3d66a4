// The effect layer drawn offscreen over a quiz-like screen: live copies of every template at a
// phone and a desktop size, without a QML warning, letting taps through, and gone once the
// copies have ended. Screenshots are taken mid-effect.
#include "effects/effectinstance.h"
#include "effects/vfx_container.h"
#include "effects/vfx_effectspawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "qmlharness.h"

#include <QElapsedTimer>
#include <optional>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

using namespace gv;

namespace {

int CountItems(QQuickItem* item, const QString& prefix)
{
    int n = item->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        n += CountItems(child, prefix);
    return n;
}

struct Size {
    int width;
    int height;
    const char* name;
};
// Failure messages name the size instead of printing its bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

class EffectLayerView : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override
    {
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        Log::SetStderrEnabled(true);
    }

    VFX_EffectSpawner* AddSpawner(const QString& name, const QString& effectTemplate, QPointF at,
                                  std::optional<QColor> tint = {})
    {
        auto* s = new VFX_EffectSpawner(screen, name);
        s->m_SpawnOnEnable = false;
        EffectSpawnerAttributeList e;
        e.m_EffectTemplate = effectTemplate;
        if (tint) {
            e.m_Tint = true;
            e.m_TintColor = *tint;
        }
        s->EffectList = {e};
        s->SetPosition(QVector3D(float(at.x()), float(at.y()), 0));
        return s;
    }

    Engine engine;
    SteppedDriver frames{engine, 1.0 / 60.0};
    GameObject* screen = new GameObject(nullptr, "Game");
    VFX_Container* vfx = new VFX_Container(screen);
};

TEST_P(EffectLayerView, DrawsEveryTemplateMidEffectAndLetsTapsThrough)
{
    const Size size = GetParam();
    const double w = size.width;
    const double h = size.height;
    // The answer and the card spawners are placed by the view (GeometryReporter); the others by hand.
    VFX_EffectSpawner* answer = AddSpawner("CorrectAnswer", "CorrectAnswerBurst", {0, 0}, QColor("#A15D5D"));
    VFX_EffectSpawner* card = AddSpawner("Streak", "StreakConfetti", {0, 0});
    std::vector<VFX_EffectSpawner*> spawners = {
        answer, card,
        AddSpawner("GoldCrown", "GoldConfetti", {w * 0.25, h * 0.82}),
        AddSpawner("LevelUp", "LevelUpBurst", {w * 0.75, h * 0.82}),
        AddSpawner("Heart", "Sparkle", {w * 0.85, h * 0.1}),
    };
    frames.Step();

    test::QmlHarness qml(QSize(size.width, size.height));
    ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/EffectStage.qml"),
                         {{"container", QVariant::fromValue(vfx)},
                          {"cardRect", QVariant::fromValue(card->Rect())},
                          {"answerRect", QVariant::fromValue(answer->Rect())}}))
        << qml.WarningsText().toStdString();
    qml.Settle();
    // The "die" button: the middle one of three 100 px buttons 12 px apart, centred.
    EXPECT_NEAR(answer->Position().x(), w / 2, 0.01);
    EXPECT_NEAR(answer->Position().y(), h * 0.62 + 26, 0.01);
    const QRectF cardRect = card->Rect()->WindowRect();
    EXPECT_EQ(cardRect.height(), 180);
    EXPECT_FLOAT_EQ(card->Position().x(), float(w / 2));

    for (VFX_EffectSpawner* s : spawners)
        s->TriggerSpawner();
    ASSERT_EQ(vfx->Instances()->rowCount(), 5);

    // Mid-effect: the app's frame loop and the view's animations both run on the clock.
    QElapsedTimer clock;
    clock.start();
    auto* root = qobject_cast<QQuickItem*>(qml.Root());
    ASSERT_NE(root, nullptr);
    double stepped = 0.0;
    for (int shot : {120, 350}) {
        while (clock.elapsed() < shot)
            qml.Settle(10);
        frames.StepSeconds(clock.elapsed() / 1000.0 - stepped);
        stepped = clock.elapsed() / 1000.0;
        EXPECT_EQ(CountItems(root, "effect:"), 5) << shot;
        EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("effects/layer-%1-%2ms.png").arg(size.name).arg(shot)).isEmpty());
    }

    // The effects never take a tap: the area below them gets it.
    QTest::mouseClick(qml.Window(), Qt::LeftButton, {}, answer->Position().toPoint());
    qml.Settle(20);
    EXPECT_EQ(root->property("taps").toInt(), 1);

    // Once the copies have ended, nothing is left on screen.
    frames.StepSeconds(1.2);
    qml.Settle(50);
    EXPECT_EQ(vfx->Instances()->rowCount(), 0);
    EXPECT_EQ(CountItems(root, "effect:"), 0);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

TEST_P(EffectLayerView, FollowsAMovingSpawnerAndHidesWithIt)
{
    const Size size = GetParam();
    auto* s = AddSpawner("Heart", "Sparkle", {100, 100});
    frames.Step();
    test::QmlHarness qml(QSize(size.width, size.height));
    auto* unused = new RectElement(screen);
    ASSERT_TRUE(qml.Load(QUrl("qrc:/GenuvoTest/EffectStage.qml"),
                         {{"container", QVariant::fromValue(vfx)}, {"cardRect", QVariant::fromValue(unused)},
                          {"answerRect", QVariant::fromValue(unused)}}));
    s->TriggerSpawner();
    qml.Settle();
    auto* view = qobject_cast<QQuickItem*>(qml.Find("effect:Sparkle"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mapToScene({0, 0}), QPointF(100, 100));
    s->SetPosition({200, 300, 0});
    qml.Settle(10);
    EXPECT_EQ(view->mapToScene({0, 0}), QPointF(200, 300));
    EXPECT_FALSE(qml.SaveScreenshot(QStringLiteral("effects/moved-%1.png").arg(size.name)).isEmpty());
    s->SetActive(false);
    qml.Settle(10);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, EffectLayerView,
                         ::testing::Values(Size{390, 844, "phone"}, Size{1920, 1080, "desktop"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

} // namespace
