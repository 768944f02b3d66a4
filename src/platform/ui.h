#pragma once
// Interface elements: the C++ side of every control a screen shows. Controllers own them and
// expose them to QML as constant properties; QML binds to their properties and reports the
// learner's actions through their Q_INVOKABLE operations. No decision is made in QML.
//
//   class QuizView : public gv::GameObject {
//       Q_OBJECT
//       Q_PROPERTY(gv::TextElement* noun READ Noun CONSTANT)
//       Q_PROPERTY(gv::ButtonElement* next READ Next CONSTANT)
//       ...
//       gv::TextElement* noun_ = new gv::TextElement(this);
//       gv::ButtonElement* next_ = new gv::ButtonElement(this);
//   };
//   next_->SetInteractable(false);
//   connect(next_, &gv::ButtonElement::clicked, this, [this] { NextWord(); });
//   noun_->SetText("Freund<color=#A15D5DFF>in</color>");
//
//   // QML
//   Text { text: view.noun.styledText; textFormat: Text.StyledText; color: view.noun.color
//          visible: view.noun.shown }
//   Button { enabled: view.next.interactable; onClicked: view.next.Click() }
//
// Every element is a GameObject (active/shown state, optional tag, FindWithTag). Elements placed
// under other elements (QObject parent) follow their shown state, and a button, toggle, slider
// or input does not react to the learner while an InteractionGroup above it is not interactable
// or does not block touches, or while it is hidden.
//
// Operations named "...FromUser", Click(), Release(), EndEdit() are what the view calls for the
// learner's actions; they respect the interactable state. Setting a value from code (SetIsOn,
// SetValue, SetText) notifies the change event just like the learner's change does; the
// "...WithoutNotify" setters only update the shown value.
#include "gameobject.h"

#include <QColor>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVector3D>

namespace gv {

// True when `object` may react to the learner: it is shown, and no InteractionGroup above it
// (QObject parents, the object itself included) is non-interactable or lets touches through.
// The same gate holds for every kind of input, not only taps: a view lets a key, shortcut or
// wheel turn act on an element only when this is true (ButtonElement::CanClick() for buttons,
// InteractionGroup::acceptsInput for a whole panel). Click() and the "...FromUser" operations
// check it themselves, so a shortcut that calls Click() is gated the same way as a tap, and
// their result tells the view whether to take the event or let it go on:
//   Keys.onSpacePressed: (event) => { event.accepted = view.sound.ToggleFromUser() }
//   WheelHandler { onWheel: (e) => view.volume.SetValueFromUser(view.volume.value + e.angleDelta.y / 1200) }
bool InteractableInHierarchy(const GameObject* object);

// A label. `text` holds the app's markup ("<b>", "<color=#RRGGBBAA>"); `styledText` is the same
// converted for Text.StyledText (see richtext.h).
class TextElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(QString styledText READ StyledText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)

public:
    explicit TextElement(QObject* parent = nullptr, QString tag = {});

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const QString& StyledText() const { return styled_; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

signals:
    void textChanged();
    void colorChanged();

private:
    QString text_;
    QString styled_;
    QColor color_ = Qt::black;
};

// An image with a tint colour and a fill amount (0 = nothing drawn, 1 = all; for bars).
// `source` is an image name (looked up in the packaged data folder's "images" folder; ".svg" or
// ".png" is tried when it has no extension), a "qrc:"/"file:" URL, or empty for no image.
class ImageElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
    Q_PROPERTY(double fillAmount READ FillAmount WRITE SetFillAmount NOTIFY fillAmountChanged)
    Q_PROPERTY(QString source READ Source WRITE SetSource NOTIFY sourceChanged)
    Q_PROPERTY(QUrl sourceUrl READ SourceUrl NOTIFY sourceChanged)

public:
    explicit ImageElement(QObject* parent = nullptr, QString tag = {});

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    double FillAmount() const { return fill_; }
    void SetFillAmount(double amount); // clamped into [0, 1]
    const QString& Source() const { return source_; }
    void SetSource(const QString& source);
    const QUrl& SourceUrl() const { return url_; }

