/*
 * Fills a one-column list of searches from a file and writes its rows back.
 */
#include "models/ExpertSearchDefModel.h"

ExpertSearchDefModel::ExpertSearchDefModel(QObject *parent)
    : OV_ItemModel<ExpertSearchDef>(parent)
{
    columns = {ExpertSearchDef::FieldName};
}

void ExpertSearchDefModel::load(const QString &path)
{
    QList<ExpertSearchDef> defs;
    // Drops whatever a failed read may have left in the list.
    if (!loadExpertSearchDefs(path, defs))
        defs.clear();
    resetRows(defs);
}

bool ExpertSearchDefModel::save(const QString &path) const
{
    return saveExpertSearchDefs(path, rows);
}
