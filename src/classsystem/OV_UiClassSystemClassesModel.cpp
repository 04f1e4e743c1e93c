#include "classsystem/OV_UiClassSystemClassesModel.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassifiationClassesModel.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <algorithm>

namespace {
namespace uiclasses {

const QString dataDefName = QStringLiteral("UiClassSystemClass");
constexpr int classIdColumn = 10306;
constexpr int parentIdColumn = 10309;

Orvelo_DB_Object<OrveloItem> *classificationTable()
{
    return dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
        OV_DataObjectManager::instance()->getDbObject(QStringLiteral("Classification")));
}

} // namespace uiclasses
} // namespace

// ---- OV_UiClassSystemClass ----

OV_UiClassSystemClass::OV_UiClassSystemClass()
{
    registerDataDef();
    OrveloItem::setDataDef(uiclasses::dataDefName);
}

OV_UiClassSystemClass::~OV_UiClassSystemClass() = default;

void OV_UiClassSystemClass::registerDataDef()
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    if (manager->hasDataDef(uiclasses::dataDefName))
        return;
    OV_DataDef def;
    def.setDataDefId(uiclasses::dataDefName);
    const QHash<QString, int> ids {{QStringLiteral("System"), FieldSystem},
                                   {QStringLiteral("Class"), FieldClass},
                                   {QStringLiteral("Classcode"), FieldClassCode}};
    QHash<int, QString> names;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        names.insert(it.value(), it.key());
    def.setFieldIdsByName(ids);
    def.setFieldNamesById(names);
    manager->addDataDef(def);
}

void OV_UiClassSystemClass::setDataDef(const QString &dataDefId)
{
    registerDataDef();
    OrveloItem::setDataDef(dataDefId);
}

QVariant OV_UiClassSystemClass::value(int fieldId) const
{
    if (fieldId == FieldRecord)
        return QVariant::fromValue(const_cast<OrveloItem *>(&m_record));
    return OrveloItem::value(fieldId);
}

// ---- OV_UiClassSystemClassesModel ----

OV_UiClassSystemClassesModel::OV_UiClassSystemClassesModel(QObject *parent)
    : OV_ItemModel<OV_UiClassSystemClass>(parent)
{
    OV_UiClassSystemClass::registerDataDef();
    columns = {OV_UiClassSystemClass::FieldSystem, OV_UiClassSystemClass::FieldClass,
               OV_UiClassSystemClass::FieldClassCode};
    headerTexts = {{OV_UiClassSystemClass::FieldSystem, tr("System Name")},
                   {OV_UiClassSystemClass::FieldClass, tr("Class Name")},
                   {OV_UiClassSystemClass::FieldClassCode, tr("Class Code")}};
    editable = true;
}

OV_UiClassSystemClassesModel::~OV_UiClassSystemClassesModel() = default;

Qt::ItemFlags OV_UiClassSystemClassesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (index.column() == 2)
        result |= Qt::ItemIsEditable;
    return result;
}

bool OV_UiClassSystemClassesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const bool codeEdit = (role == Qt::EditRole || role == Qt::DisplayRole) && index.column() == 2;
    if (role != OV_UiClassSystemClass::FieldClassCode && !codeEdit)
        return OV_ItemModel<OV_UiClassSystemClass>::setData(index, value, role);
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    setClassCode(index, value.toString());
    Q_EMIT articleDataStatusChanged();
    return true;
}

void OV_UiClassSystemClassesModel::setItems(const QList<OrveloItem> &records)
{
    QHash<QString, OV_ClassSystem> unused = OV_ClassSystemManager::instance()->classSystemsByName();
    QList<OV_UiClassSystemClass> filled;
    filled.reserve(records.size() + unused.size());
    for (const OrveloItem &record : records) {
        OV_UiClassSystemClass row;
        const QString system = record.value(QStringLiteral("System")).toString();
        row.setValue(OV_UiClassSystemClass::FieldSystem, system);
        row.setValue(OV_UiClassSystemClass::FieldClassCode, record.value(QStringLiteral("GroupId")).toString());
        const auto found = unused.constFind(system);
        if (found != unused.constEnd()) {
            const QUuid systemId = found->id();
            row.setValue(OV_UiClassSystemClass::FieldSystemId, systemId);
            unused.remove(system);
            const OrveloItem cls = OV_ClassSystemManager::instance()
                                       ->classesOfSystem(systemId)
                                       .value(record.value(QStringLiteral("GroupId")).toString());
            const QString name = OV_ClassifiationClassesModel::className(cls);
            if (!name.isEmpty())
                row.setValue(OV_UiClassSystemClass::FieldClass, name);
            row.setValue(OV_UiClassSystemClass::FieldClassId, cls.value(uiclasses::classIdColumn));
            row.setValue(OV_UiClassSystemClass::FieldParentClassId, cls.value(uiclasses::parentIdColumn));
        }
        row.setClassificationRecord(record);
        filled.append(row);
    }
    // The systems without a record, by name: a stable order.
    QStringList names = unused.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        OV_UiClassSystemClass row;
        row.setValue(OV_UiClassSystemClass::FieldSystem, name);
        row.setValue(OV_UiClassSystemClass::FieldSystemId, unused.value(name).id());
        filled.append(row);
    }
    // As many rows as shown: replaced in place, so that the views keep their
    // current row, selection and scroll position.
    if (!filled.isEmpty() && filled.size() == rows.size()) {
        rows = filled;
        Q_EMIT dataChanged(index(0, 0), index(int(rows.size()) - 1, columnCount() - 1), {});
        return;
    }
    beginResetModel();
    rows = filled;
    endResetModel();
}

