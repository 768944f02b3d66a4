#pragma once
// How the engine's types appear in QML. The engine library (genuvo_platform) is plain C++ and
// links nothing above it; the QML module "Genuvo" (genuvo_core) registers its types through the
// foreign declarations below, so views keep writing `import Genuvo` and use TextElement, Screens,
// WindowMetrics and the rest by these names. A new QML-visible engine type gets its entry here
// (this header is compiled into genuvo_core only; nothing includes it).
//
//   struct FooElementQml {                 // for class gv::FooElement in foo.h
//       Q_GADGET
//       QML_FOREIGN(gv::FooElement)
//       QML_NAMED_ELEMENT(FooElement)
//       QML_UNCREATABLE("Foo elements are made by their controllers")
//   };
#include "animator.h"
#include "screens.h"
#include "ui.h"
#include "uilists.h"
#include "windowmetrics.h"
#include "windowrecttracker.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace gv {

struct AnimatorQml {
    Q_GADGET
    QML_FOREIGN(gv::Animator)
    QML_NAMED_ELEMENT(Animator)
    QML_UNCREATABLE("Animators belong to their controllers")
};

struct TextElementQml {
    Q_GADGET
    QML_FOREIGN(gv::TextElement)
    QML_NAMED_ELEMENT(TextElement)
    QML_UNCREATABLE("Text elements are made by their controllers")
};

struct ImageElementQml {
    Q_GADGET
    QML_FOREIGN(gv::ImageElement)
    QML_NAMED_ELEMENT(ImageElement)
    QML_UNCREATABLE("Image elements are made by their controllers")
};

struct ButtonElementQml {
    Q_GADGET
    QML_FOREIGN(gv::ButtonElement)
    QML_NAMED_ELEMENT(ButtonElement)
    QML_UNCREATABLE("Buttons are made by their controllers")
};

struct ToggleElementQml {
    Q_GADGET
    QML_FOREIGN(gv::ToggleElement)
    QML_NAMED_ELEMENT(ToggleElement)
    QML_UNCREATABLE("Toggles are made by their controllers")
};

struct SliderElementQml {
    Q_GADGET
    QML_FOREIGN(gv::SliderElement)
    QML_NAMED_ELEMENT(SliderElement)
    QML_UNCREATABLE("Sliders are made by their controllers")
};

struct InputElementQml {
    Q_GADGET
    QML_FOREIGN(gv::InputElement)
    QML_NAMED_ELEMENT(InputElement)
    QML_UNCREATABLE("Text inputs are made by their controllers")
};

struct ScrollViewElementQml {
    Q_GADGET
    QML_FOREIGN(gv::ScrollViewElement)
    QML_NAMED_ELEMENT(ScrollViewElement)
    QML_UNCREATABLE("Scroll views are made by their controllers")
};

struct InteractionGroupQml {
    Q_GADGET
    QML_FOREIGN(gv::InteractionGroup)
    QML_NAMED_ELEMENT(InteractionGroup)
    QML_UNCREATABLE("Interaction groups are made by their controllers")
};

struct RectElementQml {
    Q_GADGET
    QML_FOREIGN(gv::RectElement)
    QML_NAMED_ELEMENT(RectElement)
    QML_UNCREATABLE("Rectangles are made by their controllers")
};

struct CanvasElementQml {
    Q_GADGET
    QML_FOREIGN(gv::CanvasElement)
    QML_NAMED_ELEMENT(CanvasElement)
    QML_UNCREATABLE("Canvases are made by their controllers")
};

struct LayoutElementQml {
    Q_GADGET
    QML_FOREIGN(gv::LayoutElement)
    QML_NAMED_ELEMENT(LayoutElement)
    QML_UNCREATABLE("Layouts are made by their controllers")
};

struct VerticalLayoutElementQml {
    Q_GADGET
    QML_FOREIGN(gv::VerticalLayoutElement)
    QML_NAMED_ELEMENT(VerticalLayoutElement)
    QML_UNCREATABLE("Layouts are made by their controllers")
};

struct GridLayoutElementQml {
    Q_GADGET
    QML_FOREIGN(gv::GridLayoutElement)
    QML_NAMED_ELEMENT(GridLayoutElement)
    QML_UNCREATABLE("Layouts are made by their controllers")
};

struct ElementListQml {
    Q_GADGET
    QML_FOREIGN(gv::ElementList)
    QML_NAMED_ELEMENT(ElementList)
    QML_UNCREATABLE("Element lists are made by their controllers")
};

struct RecyclingListModelQml {
    Q_GADGET
    QML_FOREIGN(gv::RecyclingListModel)
    QML_NAMED_ELEMENT(RecyclingListModel)
    QML_UNCREATABLE("Recycling lists are made by their controllers")
};

// The item inside GeometryReporter.qml.
struct WindowRectTrackerQml {
    Q_GADGET
    QML_FOREIGN(gv::WindowRectTracker)
    QML_NAMED_ELEMENT(WindowRectTracker)
};

// The QML singleton `Screens`. Qt 6.4 constructs a default-constructible singleton class itself
// and ignores its create(); a foreign wrapper makes QML use the factory, so QML sees the manager
// that C++ made.
struct ScreensForeign {
    Q_GADGET
    QML_FOREIGN(gv::ScreenManager)
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON

public:
    static ScreenManager* create(QQmlEngine* qml, QJSEngine* js) { return ScreenManager::create(qml, js); }
};

// The QML singleton `WindowMetrics`, made the same way.
struct WindowMetricsForeign {
    Q_GADGET
    QML_FOREIGN(gv::WindowMetrics)
    QML_NAMED_ELEMENT(WindowMetrics)
    QML_SINGLETON

public:
    static WindowMetrics* create(QQmlEngine* qml, QJSEngine* js) { return WindowMetrics::create(qml, js); }
};

} // namespace gv
