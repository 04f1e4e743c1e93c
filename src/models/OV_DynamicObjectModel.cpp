#include "models/OV_DynamicObjectModel.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QMimeData>

#include <algorithm>

#include <memory>

OV_DynamicObjectModel::OV_DynamicObjectModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    qRegisterMetaType<OrveloItem *>("OrveloItem*");
    qRegisterMetaType<OV_DynamicObjectModeltListEntry>("OV_DynamicObjectModeltListEntry");
    submitPolicy = 0;
    editable = true;
}

void OV_DynamicObjectModel::setTableName(const QString &name)
{
    m_tableName = name;
    columns = OV_DataObjectManager::instance()->tableViewFieldIds(name);
}

QVariant OV_DynamicObjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    if (role == Qt::ForegroundRole && isReadOnly())
        return m_readOnlyColor;
    if (role == ItemRole)
        return QVariant::fromValue(const_cast<OrveloItem *>(&rows.at(index.row())));
    return OV_ItemModel<OrveloItem>::data(index, role);
}

QVariant OV_DynamicObjectModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns.size())
        return QVariant();
    const auto text = m_sectionHeaders.constFind(section);
    if (text != m_sectionHeaders.constEnd())
        return text.value();
    return headerTexts.value(columns.at(section), QStringLiteral(""));
}

Qt::ItemFlags OV_DynamicObjectModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return OV_ItemModel<OrveloItem>::flags(index) | Qt::ItemIsDropEnabled;
}

void OV_DynamicObjectModel::prepareNewRow(OrveloItem &item) const
{
    const int sequenceField = dataDef.sequenceFieldId();
    if (sequenceField != -1) {
        int highest = 1;
        for (const OrveloItem &existing : rows)
            highest = qMax(highest, existing.value(sequenceField).toInt());
        item.setValue(sequenceField, highest + 1);
    }
    if (parentField != -1)
        item.setValue(parentField, parentValue);
    for (auto it = m_defaultValues.cbegin(); it != m_defaultValues.cend(); ++it) {
        if (!Qt5Compat::isNull(it.value()))
            item.setValue(it.key(), it.value());
    }
}

bool OV_DynamicObjectModel::insertRow(int row, const OrveloItem &item, bool submit)
{
    OrveloItem copy = item;
    copy.detach();
    prepareNewRow(copy);
    return OV_ItemModel<OrveloItem>::insertRow(row, copy, submit);
}

bool OV_DynamicObjectModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (dataDef.dataDefId().isEmpty())
        return OV_ItemModel<OrveloItem>::insertRows(row, count, parent);
    if (count <= 0)
        return false;
    const std::unique_ptr<OrveloItem> created(OV_DataObjectManager::instance()->createItemForDataDef(dataDef));
    if (!created)
        return false;
    dataDef.applyInitialValues(*created);
    prepareNewRow(*created);
    for (auto it = defaultValues.cbegin(); it != defaultValues.cend(); ++it)
        created->setValue(it.key(), it.value());
    return insertRow(row, *created, true);
}

QModelIndexList OV_DynamicObjectModel::match(const QModelIndex &start, int role, const QVariant &value,
                                             int hits, Qt::MatchFlags flags) const
{
    if (role != SearchRole)
        return OV_ItemModel<OrveloItem>::match(start, role, value, hits, flags);
    const OV_DynamicObjectModeltListEntry conditions = value.value<OV_DynamicObjectModeltListEntry>();
    QModelIndexList found;
    const qsizetype conditionCount = qMin(conditions.fieldIds.size(), conditions.values.size());
    if (conditionCount == 0)
        return found;
    for (int r = start.isValid() ? start.row() : 0; r < rows.size(); ++r) {
        bool all = true;
        for (qsizetype c = 0; all && c < conditionCount; ++c)
            all = rows.at(r).value(conditions.fieldIds.at(c)) == conditions.values.at(c);
        if (all)
            found.append(index(r, 0));
    }
    return found;
}

QStringList OV_DynamicObjectModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

bool OV_DynamicObjectModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                            const QModelIndex &) const
{
    if (!data || !(supportedDropActions() & action))
        return false;
    const QStringList types = mimeTypes();
    return std::any_of(types.cbegin(), types.cend(), [data](const QString &type) { return data->hasFormat(type); });
}

bool OV_DynamicObjectModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return false;
}

Qt::DropActions OV_DynamicObjectModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
