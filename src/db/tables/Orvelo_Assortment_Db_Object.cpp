/*
 * Declares the table Assortments with its where definitions and stores an assortment together with
 * its rows in two other tables. insertAssortment opens a transaction on this object's connection;
 * storeSupplier, the inherited insertItem and replaceTargetSystemLinks then run in that order,
 * stopping at the first failure. The supplier and link table objects are locals that borrow the
 * connection, and takeError carries their errors over before they are destroyed. The lookup of the
 * pool assortment stands apart: it remembers the last id found and the client it belongs to.
 */
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/items/OV_Supplier.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"

#include <QList>
#include <QMetaType>
#include <QVariantList>

namespace {

// Followed by a table name and kLineEnd, this forms the first line of an error text, so the reader
// sees which table's step failed before the table's own message.
const QString kInsertPrefix = QStringLiteral("insertAssortment : ");
const QString kLineEnd = QStringLiteral("\r\n");

// Whether the supplier record holds a value in any column of the Supplier
// table beside its key (a new record carries an id of its own).
bool holdsData(const OV_Supplier &supplier, const OV_Supplier_DB_Object &suppliers)
{
    // Kept in a local so that the references taken from it below stay valid through the loop.
    const OV_TableDef def = suppliers.tableDef();
    const QList<int> &key = def.primaryKeyFieldIds();
    const QHash<QString, int> &ids = def.fieldIdsByName();
    for (const OV_SqlField &column : suppliers.fieldsRef()) {
        const int id = ids.value(column.name(), -1);
        // A column name without a field id gives -1 and is passed over, as are the key columns; a
        // single other value that is not null settles the answer.
        if (id >= 0 && !key.contains(id) && !Qt5Compat::isNull(supplier.value(id)))
            return true;
    }
    return false;
}

} // namespace

Orvelo_Assortment_Db_Object::Orvelo_Assortment_Db_Object(QObject *parent)
    : Orvelo_DB_Object<Orvelo_Assortment>(parent)
{
    setTableName(QStringLiteral("Assortments"));
}

Orvelo_Assortment_Db_Object *Orvelo_Assortment_Db_Object::instance()
{
    // Made at the first call; a static pointer runs no destructor, so the object lives until the
    // process ends.
    static Orvelo_Assortment_Db_Object *object = new Orvelo_Assortment_Db_Object;
    return object;
}