QList<OrveloItem> OV_UiClassSystemClassesModel::items() const
{
    QList<OrveloItem> result;
    for (const OV_UiClassSystemClass &row : rows) {
        const OrveloItem &record = row.classificationRecord();
        if (!record.value(QStringLiteral("System")).toString().isEmpty())
            result.append(record);
    }
    return result;
}

void OV_UiClassSystemClassesModel::setClassCode(const QModelIndex &index, const QString &code)
{
    const int r = index.row();
    if (!index.isValid() || r < 0 || r >= rows.size())
        return;
    OV_UiClassSystemClass &row = rows[r];
    OrveloItem &record = row.classificationRecord();
    const bool removal = code.isEmpty();
    const QVariant storedId = record.value(QStringLiteral("Id"));
    const QString key = code.left(8);

    // The class of the code in the row's class system.
    OrveloItem cls;
    const QUuid systemId = row.value(OV_UiClassSystemClass::FieldSystemId).toUuid();
    if (!removal && !systemId.isNull())
        cls = OV_ClassSystemManager::instance()->classesOfSystem(systemId).value(key);
    const QString name = OV_ClassifiationClassesModel::className(cls);
    if (removal || !name.isEmpty()) {
        OV_ItemModel<OV_UiClassSystemClass>::setData(this->index(r, 1), name, OV_UiClassSystemClass::FieldClass);
        OV_ItemModel<OV_UiClassSystemClass>::setData(this->index(r, 1), cls.value(uiclasses::classIdColumn),
                                                     OV_UiClassSystemClass::FieldClassId);
        OV_ItemModel<OV_UiClassSystemClass>::setData(this->index(r, 1), cls.value(uiclasses::parentIdColumn),
                                                     OV_UiClassSystemClass::FieldParentClassId);
    }
    OV_ItemModel<OV_UiClassSystemClass>::setData(this->index(r, 2), key, OV_UiClassSystemClass::FieldClassCode);

    if (record.value(QStringLiteral("System")).toString().isEmpty()) {
        if (parentField != -1 && !removal)
            record.setValue(parentField, parentValue);
        if (!removal) {
            record.setDataDef(QStringLiteral("Classification"));
            record.setState(OrveloItem::StateNew);
            record.setValue(QStringLiteral("System"), row.value(OV_UiClassSystemClass::FieldSystem));
        }
    }
    record.setValue(QStringLiteral("GroupDescription"), row.value(OV_UiClassSystemClass::FieldClass).toString());
    record.setValue(QStringLiteral("GroupId"), row.value(OV_UiClassSystemClass::FieldClassCode).toString());
    if (submitPolicy != 0)
        return;

    Orvelo_DB_Object<OrveloItem> *table = uiclasses::classificationTable();
    if (!table) {
        lastError = QStringLiteral("no table object for Classification");
        Q_EMIT error(QStringLiteral("OV_UiClassSystemClassesModel update/insert failed: ") + lastError, QString(), 1);
        return;
    }
    bool ok = true;
    if (removal) {
        // A record never stored (or already removed) has no row to delete.
        if (Qt5Compat::isNull(storedId) || record.state() == OrveloItem::StateNew)
            return;
        OrveloItem copy = record;
        copy.setValue(QStringLiteral("Id"), storedId);
        ok = table->deleteRecords(copy, -1);
        // The next code inserts the record again.
        if (ok)
            record.setState(OrveloItem::StateNew);
    } else {
        if (Qt5Compat::isNull(record.value(QStringLiteral("Id")))
            || (record.state() == OrveloItem::StateNew && !hasCompleteViewKey(record)))
            return;
        ok = record.state() == OrveloItem::StateNew ? table->insertItem(record)
                                                     : table->updateItem(OrveloItem(record), -1, {});
        if (ok)
            record.setState(OrveloItem::StateUnchanged);
    }
    if (ok) {
        record.clearOriginalValues();
        Q_EMIT dataSaved();
        return;
    }
    lastError = table->lastError();
    Q_EMIT error(QStringLiteral("OV_UiClassSystemClassesModel update/insert failed: ") + table->lastError()
                     + QStringLiteral("\r\n") + OrveloItem::valuesToString(record),
                 QString(), 1);
}
