/*
 * Sets up the columns of the profile and entry lists and keeps the check marks of the flag list.
 * The marks are a list of id texts beside the rows: data() looks a row's id up in it, and
 * setData() changes it and then emits changed().
 */
#include "datadefadmin/OV_ImportProfileModels.h"

#include <QUuid>

OV_ImportProfileModel::OV_ImportProfileModel()
{
    columns = {OV_ImportProfile::FieldName};
    headerTexts.insert(OV_ImportProfile::FieldName, OV_ItemModelBase::tr("Profile Name"));
}

OV_ImportProfileEntryModel::OV_ImportProfileEntryModel()
{
    columns = {OV_ImportProfileEntry::FieldImportPath, OV_ImportProfileEntry::FieldWildcard,
               OV_ImportProfileEntry::FieldAction, OV_ImportProfileEntry::FieldMappingId};
}

OV_ImportUIFlagsModel::OV_ImportUIFlagsModel(QObject *parent)
    : OV_UiFlagsModel(parent)
{
}

// The text is compared exactly with the selection, so ids given to setSelectedIds() need this same
// braced form. The row must be in range; both callers check it first.
QString OV_ImportUIFlagsModel::flagIdText(int row) const
{
    return rows.at(row).value(OV_FlagEntry::FieldId).toUuid().toString(QUuid::WithBraces);
}

QVariant OV_ImportUIFlagsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    if (role == Qt::CheckStateRole && index.column() == 0)
        return m_selectedIds.contains(flagIdText(index.row())) ? int(Qt::Checked) : int(Qt::Unchecked);
    // The template's columns (not the article flags' check state).
    return OV_ItemModel<OV_FlagEntry>::data(index, role);
}

bool OV_ImportUIFlagsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size() || role != Qt::CheckStateRole)
        return false;
    const QString id = flagIdText(index.row());
    // Qt::Checked is 2, Qt::Unchecked 0: both read as the check.
    const bool on = value.toBool();
    // The reset makes views read all check marks again, but also drops their current index and
    // selection. changed() follows the end of the reset, so a listener already sees the new
    // selection.
    beginResetModel();
    if (on)
        m_selectedIds.append(id);
    else
        m_selectedIds.removeOne(id);
    endResetModel();
    Q_EMIT changed();
    return on;
}
