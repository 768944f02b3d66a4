/*
 * Holds the state behind the on-screen controls and tells views when it changes. A typical setter
 * brings the value into range, returns early if it equals the stored one, and stores it before
 * emitting, so handlers read the new state and a binding that writes the same value back ends
 * there. The learner's clicks, toggles, drags and typing first pass the element's own flag and
 * InteractableInHierarchy, which walks up the QObject parents; accepted values then go through the
 * setters that code uses. InteractionGroup turns that walk into a notifying property by listening
 * to the nearest group above it.
 */
#include "ui.h"

#include "engine.h"
#include "files.h"
#include "richtext.h"

#include <QFileInfo>
#include <cmath>

namespace gv {
namespace {

double clamp01(double v)
{
    // NaN fails every comparison, so a plain v < 0.0 would let it through both tests and out
    // again.
    if (!(v >= 0.0)) // also NaN
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

} // namespace

bool InteractableInHierarchy(const GameObject* object)
{
    if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy())
        return false;
    // Starts at the object itself, so a group's own flags count too, and goes on past the first
    // group: one closed group at any height is enough to refuse.
    for (const QObject* o = object; o; o = o->parent()) {
        if (auto* g = qobject_cast<const InteractionGroup*>(o)) {
            if (!g->Interactable() || !g->BlocksTouches())
                return false;
        }
    }
    return true;
}

// --- TextElement ------------------------------------------------------------------------------

TextElement::TextElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void TextElement::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // Converted before the signal because text and styledText share textChanged; a binding to
    // either must find it up to date.
    styled_ = RichText::ToQml(text);
    emit textChanged();
}

void TextElement::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
}

// --- ImageElement -----------------------------------------------------------------------------

ImageElement::ImageElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void ImageElement::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
}

void ImageElement::SetFillAmount(double amount)
{
    // Clamped before the comparison, so 1.7 on an already full image counts as no change.
    amount = clamp01(amount);
    if (amount == fill_)
        return;
    fill_ = amount;
    emit fillAmountChanged();
}

void ImageElement::SetSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    // The lookup on disk happens only here. Setting the same name again returns early and does not
    // look for the file anew.
    url_ = ResolveImage(source);
    emit sourceChanged();
}

QUrl ImageElement::ResolveImage(const QString& source)
{
    if (source.isEmpty())
        return {};
    if (source.startsWith(QLatin1String("qrc:")) || source.startsWith(QLatin1String("file:")))
        return QUrl(source);
    // ":/a.svg" becomes "qrc:/a.svg", the form a URL needs for a Qt resource.
    if (source.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + source);
    if (source.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(source);
    const QString folder = Files::Join(Files::PackagedDataPath(), QStringLiteral("images"));
    const QString base = Files::Join(folder, source);
    // The suffix is what follows the last dot: "haus" tries haus.svg, then haus.png, while
    // "haus.png" skips the search. A name such as "v1.2" counts as having the suffix "2" and is
    // not searched for either.
    if (QFileInfo(source).suffix().isEmpty()) {
        for (const char* ext : {".svg", ".png"}) {
            const QString candidate = base + QLatin1String(ext);
            if (Files::FileExists(candidate))
                return QUrl::fromLocalFile(candidate);
        }
    }
    // Existence is not checked at this point, so an unknown name still gives a non-empty URL.
    return QUrl::fromLocalFile(base);
}

// --- ButtonElement ----------------------------------------------------------------------------

ButtonElement::ButtonElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void ButtonElement::SetInteractable(bool interactable)
{
    if (interactable == interactable_)
        return;
    interactable_ = interactable;
    emit interactableChanged();
}

void ButtonElement::SetLabel(const QString& label)
{
    if (label == label_)
        return;
    label_ = label;
    styledLabel_ = RichText::ToQml(label);
    emit labelChanged();
}

bool ButtonElement::Click()
{
    if (!CanClick())
        return false;
    emit clicked();
    return true;
}

// --- ToggleElement ----------------------------------------------------------------------------

ToggleElement::ToggleElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void ToggleElement::SetIsOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    // Bound views are told first, then the listeners to the change event. on_ is read again for
    // the second signal, so if a directly connected isOnChanged handler flips the toggle,
    // valueChanged carries the newer state.
    emit isOnChanged();
    emit valueChanged(on_);
}

