#pragma once
// Lists of elements for QML: made-at-run-time children of a panel, and a recycling list view.
//
// ElementList: objects created from a "template" (a C++ element type plus a template name the
// view uses to choose its delegate) under a parent, and destroyed again.
//
//   gv::ElementList* rows = new gv::ElementList(panel);         // a panel's content
//   auto* row = rows->Instantiate<LessonWordRow>("wordRow");      // new LessonWordRow(rows)
//   rows->Destroy(row);  rows->DestroyAll();
//
//   // QML: a Repeater draws one delegate per element
//   Repeater { model: view.rows
//              delegate: WordRow { required property QtObject element; row: element } }
//
// RecyclingList<Item, Cell>: a list of item data shown by a QML ListView with reuseItems, which
// keeps only the visible cells. Cells are C++ objects (usually GameObjects) with
// `void UpdateContent(const Item&)`, which is called whenever a cell is bound to an item.
//
//   gv::RecyclingList<WordItem, WordSearchResultCell>* results = ...;
//   results->SetItems(items);          // the visible cells are bound again
//
//   // QML
//   ListView { model: view.results; reuseItems: true
//       delegate: WordResultRow {
//           required property int index
//           readonly property QtObject cell: view.results.AcquireCell()
//           Component.onCompleted: view.results.BindCell(cell, index)
//           onIndexChanged: view.results.BindCell(cell, index)
//           ListView.onReused: view.results.BindCell(cell, index)
//           Component.onDestruction: view.results.ReleaseCell(cell)
//       } }
//   (Reach the list through the view's own property, not ListView.view: that is null while a
//   delegate waits in the reuse pool.)
#include "gameobject.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

namespace gv {

class ElementList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

public:
    enum Roles { ElementRole = Qt::UserRole + 1, TemplateRole };

    explicit ElementList(QObject* parent = nullptr);
    ~ElementList() override;

    // Creates T(this, args...) and appends it with the given template name.
    template <class T, class... Args>
    T* Instantiate(const QString& templateName, Args&&... args)
    {
        T* object = new T(this, std::forward<Args>(args)...);
        Append(object, templateName);
        return object;
    }
    // Takes an existing object into the list (it becomes a child of the list).
    void Append(GameObject* object, const QString& templateName);

    // Removes the object from the list and destroys it (GameObject::Destroy). Objects destroyed
    // elsewhere leave the list by themselves.
    void Destroy(GameObject* object);
    void DestroyAll();

    int Count() const { return int(entries_.size()); }
    Q_INVOKABLE QObject* at(int index) const;
    GameObject* At(int index) const;
    int IndexOf(const GameObject* object) const;
    QString TemplateAt(int index) const;

    template <class T>
    QList<T*> All() const
    {
        QList<T*> out;
        for (const Entry& e : entries_)
            if (auto* t = dynamic_cast<T*>(e.object.data()))
                out.append(t);
        return out;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void removeAt(int row);
    struct Entry {
        QPointer<GameObject> object;
        QString templateName;
    };
    QList<Entry> entries_;
};

// The part of a recycling list that QML sees.
class RecyclingListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

public:
    explicit RecyclingListModel(QObject* parent = nullptr);
    ~RecyclingListModel() override;

    // A delegate asks for its cell once, binds it to its row whenever the row changes, and gives
    // it back when the delegate goes away.
    Q_INVOKABLE QObject* AcquireCell();
    Q_INVOKABLE void BindCell(QObject* cell, int index);
    Q_INVOKABLE void ReleaseCell(QObject* cell);

    int Count() const { return ItemCount(); }
    // Live cells (what the view keeps), and the row a cell is bound to (-1 when none).
    int CellCount() const { return int(cells_.size()); }
    QList<QObject*> Cells() const;
    int BoundRow(const QObject* cell) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    virtual int ItemCount() const = 0;
    virtual QObject* CreateCell() = 0;                    // parented to this list
    virtual void Bind(QObject* cell, int index) = 0;      // index is valid
    // Call around replacing the items.
    void BeginItemsReset() { beginResetModel(); }
    void EndItemsReset();

private:
    QHash<QObject*, int> cells_; // cell -> bound row
    int lastCount_ = 0;
};

template <class Item, class Cell>
class RecyclingList : public RecyclingListModel {
public:
    using CellFactory = std::function<Cell*(QObject* parent)>;

    explicit RecyclingList(QObject* parent = nullptr, CellFactory factory = {})
        : RecyclingListModel(parent), factory_(std::move(factory))
    {
    }

    // Replaces the item data; the view binds its visible cells again.
    void SetItems(QList<Item> items)
    {
        BeginItemsReset();
        items_ = std::move(items);
        EndItemsReset();
    }
    const QList<Item>& Items() const { return items_; }

protected:
    int ItemCount() const override { return int(items_.size()); }
    QObject* CreateCell() override { return factory_ ? factory_(this) : new Cell(this); }
    void Bind(QObject* cell, int index) override
    {
        static_cast<Cell*>(cell)->UpdateContent(items_.at(index));
    }

private:
    QList<Item> items_;
    CellFactory factory_;
};

} // namespace gv