void Orvelo_Assortment_Db_Object::defineTable()
{
    using A = Orvelo_Assortment;
    // The columns come first, since the where definitions below look them up by name with
    // def.field().
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), A::FieldId, QMetaType::QUuid);
    // Declared with a boolean default: the DDL writes the dialect's literal.
    def.addField(QStringLiteral("AssortmentID"), A::FieldGln, QMetaType::QString, 50, QVariant(false));
    def.addField(QStringLiteral("ClientId"), A::FieldClientId, QMetaType::QUuid);
    def.addField(QStringLiteral("AssortmentName"), A::FieldName, QMetaType::QString, 50);
    def.addField(QStringLiteral("Label"), A::FieldLabel, QMetaType::QString, 50);
    def.addField(QStringLiteral("LogoId"), A::FieldLogoId, QMetaType::QString, 50);
    def.addField(QStringLiteral("SupplierId"), A::FieldSupplierId, QMetaType::QString, 50);
    def.addField(QStringLiteral("InternalSupplierId"), A::FieldInternalSupplierId, QMetaType::QUuid);
    def.addField(QStringLiteral("CustomerNumber"), A::FieldCustomerNumber, QMetaType::QString, 50);
    def.addField(QStringLiteral("Description"), A::FieldDescription, QMetaType::QString, 50);
    def.addField(QStringLiteral("AutoSync"), A::FieldAutoSync, QMetaType::Bool, 0, QVariant(0));
    def.addField(QStringLiteral("HerstellerKuerzel"), A::FieldHerstellerKuerzel, QMetaType::QString, 5);
    def.addField(QStringLiteral("Land"), A::FieldLand, QMetaType::QString, 10);
    def.addField(QStringLiteral("LanguageId"), 377, QMetaType::Int);
    def.addField(QStringLiteral("SortimentsIln"), A::FieldSortimentsIln, QMetaType::QString, 50);
    def.addField(QStringLiteral("ExportIln"), A::FieldExportIln, QMetaType::QString, 50);
    def.addField(QStringLiteral("SortimentsId"), A::FieldSortimentsId, QMetaType::QString, 50);
    def.addField(QStringLiteral("DATENAUSTAUSCHREFERENZ"), A::FieldDataExchangeReference, QMetaType::Int, 0,
                 QVariant(0));
    def.addField(QStringLiteral("KurzName"), A::FieldKurzName, QMetaType::QString, 50);
    def.addField(QStringLiteral("Ursprungskatalog"), A::FieldUrsprungskatalog, QMetaType::Bool);
    def.addField(QStringLiteral("GHKatalog"), A::FieldGhKatalog, QMetaType::Bool);
    def.addField(QStringLiteral("DoNotValidateDelProducts"), A::FieldDoNotValidateDelProducts, QMetaType::Bool);
    def.addField(QStringLiteral("Umsatzsteuer"), A::FieldUmsatzsteuer, QMetaType::QString, 10);

    const QString id = QStringLiteral("Id");
    const QString code = QStringLiteral("AssortmentID");
    const QString client = QStringLiteral("ClientId");
    // The number -1 stands for the definition used when a caller names none: selects then go by
    // client, updates by the row's Id.
    def.addWhere(client, -1);
    def.addUpdateWhere(id, -1);

    // A select with this definition reads the nine columns listed here; others, such as AutoSync
    // and InternalSupplierId, are not loaded.
    def.addWhere(code, ByAssortmentIdHeader);
    for (const char *column : {"Id", "AssortmentID", "ClientId", "AssortmentName", "Label", "LogoId",
                               "SupplierId", "CustomerNumber", "Description"})
        def.addSelectField(ByAssortmentIdHeader, def.field(QString::fromLatin1(column)));
    def.addWhere(id, AutoSyncById);
    def.addSelectField(AutoSyncById, def.field(QStringLiteral("AutoSync")));
    def.addWhere(id, ById);
    def.addWhere(client, AutoSyncOfClient);
    def.addWhere(QStringLiteral("AutoSync"), AutoSyncOfClient);
    def.addSelectField(AutoSyncOfClient, def.field(id));
    def.addSelectField(AutoSyncOfClient, def.field(code));
    def.addWhere(code, ByAssortmentId);
    def.addWhere(id, ByIdAll);
    // The order of the addWhere calls is the order in which the values are bound: client then code
    // here, code then client in the definition after it. poolAssortmentId binds in the first
    // order.
    def.addWhere(client, ByClientAndAssortmentId);
    def.addWhere(code, ByClientAndAssortmentId);
    def.addWhere(code, ByAssortmentIdAndClient);
    def.addWhere(client, ByAssortmentIdAndClient);
    def.addWhere(QStringLiteral("Label"), ByLabel);
    def.addWhere(QStringLiteral("HerstellerKuerzel"), ByHerstellerKuerzel);

    // Both actions cascade, so the database removes a client's assortments together with its row
    // in Clients.
    OV_ForeignKeyDef clientKey(client, QStringLiteral("Clients"), id, OV_ForeignKeyAction::Cascade,
                               OV_ForeignKeyAction::Cascade);
    clientKey.name = def.tableName() + QStringLiteral("_ClientId_fk_1");
    def.addForeignKey(clientKey);
    // Unique over the pair: a client can have one assortment with the code POOL, and another
    // client can still have its own.
    def.addIndex(OV_IndexDef(QStringLiteral("AssortmentID_clientId_idx"), {code, client}, true));
}

QUuid Orvelo_Assortment_Db_Object::poolAssortmentId()
{
    return poolAssortmentId(ORV_Db_Controller::instance()->clientId());
}