    static QUrl ResolveImage(const QString& source);

signals:
    void colorChanged();
    void fillAmountChanged();
    void sourceChanged();

private:
    QColor color_ = Qt::white;
    double fill_ = 1.0;
    QString source_;
    QUrl url_;
};

// A button. `clicked` fires for Click() while the button can react.
class ButtonElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(bool interactable READ Interactable WRITE SetInteractable NOTIFY interactableChanged)
    Q_PROPERTY(QString label READ Label WRITE SetLabel NOTIFY labelChanged)
    Q_PROPERTY(QString styledLabel READ StyledLabel NOTIFY labelChanged)

public:
    explicit ButtonElement(QObject* parent = nullptr, QString tag = {});

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    const QString& Label() const { return label_; }
    void SetLabel(const QString& label);
    const QString& StyledLabel() const { return styledLabel_; }

    // The learner's tap. True when it was taken (clicked emitted).
    Q_INVOKABLE bool Click();
    // Whether a tap would be taken now (own flag, shown, groups above).
    Q_INVOKABLE bool CanClick() const { return interactable_ && InteractableInHierarchy(this); }

signals:
    void clicked();
    void interactableChanged();
    void labelChanged();

private:
    bool interactable_ = true;
    QString label_;
    QString styledLabel_;
};

// An on/off toggle. `valueChanged(isOn)` is the change event.
class ToggleElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ IsOn WRITE SetIsOn NOTIFY isOnChanged)
    Q_PROPERTY(bool interactable READ Interactable WRITE SetInteractable NOTIFY interactableChanged)

public:
    explicit ToggleElement(QObject* parent = nullptr, QString tag = {});

    bool IsOn() const { return on_; }
    void SetIsOn(bool on);              // notifies valueChanged when the state changes
    void SetIsOnWithoutNotify(bool on);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    // The learner flipped it (or set it to `on`); ignored while it cannot react.
    Q_INVOKABLE bool ToggleFromUser();
    Q_INVOKABLE bool SetIsOnFromUser(bool on);

signals:
    void valueChanged(bool isOn);
    void isOnChanged();
    void interactableChanged();

private:
    bool on_ = false;
    bool interactable_ = true;
};

// A slider between minValue and maxValue. `valueChanged(value)` is the change event; `released`
// fires when the learner lifts the finger.
class SliderElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(double value READ Value WRITE SetValue NOTIFY shownValueChanged)
    Q_PROPERTY(double minValue READ MinValue NOTIFY rangeChanged)
    Q_PROPERTY(double maxValue READ MaxValue NOTIFY rangeChanged)
    Q_PROPERTY(double normalizedValue READ NormalizedValue NOTIFY shownValueChanged)
    Q_PROPERTY(bool wholeNumbers READ WholeNumbers NOTIFY rangeChanged)
    Q_PROPERTY(bool interactable READ Interactable WRITE SetInteractable NOTIFY interactableChanged)

public:
    explicit SliderElement(QObject* parent = nullptr, QString tag = {});

    double Value() const { return value_; }
    void SetValue(double value);        // clamped into the range; notifies valueChanged on change
    void SetValueWithoutNotify(double value);
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    // Sets the range (max below min is raised to min) and clamps the value (notifying).
    void SetRange(double minValue, double maxValue);
    void SetWholeNumbers(bool whole);
    bool WholeNumbers() const { return whole_; }
    double NormalizedValue() const;
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    // The learner dragged to `value` / lifted the finger. Ignored while it cannot react.
    Q_INVOKABLE bool SetValueFromUser(double value);
    Q_INVOKABLE bool Release();

signals:
    void valueChanged(double value);
    void released();
    void shownValueChanged();
    void rangeChanged();
    void interactableChanged();

private:
    double clampValue(double v) const;
    double value_ = 0.0;
    double min_ = 0.0;
    double max_ = 1.0;
    bool whole_ = false;
    bool interactable_ = true;
};

