/*
 * Shows the classes of a class system as a two-column tree and filters that tree by text. The
 * constructor files one field list under the definition number of "Classification", and data()
 * reads that same list for each node, so the column order is set in one place. The filter proxy
 * asks the model with a field id as role, which lets it test the code and the name whichever
 * column the view shows.
 */
#include "gui/editor/OVClassificationClassItemTreeModel.h"

#include "core/datadef/OV_DataObjectManager.h"

#include <QRegularExpression>

OVClassificationClassItemTreeModel::OVClassificationClassItemTreeModel(QObject *parent)
    : OV_TreeItemModel(parent)
{
    m_dataDefNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Classification"), 0);
    m_columnTable.insert(m_dataDefNo, {FieldClassCode, FieldName});
    m_headerKey = m_dataDefNo;
    m_columnCount = 2;
    m_headerTexts.insert(FieldClassCode, tr("Class Code"));
    m_headerTexts.insert(FieldName, tr("Name"));
}

QVariant OVClassificationClassItemTreeModel::data(const QModelIndex &index, int role) const
{
    const OV_TreeItem *node = index.isValid() ? itemFor(index) : nullptr;
    if (!node)
        return QVariant();
    // Field ids lie above Qt::UserRole (256), so a role such as 10310 is taken as a field id and
    // gives the node's value in whatever column is asked.
    if (role >= Qt::UserRole)
        return node->value(role);
    // Every node shows the registered columns, whatever its own definition.
    const QList<int> fields = m_columnTable.value(m_dataDefNo);
    const int column = index.column();
    if (column < 0 || column >= fields.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return node->value(fields.at(column));
    if (role == Qt::CheckStateRole && column == m_checkColumn)
        return node->value(fields.at(column)).toBool() ? int(Qt::Checked) : int(Qt::Unchecked);
    return QVariant();
}

ClassficationClassSotFilterProxyModel::ClassficationClassSotFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_filterFields{OVClassificationClassItemTreeModel::FieldClassCode, OVClassificationClassItemTreeModel::FieldName}
{
    setRecursiveFilteringEnabled(true);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

bool ClassficationClassSotFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QRegularExpression pattern = filterRegularExpression();
    if (pattern.pattern().isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    for (int field : m_filterFields) {
        if (pattern.match(row.data(field).toString()).hasMatch())
            return true;
    }
    return false;
}