// A miss is not remembered, so a pool created later is found by the next call. Example: client A
// has a pool and B has none; asking for A, B and A again runs two queries, because the miss for B
// leaves the pair kept for A in place.
QUuid Orvelo_Assortment_Db_Object::poolAssortmentId(const QUuid &clientId)
{
    if (!m_poolAssortmentId.isNull() && m_poolClientId == clientId)
        return m_poolAssortmentId;
    const QList<Orvelo_Assortment> rows =
        select(QVariantList{QVariant(clientId), poolAssortmentCode()}, ByClientAndAssortmentId);
    if (rows.isEmpty())
        return QUuid();
    m_poolClientId = clientId;
    m_poolAssortmentId = rows.first().id();
    return m_poolAssortmentId;
}

void Orvelo_Assortment_Db_Object::takeError(const QString &prefix, const Orvelo_DB_BaseObject &other)
{
    setLastError(prefix + other.lastError());
    setLastErrorDetail(other.lastErrorDetail());
}

// Sets InternalSupplierId in the caller's assortment, which insertItem then writes, so this has to
// run before the assortment row is inserted.
bool Orvelo_Assortment_Db_Object::storeSupplier(Orvelo_Assortment &assortment)
{
    using S = OV_Supplier_DB_Object;
    OV_Supplier supplier = assortment.supplier();
    S suppliers;
    // An assortment without supplier data is no error: its InternalSupplierId stays as the caller
    // set it.
    if (!holdsData(supplier, suppliers))
        return true;
    // The lookup and the insert must use the connection on which insertAssortment opened its
    // transaction, or a rollback would not undo the supplier row.
    suppliers.setConnection(connection());
    const QString prefix = kInsertPrefix + suppliers.tableName() + kLineEnd;
    QList<OV_Supplier> found;
    const QVariantList names{supplier.value(S::FieldCompany), supplier.value(S::FieldFirstname),
                             supplier.value(S::FieldLastname)};
    if (!suppliers.select(found, names, S::WhereByName)) {
        takeError(prefix, suppliers);
        return false;
    }
    QUuid supplierId;
    if (found.isEmpty()) {
        supplierId = QUuid::createUuid();
        supplier.setValue(S::FieldId, supplierId);
        if (!suppliers.insertItem(supplier)) {
            takeError(prefix, suppliers);
            return false;
        }
    } else {
        // An existing supplier is used as it stands: its other columns are not updated from the
        // incoming record, and among several matches the first one returned is taken.
        supplierId = found.first().value(S::FieldId).toUuid();
    }
    assortment.setValue(Orvelo_Assortment::FieldInternalSupplierId, supplierId);
    return true;
}

bool Orvelo_Assortment_Db_Object::replaceTargetSystemLinks(const Orvelo_Assortment &assortment)
{
    using L = OV_AssortmentXTargetSystem_DB_Object;
    L links;
    links.setConnection(connection());
    const QString prefix = kInsertPrefix + links.tableName() + kLineEnd;
    // The old links go first, even when the assortment names no target system; it then ends up
    // with no links.
    if (!links.deleteRecords(L::WhereByAssortment, {{L::FieldAssortmentId, assortment.id()}})) {
        takeError(prefix, links);
        return false;
    }
    QList<OrveloItem> rows;
    for (const QUuid &targetSystemId : assortment.targetSystemIds()) {
        OrveloItem row;
        row.setValue(L::FieldAssortmentId, assortment.id());
        row.setValue(L::FieldTargetSystemId, targetSystemId);
        rows.append(row);
    }
    // An empty list counts as success and skips the insert.
    if (!rows.isEmpty() && !links.insert(rows)) {
        takeError(prefix, links);
        return false;
    }
    return true;
}

bool Orvelo_Assortment_Db_Object::insertAssortment(Orvelo_Assortment &assortment)
{
    clearLastError();
    OV_TransactionScope scope(connection());
    // Evaluation stops at the first step that returns false, so lastError() holds that step's
    // message and later steps do not run.
    const bool written = storeSupplier(assortment) && insertItem(assortment)
                         && replaceTargetSystemLinks(assortment);
    if (!written)
        scope.fail();
    // end() is called in both cases, since it stands first in the condition. Its error is reported
    // only when the three steps succeeded; after a failed step the earlier message is kept and
    // false is returned below.
    if (!scope.end() && written) {
        setLastError(kInsertPrefix + QStringLiteral("transaction failed: ") + scope.lastError());
        return false;
    }
    return written;
}