// A single-line text input. `valueChanged(text)` is the change event (typing and SetText alike),
// `endEdit(text)` fires when editing ends. ActivateInputField() asks the view to focus the field
// and open the on-screen keyboard: the view connects to `focusRequested`.
class InputElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY shownTextChanged)
    Q_PROPERTY(QString hintText READ HintText WRITE SetHintText NOTIFY hintTextChanged)
    Q_PROPERTY(int characterLimit READ CharacterLimit WRITE SetCharacterLimit NOTIFY characterLimitChanged)
    Q_PROPERTY(bool interactable READ Interactable WRITE SetInteractable NOTIFY interactableChanged)
    Q_PROPERTY(bool focused READ Focused NOTIFY focusedChanged)

public:
    explicit InputElement(QObject* parent = nullptr, QString tag = {});

    const QString& Text() const { return text_; }
    void SetText(const QString& text);  // notifies valueChanged on change
    void SetTextWithoutNotify(const QString& text);
    // Grey hint shown while the field is empty.
    const QString& HintText() const { return hintText_; }
    void SetHintText(const QString& hintText);
    // 0 = no limit; longer texts are cut to the limit.
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int limit);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool Focused() const { return focused_; }
    int FocusRequests() const { return focusRequests_; }

    // Programmatic focus: the view focuses the field and shows the keyboard.
    void ActivateInputField();

    // The view reports typing, the end of editing and focus changes.
    Q_INVOKABLE bool SetTextFromUser(const QString& text);
    Q_INVOKABLE bool EndEdit();
    Q_INVOKABLE void ReportFocus(bool focused);

signals:
    void valueChanged(const QString& text);
    void endEdit(const QString& text);
    void focusRequested();
    void shownTextChanged();
    void hintTextChanged();
    void characterLimitChanged();
    void interactableChanged();
    void focusedChanged();

private:
    QString limited(const QString& text) const;
    QString text_;
    QString hintText_;
    int limit_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
    int focusRequests_ = 0;
};

// A vertically scrolling area. verticalNormalizedPosition: 1 = top, 0 = bottom. The view maps it
// to its content position and reports the learner's scrolling back through ReportPosition.
class ScrollViewElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(double verticalNormalizedPosition READ VerticalNormalizedPosition WRITE SetVerticalNormalizedPosition NOTIFY positionChanged)
    Q_PROPERTY(bool scrollingEnabled READ ScrollingEnabled WRITE SetScrollingEnabled NOTIFY scrollingEnabledChanged)

public:
    explicit ScrollViewElement(QObject* parent = nullptr, QString tag = {});

    double VerticalNormalizedPosition() const { return position_; }
    void SetVerticalNormalizedPosition(double position); // clamped into [0, 1]
    void ScrollToTop() { SetVerticalNormalizedPosition(1.0); }
    void ScrollToBottom() { SetVerticalNormalizedPosition(0.0); }
    bool ScrollingEnabled() const { return scrolling_; }
    void SetScrollingEnabled(bool enabled);

    Q_INVOKABLE void ReportPosition(double position) { SetVerticalNormalizedPosition(position); }
    // Helpers for the view: content offset for a position, and back (y grows downwards).
    Q_INVOKABLE static double ContentY(double position, double contentHeight, double viewHeight);
    Q_INVOKABLE static double PositionFor(double contentY, double contentHeight, double viewHeight);

signals:
    void positionChanged();
    void scrollingEnabledChanged();

private:
    double position_ = 1.0;
    bool scrolling_ = true;
};

