#include "classsystem/OV_ClassifiationClassesModel.h"

#include "db/tables/OV_ClassSystemClasses_Db_Object.h"

OV_ClassifiationClassesModel::OV_ClassifiationClassesModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    columns = {FieldClassCode, FieldClassName};
    headerTexts = {{FieldClassCode, tr("Class Code")}, {FieldClassName, tr("Class Name")}};
}

OV_ClassifiationClassesModel::~OV_ClassifiationClassesModel() = default;

QString OV_ClassifiationClassesModel::className(const OrveloItem &row)
{
    const int translation = OV_ClassSystemClasses_Db_Object::translationFieldId;
    const QString translated = translation > 0 ? row.value(translation).toString() : QString();
    return translated.isEmpty() ? row.value(FieldName).toString() : translated;
}

QVariant OV_ClassifiationClassesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const bool shown = role == Qt::DisplayRole || role == Qt::EditRole;
    if (role == FieldClassName || (shown && index.column() == 1))
        return className(rows.at(index.row()));
    return OV_ItemModel<OrveloItem>::data(index, role);
}

OV_ClassifiationClassesModel_Proxy::OV_ClassifiationClassesModel_Proxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(-1);
}

OV_ClassifiationClassesModel_Proxy::~OV_ClassifiationClassesModel_Proxy() = default;
