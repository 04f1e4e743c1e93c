#include "models/OV_ViewDefinitionModel.h"

#include "db/tables/OV_UserDefinedViews_Db_Object.h"

OV_ViewDefinitionModel::OV_ViewDefinitionModel()
{
    columns = {OV_ViewDefinition::FieldName};
    headerTexts.insert(OV_ViewDefinition::FieldName, OV_ItemModelBase::tr("Name"));
    editable = true;
}

bool OV_ViewDefinitionModel::loadViews(const OV_ViewDefinition &builtinView)
{
    OV_UserDefinedViews_Db_Object *table = OV_UserDefinedViews_Db_Object::instance();
    QList<OV_ViewDefinition> views{builtinView};
    QList<OV_ViewDefinition> stored;
    const bool read = table->select(stored, QVariantList(), -1, -1, -1, {QStringLiteral("Name")});
    views += stored;
    resetRows(views);
    dbObject = table;
    updateWhereDefId = -1;
    deleteWhereDefId = -1;
    if (!read)
        lastError = table->lastError();
    return read;
}

int OV_ViewDefinitionModel::rowOfName(const QString &name) const
{
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).name() == name)
            return row;
    }
    return -1;
}
