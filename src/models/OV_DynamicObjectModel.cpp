/*
 * Turns a definition name into a column list by asking the shared data object manager for its
 * field ids.
 */
#include "models/OV_DynamicObjectModel.h"

OV_DynamicObjectModel::OV_DynamicObjectModel(QObject *parent)
    : OV_DynamicRowsModel<OrveloItem>(parent)
{
    qRegisterMetaType<OrveloItem *>("OrveloItem*");
}

void OV_DynamicObjectModel::setTableName(const QString &name)
{
    m_tableName = name;
    columns = OV_DataObjectManager::instance()->tableViewFieldIds(name);
}
