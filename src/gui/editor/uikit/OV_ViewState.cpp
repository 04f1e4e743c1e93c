/*
 * Keeps the layout of a list view in a shared record, converts it to and from JSON and puts it
 * back on a header. readJson or rebuildColumns fills the record, column and moveColumn edit its
 * entries, and toJson or applyTo reads it out again. Column entries sit in a hash keyed by
 * position, so the order has to be restored by sorting when they are written. A write through the
 * non-const d detaches the record first, which leaves other copies of the state as they were.
 */
#include "gui/editor/uikit/OV_ViewState.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QJsonArray>
#include <QSharedData>

#include <algorithm>

// A value of -1 marks a type, sort column or sort order that has not been set yet.
class OV_ViewStateData : public QSharedData
{
public:
    QString dataDefId;
    int lastSelected = 0;
    int type = -1;
    QHash<int, OV_ViewState::Column> columns;
    int sortColumn = -1;
    int sortOrder = -1;
};

OV_ViewState::OV_ViewState()
    : d(new OV_ViewStateData)
{
}

// Defaulted here and not in the header, because QSharedDataPointer needs the complete
// OV_ViewStateData to copy or delete the record.
OV_ViewState::OV_ViewState(const OV_ViewState &other) = default;
OV_ViewState &OV_ViewState::operator=(const OV_ViewState &other) = default;
OV_ViewState::~OV_ViewState() = default;

QString OV_ViewState::dataDefId() const { return d->dataDefId; }
void OV_ViewState::setDataDefId(const QString &dataDefId) { d->dataDefId = dataDefId; }
int OV_ViewState::lastSelected() const { return d->lastSelected; }
void OV_ViewState::setLastSelected(int row) { d->lastSelected = row; }
int OV_ViewState::type() const { return d->type; }
void OV_ViewState::setType(int type) { d->type = type; }
int OV_ViewState::sortColumn() const { return d->sortColumn; }
int OV_ViewState::sortOrder() const { return d->sortOrder; }

void OV_ViewState::setSort(int column, int order)
{
    d->sortColumn = column;
    d->sortOrder = order;
}

QHash<int, OV_ViewState::Column> OV_ViewState::columns() const { return d->columns; }
int OV_ViewState::columnCount() const { return int(d->columns.size()); }

// The reference points into the hash: use it before the next call that may insert an entry or
// detach the record.
OV_ViewState::Column &OV_ViewState::column(int position)
{
    return d->columns[position];
}

QJsonObject OV_ViewState::toJson() const
{
    // By position: the same state gives the same text, whatever the hash's order.
    QList<int> positions = d->columns.keys();
    std::sort(positions.begin(), positions.end());
    QJsonArray columns;
    for (int position : std::as_const(positions)) {
        const Column column = d->columns.value(position);
        columns.append(QJsonObject{{QStringLiteral("Pos"), position},
                                   {QStringLiteral("Name"), column.name},
                                   {QStringLiteral("Width"), column.width}});
    }
    return QJsonObject{
        {QStringLiteral("Type"), d->type},
        {QStringLiteral("DataDefId"), d->dataDefId},
        {QStringLiteral("LastSelected"), d->lastSelected},
        {QStringLiteral("Sorted"),
         QJsonObject{{QStringLiteral("Column"), d->sortColumn}, {QStringLiteral("Order"), d->sortOrder}}},
        {QStringLiteral("Columns"), columns},
    };
}

namespace {
// A whole number of the object, 0 when missing or not a number.
int ovViewStateNumber(const QJsonObject &json, const QString &key)
{
    return json.value(key).toInt(0);
}
} // namespace

// Only the columns merge. The other fields are overwritten even when their key is missing, so an
// empty object gives type 0 and sort column 0, not the -1 of a new record.
void OV_ViewState::readJson(const QJsonObject &json)
{
    d->type = ovViewStateNumber(json, QStringLiteral("Type"));
    d->dataDefId = json.value(QStringLiteral("DataDefId")).toString();
    d->lastSelected = ovViewStateNumber(json, QStringLiteral("LastSelected"));
    const QJsonObject sorted = json.value(QStringLiteral("Sorted")).toObject();
    d->sortColumn = ovViewStateNumber(sorted, QStringLiteral("Column"));
    d->sortOrder = ovViewStateNumber(sorted, QStringLiteral("Order"));
    const QJsonArray columns = json.value(QStringLiteral("Columns")).toArray();
    for (const QJsonValue &value : columns) {
        const QJsonObject entry = value.toObject();
        // Two array entries with the same "Pos" end up as one, the later winning; an entry without
        // "Pos" lands on position 0.
        Column &c = d->columns[ovViewStateNumber(entry, QStringLiteral("Pos"))];
        c.name = entry.value(QStringLiteral("Name")).toString();
        c.width = ovViewStateNumber(entry, QStringLiteral("Width"));
    }
}

QAbstractItemModel *OV_ViewState::sourceModel(QAbstractItemModel *model)
{
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        return proxy->sourceModel();
    return model;
}

void OV_ViewState::rebuildColumns(const QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    QModelIndex current = view->currentIndex();
    // The view's index belongs to the proxy. Once mapped, its model() is the source model whose
    // columns are counted below.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        current = proxy->mapToSource(current);
    // Checked before the clear, so a view without a current index keeps its old entries.
    if (!current.isValid())
        return;
    const QAbstractItemModel *source = current.model();
    // Entries past the model's columns would call for a rebuild at every
    // later resize, each resetting the widths.
    d->columns.clear();
    for (int i = 0; i < source->columnCount(); ++i) {
        Column &c = d->columns[i];
        c.width = 100;
        c.name = source->headerData(i, Qt::Horizontal).toString();
    }
}

// The entries between the two positions shift by one towards the gap. With A, B, C, D and a move
// from 3 to 1, position 3 takes C, position 2 takes B and position 1 takes D: A, D, B, C.
void OV_ViewState::moveColumn(int from, int to)
{
    const Column moved = column(from);
    if (to < from) {
        for (int p = from; p > to; --p) {
            // Copied by value, since column(p) may insert an entry and so invalidate a reference
            // into the hash.
            const Column next = column(p - 1);
            column(p) = next;
        }
    } else {
        for (int p = from; p < to; ++p) {
            const Column next = column(p + 1);
            column(p) = next;
        }
    }
    column(to) = moved;
}

void OV_ViewState::applyTo(QHeaderView *header) const
{
    for (auto it = d->columns.cbegin(); it != d->columns.cend(); ++it) {
        // A width of -1 was never set, so that section keeps the width it has.
        if (it.key() >= 0 && it.key() < header->count() && it->width >= 0)
            header->resizeSection(it.key(), it->width);
    }
    // Order 1 means descending; any other value, the unset -1 included, means ascending.
    header->setSortIndicator(d->sortColumn, d->sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}