void ToggleElement::SetIsOnWithoutNotify(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit isOnChanged();
}

void ToggleElement::SetInteractable(bool interactable)
{
    if (interactable == interactable_)
        return;
    interactable_ = interactable;
    emit interactableChanged();
}

bool ToggleElement::ToggleFromUser() { return SetIsOnFromUser(!on_); }

bool ToggleElement::SetIsOnFromUser(bool on)
{
    if (!interactable_ || !InteractableInHierarchy(this)) {
        emit isOnChanged(); // the view shows the unchanged state again
        return false;
    }
    SetIsOn(on);
    // Also true when the toggle already had this state: the action was accepted, though no signal
    // went out.
    return true;
}

// --- SliderElement ----------------------------------------------------------------------------

SliderElement::SliderElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

double SliderElement::clampValue(double v) const
{
    // NaN would pass the comparisons below unchanged and, once stored, never equal itself, so
    // repeated calls would keep notifying.
    if (std::isnan(v))
        v = min_;
    if (whole_)
        v = std::round(v);
    // Clamping comes after rounding because rounding can cross a bound: in the range 0 to 2.5, 2.5
    // rounds to 3 and is brought back to 2.5.
    return v < min_ ? min_ : (v > max_ ? max_ : v);
}

void SliderElement::SetValue(double value)
{
    // The comparison uses the clamped value: at 1 in the range 0 to 1, a drag to 1.4 sends
    // nothing.
    value = clampValue(value);
    if (value == value_)
        return;
    value_ = value;
    emit shownValueChanged();
    emit valueChanged(value_);
}

void SliderElement::SetValueWithoutNotify(double value)
{
    value = clampValue(value);
    if (value == value_)
        return;
    value_ = value;
    emit shownValueChanged();
}

void SliderElement::SetRange(double minValue, double maxValue)
{
    if (std::isnan(minValue))
        minValue = 0.0;
    // minValue has to be settled first, since it is the fallback here. SetRange(5, 2) gives 5 to
    // 5, and a NaN maximum collapses the range in the same way.
    if (std::isnan(maxValue) || maxValue < minValue)
        maxValue = minValue;
    if (minValue != min_ || maxValue != max_) {
        min_ = minValue;
        max_ = maxValue;
        emit rangeChanged();
    }
    // Needs the new bounds in place. A value of 8 in 0 to 10 becomes 5 when the range shrinks to 0
    // to 5, and valueChanged is sent; a value still inside stays as it is.
    SetValue(value_);
}

void SliderElement::SetWholeNumbers(bool whole)
{
    if (whole == whole_)
        return;
    whole_ = whole;
    emit rangeChanged();
    // Turning whole numbers on rounds the current value at once, for example 2.4 to 2. Turning
    // them off leaves it alone.
    SetValue(value_);
}

