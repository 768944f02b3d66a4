/*
 * Lists effect copies in a Qt item model that the view reads through a container object found by
 * its tag. Registering a copy moves it from its previous container's model to this one, and its
 * row goes when the copy signals its end or is deleted.
 */
#include "vfx_container.h"

namespace gv {

int EffectInstanceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant EffectInstanceModel::data(const QModelIndex& index, int role) const
{
    if (role != EffectRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    return QVariant::fromValue(rows_.at(index.row()));
}

QHash<int, QByteArray> EffectInstanceModel::roleNames() const
{
    return {{EffectRole, "effect"}};
}

void EffectInstanceModel::Add(EffectInstance* instance)
{
    // A copy already listed is ignored, so it gets neither a second row nor a second set of
    // connections.
    if (!instance || instance->IsDestroyed() || rows_.contains(instance))
        return;
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append(instance);
    endInsertRows();
    connect(instance, &EffectInstance::ended, this, [this](EffectInstance* e) { Remove(e); });
    // A copy deleted without Destroy() leaves too.
    connect(instance, &QObject::destroyed, this, [this](QObject* o) {
        // destroyed comes from the QObject destructor, when the EffectInstance part is already
        // gone. The pointer is therefore only compared with the rows, not dereferenced.
        const qsizetype row = rows_.indexOf(static_cast<EffectInstance*>(o));
        if (row < 0)
            return;
        beginRemoveRows({}, int(row), int(row));
        rows_.removeAt(row);
        endRemoveRows();
        emit countChanged();
    });
    emit countChanged();
}

void EffectInstanceModel::Remove(EffectInstance* instance)
{
    const qsizetype row = rows_.indexOf(instance);
    if (row < 0)
        return;
    // Drops both connections made in Add, so a later deletion no longer reaches this model and
    // adding the copy again does not connect it twice.
    disconnect(instance, nullptr, this, nullptr);
    beginRemoveRows({}, int(row), int(row));
    rows_.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

std::vector<EffectInstance*> EffectInstanceModel::Instances() const
{
    return std::vector<EffectInstance*>(rows_.begin(), rows_.end());
}

VFX_Container::VFX_Container(QObject* parent)
    : GameObject(parent, QString::fromLatin1(kTag)), model_(new EffectInstanceModel(this))
{
    setObjectName(QStringLiteral("VFX"));
}

VFX_Container* VFX_Container::Find()
{
    for (GameObject* o : GameObject::FindAllWithTag(QString::fromLatin1(kTag)))
        if (auto* c = qobject_cast<VFX_Container*>(o))
            return c;
    return nullptr;
}

void VFX_Container::Register(EffectInstance* instance)
{
    if (!instance)
        return;
    // Leaving the old model first keeps a copy from being drawn by two containers.
    if (VFX_Container* old = instance->DrawingContainer(); old && old != this)
        old->model_->Remove(instance);
    instance->SetDrawingContainer(this);
    model_->Add(instance);
}

} // namespace gv