// Transparency and touch handling of a panel and everything under it. The view applies alpha as
// opacity; while not interactable, controls under it do not react; while not blocking touches,
// touches pass through it to what lies behind (and its controls do not react either).
//
// `acceptsInput` is InteractableInHierarchy(group) as a notifying property: false while the
// group or any group above it is not interactable or does not block touches, or while it is
// hidden. It notifies on every such change, also when the group (or an object above it) is moved
// under another GameObject. Views bind keyboard focus, shortcuts and wheel handling of the panel
// to it:
//   Item { enabled: panel.group.acceptsInput; opacity: panel.group.alpha
//          Keys.onReturnPressed: panel.ok.Click() }          // Click() checks again
class InteractionGroup : public GameObject {
    Q_OBJECT
    Q_PROPERTY(double alpha READ Alpha WRITE SetAlpha NOTIFY alphaChanged)
    Q_PROPERTY(bool interactable READ Interactable WRITE SetInteractable NOTIFY interactableChanged)
    Q_PROPERTY(bool blocksTouches READ BlocksTouches WRITE SetBlocksTouches NOTIFY blocksTouchesChanged)
    Q_PROPERTY(bool acceptsInput READ AcceptsInput NOTIFY acceptsInputChanged)

public:
    explicit InteractionGroup(QObject* parent = nullptr, QString tag = {});

    double Alpha() const { return alpha_; }
    void SetAlpha(double alpha); // clamped into [0, 1]
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool BlocksTouches() const { return blocks_; }
    void SetBlocksTouches(bool blocks);
    bool AcceptsInput() const { return InteractableInHierarchy(this); }

signals:
    void alphaChanged();
    void interactableChanged();
    void blocksTouchesChanged();
    void acceptsInputChanged();

protected:
    void OnAncestorsChanged() override;

private:
    void Refresh();
    void FollowGroupAbove();

    double alpha_ = 1.0;
    bool interactable_ = true;
    bool blocks_ = true;
    bool accepts_ = true;
    QPointer<InteractionGroup> above_;
    QMetaObject::Connection aboveConnection_;
};

// A rectangle placed relative to its parent: anchors are fractions of the parent (0,0 lower
// left, 1,1 upper right), the anchored position is the pivot's offset from the anchor point,
// sizeDelta is the size beyond the anchors' span (all in view units, y up as anchors are).
// rotation is in degrees about x, y, z; scale per axis. Geometry() gives the rectangle in the
// view's coordinates (origin top left, y down) for a parent of the given size.
//
// Where the drawn item really is: `windowRect` is the rectangle the view last reported for it, in
// window coordinates (logical pixels, origin top left, y down); empty (0,0,0,0) until reported.
// The view places a GeometryReporter inside the item that draws this element; it reports again
// whenever that item or any item above it moves or resizes, and when the window resizes:
//   Rectangle { id: card ...
//       GeometryReporter { element: view.cardRect } }              // qrc:/Genuvo/platform
//   // C++: spawners place effects at rect->WindowRect().center(); a flight reads source and
//   // target rectangles; connect to windowRectChanged to follow.
class RectElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(QPointF anchorMin READ AnchorMin WRITE SetAnchorMin NOTIFY placementChanged)
    Q_PROPERTY(QPointF anchorMax READ AnchorMax WRITE SetAnchorMax NOTIFY placementChanged)
    Q_PROPERTY(QPointF anchoredPosition READ AnchoredPosition WRITE SetAnchoredPosition NOTIFY placementChanged)
    Q_PROPERTY(QSizeF sizeDelta READ SizeDelta WRITE SetSizeDelta NOTIFY placementChanged)
    Q_PROPERTY(QPointF pivot READ Pivot WRITE SetPivot NOTIFY placementChanged)
    Q_PROPERTY(QVector3D rotation READ Rotation WRITE SetRotation NOTIFY rotationChanged)
    Q_PROPERTY(QVector3D scale READ Scale WRITE SetScale NOTIFY scaleChanged)
    Q_PROPERTY(QRectF windowRect READ WindowRect NOTIFY windowRectChanged)

