/*
 * Gives the views one editable model of the stored dictionary versions, filled on the first
 * request and shared by later ones.
 */
#include "eclass/OV_EClassDefController.h"

#include "classsystem/OV_EClassDefVersionModel.h"
#include "db/tables/OV_EClassDefVersion_Db_Object.h"

OV_EClassDefController::OV_EClassDefController(QObject *parent)
    : QObject(parent)
{
}

OV_EClassDefVersionModel *OV_EClassDefController::versionModel()
{
    // Later calls end here and do not select the rows again.
    if (m_versionModel)
        return m_versionModel;
    OV_EClassDefVersion_Db_Object *table = OV_EClassDefVersion_Db_Object::instance();
    m_versionModel = new OV_EClassDefVersionModel(this);
    QList<OV_EClassDefVersion> rows;
    table->select(rows, {}, -1);
    m_versionModel->resetRows(rows);
    m_versionModel->dbObject = table;
    m_versionModel->editable = true;
    return m_versionModel;
}
