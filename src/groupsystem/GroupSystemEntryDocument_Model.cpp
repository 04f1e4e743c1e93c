/*
 * Holds the document rows of a group-system entry as an editable table of five columns. The
 * constructor looks up the field ids by name and hands columns and headers to the base model.
 * appendStored() and dropRows() bring the rows in line with changes already made in the database,
 * so they only touch the list and notify the views.
 */
#include "groupsystem/GroupSystemEntryDocument_Model.h"

#include "core/datadef/OV_DataObjectManager.h"

#include <algorithm>
#include <functional>

namespace {

const QString kDocumentModelTable = QStringLiteral("GroupSystemEntryDocument");

} // namespace

GroupSystemEntryDocument_Model::GroupSystemEntryDocument_Model(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    dataDef = OV_DataObjectManager::instance()->dataDef(kDocumentModelTable);
    editable = true;
    // Both arrays are read with the same index, so a new column needs an entry at the same place
    // in each and a higher loop bound.
    const char *names[] = {"Sequence", "DocumentGroup", "Source", "DocumentType", "Description"};
    const char *headers[] = {QT_TR_NOOP("Sequence"), QT_TR_NOOP("Document Art"), QT_TR_NOOP("Source"),
                             QT_TR_NOOP("Document type"), QT_TR_NOOP("Description")};
    for (int i = 0; i < 5; ++i) {
        const int id = field(QLatin1String(names[i]));
        columns.append(id);
        headerTexts.insert(id, tr(headers[i]));
    }
}

int GroupSystemEntryDocument_Model::field(const QString &name)
{
    return OV_DataObjectManager::instance()->detailFieldId(kDocumentModelTable, name);
}

Qt::ItemFlags GroupSystemEntryDocument_Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
}

int GroupSystemEntryDocument_Model::largestSequence() const
{
    const int sequence = field(QStringLiteral("Sequence"));
    int largest = 0;
    for (const OrveloItem &row : rows)
        largest = qMax(largest, row.value(sequence).toInt());
    return largest;
}

void GroupSystemEntryDocument_Model::appendStored(const QList<OrveloItem> &stored)
{
    if (stored.isEmpty())
        return;
    // The last row number is inclusive: with 3 rows present and 2 stored ones the range is 3 to 4.
    // An empty list would end before it starts, hence the return above.
    beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + stored.size()) - 1);
    for (OrveloItem row : stored) {
        row.detach();
        row.setState(OrveloItem::StateUnchanged, false);
        rows.append(row);
    }
    endInsertRows();
}

void GroupSystemEntryDocument_Model::dropRows(QList<int> rowNumbers)
{
    // Going from the highest number down keeps the remaining numbers right: for rows 1 and 3,
    // removing 1 first would move the other to 2.
    std::sort(rowNumbers.begin(), rowNumbers.end(), std::greater<int>());
    for (int row : rowNumbers) {
        if (row < 0 || row >= rows.size())
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        endRemoveRows();
    }
}
