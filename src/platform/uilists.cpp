/*
 * Backs two QML list models. The first holds elements it owns as QObject children and edits its
 * rows between Qt's begin and end calls so views stay in step; a destroyed connection per element
 * drops the row of an object deleted elsewhere. The second publishes row numbers only: item
 * contents reach a cell through Bind, and a hash of cell to bound row records which cells are
 * live.
 */
#include "uilists.h"

namespace gv {

// --- ElementList ------------------------------------------------------------------------------

ElementList::ElementList(QObject* parent) : QAbstractListModel(parent) {}

ElementList::~ElementList()
{
    // Children go with the list; their destroyed signals must not reach a half-gone model.
    for (const Entry& e : entries_)
        if (e.object)
            disconnect(e.object, nullptr, this, nullptr);
}

// Null or an object already listed is ignored, so appending it again under another template name
// keeps the first name and emits nothing.
void ElementList::Append(GameObject* object, const QString& templateName)
{
    if (!object || IndexOf(object) >= 0)
        return;
    if (object->parent() != this)
        object->setParent(this);
    const int row = int(entries_.size());
    beginInsertRows({}, row, row);
    entries_.append({object, templateName});
    endInsertRows();
    connect(object, &QObject::destroyed, this, [this](QObject* gone) {
        for (int i = 0; i < entries_.size(); ++i) {
            // Qt clears QPointers before it emits destroyed, so the entry reads as null here and
            // the isNull test is what finds it.
            if (entries_.at(i).object.data() == gone || entries_.at(i).object.isNull()) {
                removeAt(i);
                return;
            }
        }
    });
    emit countChanged();
}

void ElementList::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    entries_.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void ElementList::Destroy(GameObject* object)
{
    const int row = IndexOf(object);
    if (row < 0)
        return;
    // Cut first, so the handler from Append does not search for a row that is already gone.
    disconnect(object, &QObject::destroyed, this, nullptr);
    removeAt(row);
    object->Destroy();
}

void ElementList::DestroyAll()
{
    if (entries_.isEmpty())
        return;
    // Views and countChanged handlers see an empty list before the first object is destroyed. The
    // copy holds QPointers, so an element that dies along with an earlier one is skipped.
    const QList<Entry> gone = entries_;
    beginResetModel();
    entries_.clear();
    endResetModel();
    emit countChanged();
    for (const Entry& e : gone) {
        if (e.object) {
            disconnect(e.object, &QObject::destroyed, this, nullptr);
            e.object->Destroy();
        }
    }
}

QObject* ElementList::at(int index) const { return At(index); }

GameObject* ElementList::At(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_.at(index).object.data() : nullptr;
}

int ElementList::IndexOf(const GameObject* object) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).object.data() == object)
            return i;
    return -1;
}

QString ElementList::TemplateAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_.at(index).templateName : QString();
}

int ElementList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ElementList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry& e = entries_.at(index.row());
    if (role == ElementRole)
        return QVariant::fromValue<QObject*>(e.object.data());
    if (role == TemplateRole)
        return e.templateName;
    return {};
}

QHash<int, QByteArray> ElementList::roleNames() const
{
    return {{ElementRole, "element"}, {TemplateRole, "templateName"}};
}

// --- RecyclingListModel -----------------------------------------------------------------------

RecyclingListModel::RecyclingListModel(QObject* parent) : QAbstractListModel(parent) {}

RecyclingListModel::~RecyclingListModel() = default;

QObject* RecyclingListModel::AcquireCell()
{
    QObject* cell = CreateCell();
    if (!cell)
        return nullptr;
    // QML's engine takes ownership of a parentless object returned by an invokable, so the parent
    // must be set before returning.
    if (cell->parent() != this)
        cell->setParent(this);
    cells_.insert(cell, -1);
    connect(cell, &QObject::destroyed, this, [this](QObject* gone) { cells_.remove(gone); });
    return cell;
}

// An unknown cell or a row out of range leaves the old binding in place: with 3 items, 2 binds and
// 3 is ignored. The row is stored before Bind, so BoundRow already answers with it while the cell
// updates.
void RecyclingListModel::BindCell(QObject* cell, int index)
{
    auto it = cells_.find(cell);
    if (it == cells_.end() || index < 0 || index >= ItemCount())
        return;
    *it = index;
    Bind(cell, index);
}

void RecyclingListModel::ReleaseCell(QObject* cell)
{
    if (!cells_.remove(cell))
        return;
    disconnect(cell, &QObject::destroyed, this, nullptr);
    if (auto* g = qobject_cast<GameObject*>(cell))
        g->Destroy();
    else
        cell->deleteLater();
}

QList<QObject*> RecyclingListModel::Cells() const { return cells_.keys(); }

int RecyclingListModel::BoundRow(const QObject* cell) const
{
    return cells_.value(const_cast<QObject*>(cell), -1);
}

// The rows are cleared before endResetModel because views may bind cells while handling the reset,
// and clearing later would wipe those new rows. Replacing 5 items with another 5 resets the model
// without countChanged; going from 5 to 3 emits it.
void RecyclingListModel::EndItemsReset()
{
    // Cells keep their objects; their rows are stale until the view binds them again.
    for (auto it = cells_.begin(); it != cells_.end(); ++it)
        it.value() = -1;
    endResetModel();
    if (ItemCount() != lastCount_) {
        lastCount_ = ItemCount();
        emit countChanged();
    }
}

int RecyclingListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ItemCount();
}

QVariant RecyclingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= ItemCount())
        return {};
    if (role == Qt::DisplayRole)
        return index.row();
    return {};
}

QHash<int, QByteArray> RecyclingListModel::roleNames() const { return {{Qt::DisplayRole, "row"}}; }

} // namespace gv
