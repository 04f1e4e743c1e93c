/*
 * Provides a target system list that spells out type numbers, and lists whose check marks stand
 * for rows in a link table between one owner and the listed records. setOwner loads the owner's
 * links into m_selection; a click on a box then writes or deletes the link first and updates
 * m_selection only once that worked. The derived models name the link table, its fields and the
 * record ids, while the templates at the top do the database work for both tables.
 */
#include "models/OV_TargetSystemModels.h"

#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"

#include <QSqlQuery>

namespace {

// The link operations on either link table: rows of two UUID columns.
template<typename Table>
bool selectLinkIds(Table *table, const QUuid &owner, int whereOwner, int recordField, QSet<QUuid> &ids)
{
    typename Table::ItemList rows;
    // ids is touched only after a successful select, so a failure leaves it as the caller passed
    // it.
    if (!table->select(rows, {owner}, whereOwner))
        return false;
    for (const auto &row : std::as_const(rows))
        ids.insert(row.value(recordField).toUuid());
    return true;
}

template<typename Table>
typename Table::ItemList::value_type linkRow(int ownerField, const QUuid &owner, int recordField, const QUuid &id)
{
    typename Table::ItemList::value_type row;
    row.setValue(ownerField, owner);
    row.setValue(recordField, id);
    return row;
}

template<typename Table>
bool insertLink(Table *table, int ownerField, const QUuid &owner, int recordField, const QUuid &id)
{
    // Opened on the table's own connection, so the write runs where the table's other statements
    // do.
    QSqlQuery query(table->connection().database());
    return table->insertOrUpdate(query, {linkRow<Table>(ownerField, owner, recordField, id)}, -1, {});
}

template<typename Table>
bool deleteLink(Table *table, int ownerField, const QUuid &owner, int recordField, const QUuid &id, int whereBoth)
{
    // The row carries both ids as the values for the where definition that whereBoth selects.
    return table->deleteRecords(linkRow<Table>(ownerField, owner, recordField, id), whereBoth);
}

using Profiles = OV_TargetSystemToValidationProfile_Db_Object;
using Profile = OV_TargetSystemToValidationProfile;
using Assortments = OV_AssortmentXTargetSystem_DB_Object;

// Where definitions of the link tables.
constexpr int kProfilesByTarget = 1;
constexpr int kProfilesLink = 0;

} // namespace

// ---- OV_TargetSystemModel ----

OV_TargetSystemModel::OV_TargetSystemModel()
{
    // FieldTypeText is worked out in data() from the type number, not read from the row.
    columns = {FieldTypeText, FieldName};
}

QString OV_TargetSystemModel::typeText(int type)
{
    switch (type) {
    case 10: return QStringLiteral("Target System ");
    case 20: return QStringLiteral("Abo ");
    case 30: return QStringLiteral("Download ");
    case 40: return QStringLiteral("Group ");
    // A missing type reads as 0 and ends up here, giving an empty text.
    default: return QString();
    }
}

QVariant OV_TargetSystemModel::data(const QModelIndex &index, int role) const
{
    // Turns the column into its field number, so one path serves both a view asking for a column
    // and a caller asking for a field directly. Display in column 0 becomes FieldTypeText and is
    // answered below; column 1 becomes FieldName and goes to the base class.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() && index.column() < columns.size())
        role = columns.at(index.column());
    if (role == FieldTypeText) {
        if (!index.isValid() || index.row() >= rows.size())
            return QString();
        return typeText(rows.at(index.row()).value(FieldType).toInt());
    }
    return OV_ItemModel<OrveloItem>::data(index, role);
}

// ---- OV_LinkSelectionModel ----

OV_LinkSelectionModel::OV_LinkSelectionModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    checkColumn = 0;
}

void OV_LinkSelectionModel::setOwner(const QUuid &owner)
{
    // A new owner can change the mark of every row, so the whole model is reset.
    beginResetModel();
    m_selection.clear();
    m_owner = owner;
    // Without a link table the list simply starts with nothing checked, and marks live in memory
    // only.
    if (linkTable() && !loadLinks(owner, m_selection)) {
        m_selection.clear();
        reportLinkError();
    }
    endResetModel();
}

QVariant OV_LinkSelectionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    // Roles from Qt::UserRole (256) upwards are taken as field numbers and read straight from the
    // row, whatever the column.
    if (role >= Qt::UserRole)
        return rows.at(index.row()).value(role);
    const bool inCheckColumn = index.column() == checkColumn;
    switch (role) {
    case Qt::DisplayRole:
        // The check column shows its box without text; its value can still be had under the edit
        // role.
        if (inCheckColumn)
            return QVariant();
        [[fallthrough]];
    case Qt::EditRole: {
        if (index.column() >= columns.size())
            return QVariant();
        const QVariant value = rows.at(index.row()).value(columns.at(index.column()));
        // Keeps a view from printing true or false as cell text.
        return value.typeId() == QMetaType::Bool ? QVariant() : value;
    }
    case Qt::CheckStateRole:
        if (!inCheckColumn)
            return QVariant();
        // The mark is looked up by record id, not by row number, so it follows the record when
        // rows change places.
        return int(m_selection.contains(recordId(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked);
    default:
        return QVariant();
    }
}

bool OV_LinkSelectionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    if (role >= Qt::UserRole)
        return OV_ItemModel<OrveloItem>::setData(index, value, role);
    bool result = false;
    if (role == Qt::CheckStateRole) {
        // Anything but 0 counts as checked here, so a partial state (1) sets the link just as 2
        // does.
        if (!setChecked(index, value.toBool()))
            return false;
        result = true;
    } else if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() >= columns.size())
            return false;
        result = item(index.row())->changeValue(columns.at(index.column()), value, true);
    } else {
        return false;
    }
    // An empty role list tells views that any role may have changed.
    Q_EMIT dataChanged(index, index, {});
    return result;
}

