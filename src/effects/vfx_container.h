#pragma once
// The effect container of a screen: one object tagged "VFX". Detached copies are placed under
// it, and it lists every live copy spawned on its screen (attached or detached) for the view:
//
//   auto* vfx = new gv::VFX_Container(screenRoot);      // tag "VFX"
//   // QML, on top of the screen's content:
//   EffectLayer { anchors.fill: parent; container: controller.vfx }
//
// `instances` is a list model (role "effect": the EffectInstance) that inserts and removes rows
// as copies come and go, so a copy's view keeps running while others start or end.
#include "effectinstance.h"
#include "platform/gameobject.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace gv {

class EffectInstanceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The model belongs to its effect container")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { EffectRole = Qt::UserRole + 1 };
    explicit EffectInstanceModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void Add(EffectInstance* instance);
    void Remove(EffectInstance* instance);
    std::vector<EffectInstance*> Instances() const;

signals:
    void countChanged();

private:
    QList<EffectInstance*> rows_;     // removed when a copy ends or is deleted
};

class VFX_Container : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Effect containers are made by their screen")
    Q_PROPERTY(gv::EffectInstanceModel* instances READ Instances CONSTANT)

public:
    static constexpr const char* kTag = "VFX";
    explicit VFX_Container(QObject* parent = nullptr);

    // The live container of the current screen (the object tagged "VFX"), or nullptr.
    static VFX_Container* Find();

    EffectInstanceModel* Instances() const { return model_; }
    std::vector<EffectInstance*> LiveInstances() const { return model_->Instances(); }

    // Draws this copy until it ends (the spawner calls this for every copy it makes).
    void Register(EffectInstance* instance);

private:
    EffectInstanceModel* model_;
};

} // namespace gv
