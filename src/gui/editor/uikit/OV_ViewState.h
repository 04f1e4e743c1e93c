#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSharedDataPointer>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class OV_ViewStateData;

// What the user did to an editor list view: column widths and order, sort
// column and the last clicked row. Copies share one record until written.
class OV_ViewState
{
public:
    struct Column
    {
        QString name;
        int width = -1;
        bool operator==(const Column &other) const { return name == other.name && width == other.width; }
    };

    OV_ViewState();
    OV_ViewState(const OV_ViewState &other);
    OV_ViewState &operator=(const OV_ViewState &other);
    ~OV_ViewState();

    QString dataDefId() const;
    void setDataDefId(const QString &dataDefId);
    int lastSelected() const;
    void setLastSelected(int row);
    int type() const;
    void setType(int type);
    int sortColumn() const;
    int sortOrder() const;
    void setSort(int column, int order);

    // Entries by visual position.
    QHash<int, Column> columns() const;
    int columnCount() const;
    // The entry at the position; one addressed before it exists is created
    // with an empty name and width -1.
    Column &column(int position);

    // "Type", "DataDefId", "LastSelected", "Sorted" and "Columns".
    QJsonObject toJson() const;
    // Merges the object into this record: entries it does not name stay.
    void readJson(const QJsonObject &json);

    // Replaces the entries by one per column of the model behind the view
    // (width 100, the header text as name); only when the view's current
    // index maps to a valid source index.
    void rebuildColumns(const QAbstractItemView *view);
    // Follows a column drag from one visual position to another.
    void moveColumn(int from, int to);
    // Sets the widths of the header's sections by position (at most as many
    // as it has sections), then its sort indicator.
    void applyTo(QHeaderView *header) const;

    // The model below any chain of sort/filter proxies.
    static QAbstractItemModel *sourceModel(QAbstractItemModel *model);

private:
    QSharedDataPointer<OV_ViewStateData> d;
};