bool OV_LinkSelectionModel::setChecked(const QModelIndex &index, bool checked)
{
    const QUuid id = recordId(index.row(), index.column());
    // A refusal here is silent: no error text is set and no signal sent.
    if (linkTable() && !writeAllowed())
        return false;
    if (linkTable()) {
        // A link needs its owner; a row without its id links nothing.
        if (m_owner.isNull() || id.isNull()) {
            lastError = OV_ItemModelBase::tr("No link written: the owner or the record has no id");
            Q_EMIT error(lastError, QString(), -1);
            return false;
        }
        // The database comes first. If the write fails, m_selection keeps its old state and the
        // box goes on showing what is stored.
        if (!(checked ? writeLink(m_owner, id) : removeLink(m_owner, id))) {
            reportLinkError();
            return false;
        }
    }
    // Reached directly when there is no link table; the mark is then just remembered here.
    if (checked)
        m_selection.insert(id);
    else
        m_selection.remove(id);
    return true;
}

void OV_LinkSelectionModel::reportLinkError()
{
    // Needs a link table; both callers test for one before they get here.
    lastError = linkTable()->lastError();
    Q_EMIT error(lastError, linkTable()->lastErrorDetail(), -1);
}

// ---- OV_SelectValidationProfileEntryModel ----

OV_SelectValidationProfileEntryModel::OV_SelectValidationProfileEntryModel(QObject *parent)
    : OV_LinkSelectionModel(parent)
{
    columns = {FieldName, FieldDescription};
    // Qualified because the static function hides the inherited member of that name.
    OV_ItemModel<OrveloItem>::headerTexts = headerTexts();
    editable = true;
}

OV_SelectValidationProfileEntryModel::~OV_SelectValidationProfileEntryModel() = default;

QHash<int, QString> OV_SelectValidationProfileEntryModel::headerTexts()
{
    // Built anew on each call, so the texts are translated at the time of the call.
    return {{FieldName, OV_ItemModelBase::tr("Profile Name")},
            {FieldDescription, OV_ItemModelBase::tr("Description")}};
}

Orvelo_DB_BaseObject *OV_SelectValidationProfileEntryModel::linkTable() const
{
    // A null pointer here makes the base class keep marks in memory and write nothing.
    return m_links;
}

bool OV_SelectValidationProfileEntryModel::loadLinks(const QUuid &owner, QSet<QUuid> &ids)
{
    // The owner is a target system, and the collected ids are those of its validation profiles.
    return selectLinkIds(m_links, owner, kProfilesByTarget, Profile::FieldValidationProfileId, ids);
}

bool OV_SelectValidationProfileEntryModel::writeLink(const QUuid &owner, const QUuid &id)
{
    return insertLink(m_links, Profile::FieldTargetSystemId, owner, Profile::FieldValidationProfileId, id);
}

bool OV_SelectValidationProfileEntryModel::removeLink(const QUuid &owner, const QUuid &id)
{
    return deleteLink(m_links, Profile::FieldTargetSystemId, owner, Profile::FieldValidationProfileId, id,
                      kProfilesLink);
}

QUuid OV_SelectValidationProfileEntryModel::recordId(int row, int) const
{
    // The column plays no part: the id is read from its own field, which is not among the shown
    // columns.
    return rows.at(row).value(FieldId).toUuid();
}

// ---- OV_SelectTargetSystemModel ----

OV_SelectTargetSystemModel::OV_SelectTargetSystemModel(QObject *parent)
    : OV_LinkSelectionModel(parent)
{
    // The id sits in column 0, the check column, so it appears as a box and not as text, and
    // recordId finds it there.
    columns = {OV_TargetSystemModel::FieldId, OV_TargetSystemModel::FieldName};
}

OV_SelectTargetSystemModel::~OV_SelectTargetSystemModel() = default;

Orvelo_DB_BaseObject *OV_SelectTargetSystemModel::linkTable() const
{
    return m_links;
}

bool OV_SelectTargetSystemModel::loadLinks(const QUuid &owner, QSet<QUuid> &ids)
{
    // Here the owner is an assortment and the collected ids are target systems.
    return selectLinkIds(m_links, owner, -1, Assortments::FieldTargetSystemId, ids);
}

bool OV_SelectTargetSystemModel::writeLink(const QUuid &owner, const QUuid &id)
{
    return insertLink(m_links, Assortments::FieldAssortmentId, owner, Assortments::FieldTargetSystemId, id);
}

bool OV_SelectTargetSystemModel::removeLink(const QUuid &owner, const QUuid &id)
{
    return deleteLink(m_links, Assortments::FieldAssortmentId, owner, Assortments::FieldTargetSystemId, id,
                      Assortments::WhereLink);
}

QUuid OV_SelectTargetSystemModel::recordId(int row, int column) const
{
    // Depends on the column, unlike the profile list: column 0 yields the id, while column 1
    // yields the name, which reads as a null id unless it is UUID text. With a link table
    // setChecked refuses a null id, so links are made through column 0.
    return column < columns.size() ? rows.at(row).value(columns.at(column)).toUuid() : QUuid();
}