public:
    explicit RectElement(QObject* parent = nullptr, QString tag = {});

    QPointF AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const QPointF& a);
    QPointF AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const QPointF& a);
    void SetAnchors(const QPointF& min, const QPointF& max);
    QPointF AnchoredPosition() const { return position_; }
    void SetAnchoredPosition(const QPointF& p);
    QSizeF SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const QSizeF& s);
    QPointF Pivot() const { return pivot_; }
    void SetPivot(const QPointF& p);
    QVector3D Rotation() const { return rotation_; }
    void SetRotation(const QVector3D& degrees);
    QVector3D Scale() const { return scale_; }
    void SetScale(const QVector3D& scale);
    void SetUniformScale(float s) { SetScale(QVector3D(s, s, s)); }

    Q_INVOKABLE QRectF Geometry(double parentWidth, double parentHeight) const;

    QRectF WindowRect() const { return windowRect_; }
    // The view reports where the drawn item is (window coordinates). Non-finite values are ignored.
    Q_INVOKABLE void ReportWindowRect(const QRectF& rect);

signals:
    void placementChanged();
    void rotationChanged();
    void scaleChanged();
    void windowRectChanged();

private:
    QPointF anchorMin_{0.5, 0.5};
    QPointF anchorMax_{0.5, 0.5};
    QPointF position_{0, 0};
    QSizeF sizeDelta_{100, 100};
    QPointF pivot_{0.5, 0.5};
    QVector3D rotation_{0, 0, 0};
    QVector3D scale_{1, 1, 1};
    QRectF windowRect_;
};

// Draw order of a layer (a canvas) among its siblings: higher sortOrder draws on top. The rule
// for views: the item that hosts the layer sets `z: canvas.sortOrder` (siblings in one parent
// item compare by z; equal values keep the order of declaration).
//   // C++: faderCanvas_->SetSortOrder(10);
//   // QML: Item { z: helper.faderCanvas.sortOrder; visible: helper.faderCanvas.shown ... }
class CanvasElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(int sortOrder READ SortOrder WRITE SetSortOrder NOTIFY sortOrderChanged)

public:
    explicit CanvasElement(QObject* parent = nullptr, QString tag = {});

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

signals:
    void sortOrderChanged();

private:
    int sortOrder_ = 0;
};

// A layout (vertical list or grid) whose arrangement the view computes. RefreshNow() asks the
// view to lay out at once (it connects `refreshRequested` to forceLayout()); RefreshAll() does
// that for every live layout. `layoutEnabled` switches arranging off and on.
class LayoutElement : public GameObject {
    Q_OBJECT
    Q_PROPERTY(bool layoutEnabled READ LayoutEnabled WRITE SetLayoutEnabled NOTIFY layoutEnabledChanged)
    Q_PROPERTY(double spacing READ Spacing WRITE SetSpacing NOTIFY spacingChanged)
    Q_PROPERTY(int refreshCount READ RefreshCount NOTIFY refreshRequested)

public:
    explicit LayoutElement(QObject* parent = nullptr, QString tag = {});

    bool LayoutEnabled() const { return enabled_; }
    void SetLayoutEnabled(bool enabled);
    double Spacing() const { return spacing_; }
    void SetSpacing(double spacing);

    void RefreshNow();
    int RefreshCount() const { return refreshCount_; }
    static void RefreshAll();

signals:
    void refreshRequested();
    void layoutEnabledChanged();
    void spacingChanged();

private:
    bool enabled_ = true;
    double spacing_ = 0.0;
    int refreshCount_ = 0;
};

class VerticalLayoutElement : public LayoutElement {
    Q_OBJECT

public:
    using LayoutElement::LayoutElement;
};

class GridLayoutElement : public LayoutElement {
    Q_OBJECT
    Q_PROPERTY(QSizeF cellSize READ CellSize WRITE SetCellSize NOTIFY cellSizeChanged)
    Q_PROPERTY(int columns READ Columns WRITE SetColumns NOTIFY columnsChanged)

public:
    using LayoutElement::LayoutElement;

    QSizeF CellSize() const { return cellSize_; }
    void SetCellSize(const QSizeF& size);
    // 0 = as many as fit.
    int Columns() const { return columns_; }
    void SetColumns(int columns);

signals:
    void cellSizeChanged();
    void columnsChanged();

private:
    QSizeF cellSize_{100, 100};
    int columns_ = 0;
};

} // namespace gv