double SliderElement::NormalizedValue() const
{
    // 3 in the range 2 to 6 gives 0.25. An empty range gives 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

void SliderElement::SetInteractable(bool interactable)
{
    if (interactable == interactable_)
        return;
    interactable_ = interactable;
    emit interactableChanged();
}

bool SliderElement::SetValueFromUser(double value)
{
    if (!interactable_ || !InteractableInHierarchy(this)) {
        // value_ has not changed, but the handle in the view may already have moved; the signal
        // lets the view read the kept value again.
        emit shownValueChanged();
        return false;
    }
    SetValue(value);
    return true;
}

bool SliderElement::Release()
{
    if (!interactable_ || !InteractableInHierarchy(this))
        return false;
    // Sends the event only; the value stays what the last setter stored.
    emit released();
    return true;
}

// --- InputElement -----------------------------------------------------------------------------

InputElement::InputElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

QString InputElement::limited(const QString& text) const
{
    // The limit counts UTF-16 code units, as QString::size() does, so a character outside the
    // basic plane uses up two.
    if (limit_ <= 0 || text.size() <= limit_)
        return text;
    // With a limit of 3, "ab" plus an emoji stored as a surrogate pair has four units. The cut
    // keeps "ab" and half the emoji, and the step below drops that half, leaving "ab".
    QString cut = text.left(limit_);
    // Do not leave half of a surrogate pair behind.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

void InputElement::SetText(const QString& text)
{
    const QString t = limited(text);
    if (t == text_)
        return;
    text_ = t;
    emit shownTextChanged();
    emit valueChanged(text_);
}

void InputElement::SetTextWithoutNotify(const QString& text)
{
    const QString t = limited(text);
    if (t == text_)
        return;
    text_ = t;
    emit shownTextChanged();
}

void InputElement::SetHintText(const QString& hintText)
{
    if (hintText == hintText_)
        return;
    hintText_ = hintText;
    emit hintTextChanged();
}

void InputElement::SetCharacterLimit(int limit)
{
    limit = limit < 0 ? 0 : limit;
    if (limit == limit_)
        return;
    limit_ = limit;
    emit characterLimitChanged();
    // Lowering the limit cuts the current text at once and notifies like any other change.
    // limited() returns its own string before text_ is assigned, so passing the member itself does
    // not disturb the comparison.
    SetText(text_);
}

void InputElement::SetInteractable(bool interactable)
{
    if (interactable == interactable_)
        return;
    interactable_ = interactable;
    emit interactableChanged();
}

void InputElement::ActivateInputField()
{
    // Counted before the signal, so a handler sees the new number. There is no check for repeats:
    // a second request while the field is focused is sent as well.
    ++focusRequests_;
    emit focusRequested();
}

bool InputElement::SetTextFromUser(const QString& text)
{
    if (!interactable_ || !InteractableInHierarchy(this)) {
        emit shownTextChanged();
        return false;
    }
    SetText(text);
    // SetText stays silent when the cut text equals the old one. With a limit of 3 and "abc"
    // stored, typing "abcd" changes nothing here, and without this signal the view could go on
    // showing "abcd".
    if (text_ != text)
        emit shownTextChanged(); // cut to the limit: the view shows the kept text
    return true;
}

bool InputElement::EndEdit()
{
    // Only the hierarchy is asked, not interactable_, so a field disabled in the middle of editing
    // still reports its end.
    if (!InteractableInHierarchy(this))
        return false;
    emit endEdit(text_);
    return true;
}

void InputElement::ReportFocus(bool focused)
{
    // Not gated like typing: focus can also be lost after the field was disabled or hidden, and
    // focused_ has to follow.
    if (focused == focused_)
        return;
    focused_ = focused;
    emit focusedChanged();
}

// --- ScrollViewElement ------------------------------------------------------------------------

ScrollViewElement::ScrollViewElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void ScrollViewElement::SetVerticalNormalizedPosition(double position)
{
    position = clamp01(position);
    if (position == position_)
        return;
    position_ = position;
    emit positionChanged();
}

void ScrollViewElement::SetScrollingEnabled(bool enabled)
{
    if (enabled == scrolling_)
        return;
    scrolling_ = enabled;
    emit scrollingEnabledChanged();
}

double ScrollViewElement::ContentY(double position, double contentHeight, double viewHeight)
{
    // The distance the content can travel. For content of 1000 in a view of 400 it is 600, so
    // position 0.75 gives an offset of 150.
    const double range = contentHeight - viewHeight;
    return range > 0 ? (1.0 - clamp01(position)) * range : 0.0;
}

double ScrollViewElement::PositionFor(double contentY, double contentHeight, double viewHeight)
{
    const double range = contentHeight - viewHeight;
    // The inverse of ContentY: 150 of 600 gives 0.75. Overscroll is clamped, so an offset of -30
    // gives 1, and content that fits counts as being at the top.
    return range > 0 ? clamp01(1.0 - contentY / range) : 1.0;
}

// --- InteractionGroup -------------------------------------------------------------------------

InteractionGroup::InteractionGroup(QObject* parent, QString tag) : GameObject(parent, std::move(tag))
{
    // Being shown is part of AcceptsInput, but the flag setters do not see it change, so this
    // signal has to trigger the check.
    connect(this, &GameObject::shownChanged, this, &InteractionGroup::Refresh);
    FollowGroupAbove();
    // accepts_ starts as true; this corrects it for a group created under a closed one.
    Refresh();
}

void InteractionGroup::OnAncestorsChanged()
{
    // The link is renewed before the check; otherwise the group would go on listening to the group
    // it was moved away from.
    FollowGroupAbove();
    Refresh();
}

void InteractionGroup::FollowGroupAbove()
{
    InteractionGroup* above = nullptr;
    // Starts at the parent, since starting at this would find the group itself. Objects in between
    // that are not groups are skipped.
    for (QObject* o = parent(); o && !above; o = o->parent())
        above = qobject_cast<InteractionGroup*>(o);
    // above_ is a QPointer and reads null once that group is destroyed; Qt drops the connection
    // along with the sender.
    if (above == above_)
        return;
    // Without this, the former group would keep triggering Refresh. On the first call the handle
    // is still empty, and disconnecting it does nothing.
    disconnect(aboveConnection_);
    above_ = above;
    if (above)
        aboveConnection_ = connect(above, &InteractionGroup::acceptsInputChanged, this, &InteractionGroup::Refresh);
}

void InteractionGroup::Refresh()
{
    // The nearest group above notifies for everything above it; this group's own flags and
    // shown state notify here.
    const bool accepts = AcceptsInput();
    // accepts_ is only the last announced result; the getter computes it afresh. Under a closed
    // group, switching this group's own flag leaves the result false, so no signal is sent.
    if (accepts == accepts_)
        return;
    accepts_ = accepts;
    emit acceptsInputChanged();
}

void InteractionGroup::SetAlpha(double alpha)
{
    // Alpha has no part in AcceptsInput: a fully transparent group still takes input, so Refresh
    // is not needed here.
    alpha = clamp01(alpha);
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    emit alphaChanged();
}

void InteractionGroup::SetInteractable(bool interactable)
{
    if (interactable == interactable_)
        return;
    interactable_ = interactable;
    emit interactableChanged();
    Refresh();
}

void InteractionGroup::SetBlocksTouches(bool blocks)
{
    if (blocks == blocks_)
        return;
    blocks_ = blocks;
    emit blocksTouchesChanged();
    Refresh();
}

// --- RectElement ------------------------------------------------------------------------------

RectElement::RectElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void RectElement::SetAnchorMin(const QPointF& a)
{
    if (a == anchorMin_)
        return;
    anchorMin_ = a;
    emit placementChanged();
}

void RectElement::SetAnchorMax(const QPointF& a)
{
    if (a == anchorMax_)
        return;
    anchorMax_ = a;
    emit placementChanged();
}

void RectElement::SetAnchors(const QPointF& min, const QPointF& max)
{
    if (min == anchorMin_ && max == anchorMax_)
        return;
    // Both anchors change under one signal, so a view never lays out with the new minimum and the
    // old maximum, as it could between two separate calls.
    anchorMin_ = min;
    anchorMax_ = max;
    emit placementChanged();
}

void RectElement::SetAnchoredPosition(const QPointF& p)
{
    if (p == position_)
        return;
    position_ = p;
    emit placementChanged();
}

void RectElement::SetSizeDelta(const QSizeF& s)
{
    if (s == sizeDelta_)
        return;
    sizeDelta_ = s;
    emit placementChanged();
}

void RectElement::SetPivot(const QPointF& p)
{
    if (p == pivot_)
        return;
    pivot_ = p;
    emit placementChanged();
}

void RectElement::SetRotation(const QVector3D& degrees)
{
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    emit rotationChanged();
}

void RectElement::SetScale(const QVector3D& scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    emit scaleChanged();
}

// Example with the default anchors, pivot and size in a 400 by 300 parent, position (10, 20): the
// reference point is (200, 150), left is 200 + 10 - 50 = 160, bottom is 150 + 20 - 50 = 120, and
// the top edge is 300 - (120 + 100) = 80. Rotation and scale are not included; they are separate
// properties.
QRectF RectElement::Geometry(double parentWidth, double parentHeight) const
{
    // In the anchors' frame (origin lower left, y up).
    const double width = (anchorMax_.x() - anchorMin_.x()) * parentWidth + sizeDelta_.width();
    // Equal anchors span nothing, so sizeDelta is the whole size. With anchors at 0 and 1 it is
    // added to the parent's: a height of 300 and a delta of -20 give 280.
    const double height = (anchorMax_.y() - anchorMin_.y()) * parentHeight + sizeDelta_.height();
    // The anchor reference point is the anchors' span at the pivot's fraction.
    const double refX = (anchorMin_.x() + (anchorMax_.x() - anchorMin_.x()) * pivot_.x()) * parentWidth;
    const double refY = (anchorMin_.y() + (anchorMax_.y() - anchorMin_.y()) * pivot_.y()) * parentHeight;
    // The pivot works twice: it picks the reference point within the anchors' span, and here the
    // point of the rectangle that is laid on it.
    const double left = refX + position_.x() - pivot_.x() * width;
    const double bottom = refY + position_.y() - pivot_.y() * height;
    // To the view's frame (origin top left, y down).
    return QRectF(left, parentHeight - (bottom + height), width, height);
}

// --- Layouts ----------------------------------------------------------------------------------

LayoutElement::LayoutElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void LayoutElement::SetLayoutEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    emit layoutEnabledChanged();
}

void LayoutElement::SetSpacing(double spacing)
{
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
}

void LayoutElement::RefreshNow()
{
    // Raised before the signal because refreshRequested is also the notifier of refreshCount.
    ++refreshCount_;
    emit refreshRequested();
}

void LayoutElement::RefreshAll()
{
    // Collected first, so that handlers of refreshRequested run after the walk over the engine's
    // objects has ended and not inside it.
    std::vector<LayoutElement*> layouts;
    Engine::Current().ForEachObject([&](GameObject* o) {
        if (auto* l = qobject_cast<LayoutElement*>(o))
            layouts.push_back(l);
    });
    for (LayoutElement* l : layouts)
        l->RefreshNow();
}

void GridLayoutElement::SetCellSize(const QSizeF& size)
{
    if (size == cellSize_)
        return;
    cellSize_ = size;
    emit cellSizeChanged();
}

void GridLayoutElement::SetColumns(int columns)
{
    // Negative counts become 0 before the comparison, so -1 on a grid already at 0 sends nothing.
    columns = columns < 0 ? 0 : columns;
    if (columns == columns_)
        return;
    columns_ = columns;
    emit columnsChanged();
}

void RectElement::ReportWindowRect(const QRectF& rect)
{
    // A rejected report keeps the last usable rectangle. A stored NaN would make the comparison
    // below fail on each later report of the same kind and would spoil positions worked out from
    // the rectangle.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return;
    if (rect == windowRect_)
        return;
    windowRect_ = rect;
    emit windowRectChanged();
}

// --- CanvasElement ----------------------------------------------------------------------------

CanvasElement::CanvasElement(QObject* parent, QString tag) : GameObject(parent, std::move(tag)) {}

void CanvasElement::SetSortOrder(int order)
{
    // Not clamped: a negative order is kept and puts a layer below those at the default 0.
    if (order == sortOrder_)
        return;
    sortOrder_ = order;
    emit sortOrderChanged();
}

} // namespace gv
