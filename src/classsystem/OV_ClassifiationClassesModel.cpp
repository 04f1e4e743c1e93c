/*
 * Shows the classes of a class system as a checkable two-column table and filters it. data() and
 * setData() handle the class name and the check marks and leave the rest to OV_ItemModel; the
 * marks live in m_checked by class id, not by row number. The proxy applies a wildcard pattern
 * before the ordinary filter of QSortFilterProxyModel.
 */
#include "classsystem/OV_ClassifiationClassesModel.h"

#include "db/tables/OV_ClassSystemClasses_Db_Object.h"

OV_ClassifiationClassesModel::OV_ClassifiationClassesModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    // The order matters: data() takes column 1 to be the class name.
    columns = {FieldClassCode, FieldClassName};
    headerTexts = {{FieldClassCode, tr("Class Code")}, {FieldClassName, tr("Class Name")}};
}

OV_ClassifiationClassesModel::~OV_ClassifiationClassesModel() = default;

QString OV_ClassifiationClassesModel::className(const OrveloItem &row)
{
    const int translation = OV_ClassSystemClasses_Db_Object::translationFieldId;
    // A translation field id of 0 or less is not read; then, as with an empty translation, the
    // untranslated name is shown.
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
    if (role == Qt::CheckStateRole && index.column() == 0 && (checkColumn == 0 || checkColumns.contains(0)))
        return int(m_checked.contains(rows.at(index.row()).value(FieldId).toUuid()) ? Qt::Checked : Qt::Unchecked);
    return OV_ItemModel<OrveloItem>::data(index, role);
}

bool OV_ClassifiationClassesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return OV_ItemModel<OrveloItem>::setData(index, value, role);
    if (!index.isValid() || index.column() != 0 || index.row() >= rows.size())
        return false;
    const OrveloItem row = rows.at(index.row());
    const QUuid id = row.value(FieldId).toUuid();
    // Qt's states are 0, 1 and 2. The partial state 1 is refused without a signal, and a value
    // that is no number converts to 0 and so unchecks.
    const int state = value.toInt();
    if (state == Qt::Checked)
        m_checked.insert(id, row);
    else if (state == Qt::Unchecked)
        m_checked.remove(id);
    else
        return false;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT articleDataStatusChanged();
    return true;
}

OV_ClassifiationClassesModel_Proxy::OV_ClassifiationClassesModel_Proxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(-1);
}

OV_ClassifiationClassesModel_Proxy::~OV_ClassifiationClassesModel_Proxy() = default;

void OV_ClassifiationClassesModel_Proxy::setWildcardPattern(const QString &pattern)
{
    // The converted expression is anchored and must fit the whole text: pump* finds Pumpe but not
    // Heat pump.
    m_pattern = pattern.isEmpty()
                    ? QRegularExpression()
                    : QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                         QRegularExpression::CaseInsensitiveOption);
    invalidateFilter();
}

bool OV_ClassifiationClassesModel_Proxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Without a pattern, or with a source of another type, the base filter decides alone.
    // Otherwise one matching column is enough to pass the row on to it, so both filters must
    // accept.
    const auto *classes = dynamic_cast<const OV_ItemModel<OrveloItem> *>(sourceModel());
    if (!classes || m_pattern.pattern().isEmpty() || sourceRow < 0 || sourceRow >= classes->rows.size())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const OrveloItem &row = classes->rows.at(sourceRow);
    for (int fieldId : classes->columns) {
        if (m_pattern.match(row.value(fieldId).toString()).hasMatch())
            return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }
    return false;
}
