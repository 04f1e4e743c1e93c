#include "core/items/Orvelo_Assortment.h"

#include "core/items/OV_UuidValue.h"

#include <QJsonValue>
#include <QSharedData>

class Orvelo_AssortmentData : public QSharedData
{
public:
    QUuid id;
    QString gln;
    QUuid clientId;
    QUuid internalSupplierId;
    QString name;
    QString label;
    QString logoId;
    QString supplierId;
    QString customerNumber;
    QString description;
    bool autoSync = false;
    QString herstellerKuerzel;
    QString land;
    QString sortimentsIln;
    QString exportIln;
    QString sortimentsId;
    QString kurzName;
    qint32 dataExchangeReference = 0;
    qint32 ursprungskatalog = 0;
    qint32 ghKatalog = 0;
    bool doNotValidateDelProducts = false;
    QString umsatzsteuer = QStringLiteral("");
    OV_Supplier supplier;
    QList<QUuid> targetSystemIds;

    // The text member of a field id, or none.
    QString *text(int fieldId)
    {
        switch (fieldId) {
        case Orvelo_Assortment::FieldGln: return &gln;
        case Orvelo_Assortment::FieldName: return &name;
        case Orvelo_Assortment::FieldLabel: return &label;
        case Orvelo_Assortment::FieldLogoId: return &logoId;
        case Orvelo_Assortment::FieldSupplierId: return &supplierId;
        case Orvelo_Assortment::FieldCustomerNumber: return &customerNumber;
        case Orvelo_Assortment::FieldDescription: return &description;
        case Orvelo_Assortment::FieldHerstellerKuerzel: return &herstellerKuerzel;
        case Orvelo_Assortment::FieldLand: return &land;
        case Orvelo_Assortment::FieldSortimentsIln: return &sortimentsIln;
        case Orvelo_Assortment::FieldExportIln: return &exportIln;
        case Orvelo_Assortment::FieldSortimentsId: return &sortimentsId;
        case Orvelo_Assortment::FieldKurzName: return &kurzName;
        default: return nullptr;
        }
    }
    const QString *text(int fieldId) const { return const_cast<Orvelo_AssortmentData *>(this)->text(fieldId); }

    qint32 *number(int fieldId)
    {
        switch (fieldId) {
        case Orvelo_Assortment::FieldDataExchangeReference: return &dataExchangeReference;
        case Orvelo_Assortment::FieldUrsprungskatalog: return &ursprungskatalog;
        case Orvelo_Assortment::FieldGhKatalog: return &ghKatalog;
        default: return nullptr;
        }
    }
    const qint32 *number(int fieldId) const { return const_cast<Orvelo_AssortmentData *>(this)->number(fieldId); }
};

Orvelo_Assortment::Orvelo_Assortment()
    : r(new Orvelo_AssortmentData)
{
}

Orvelo_Assortment::Orvelo_Assortment(const Orvelo_Assortment &other) = default;

Orvelo_Assortment &Orvelo_Assortment::operator=(const Orvelo_Assortment &other)
{
    r = other.r;
    return *this;
}

Orvelo_Assortment::~Orvelo_Assortment() = default;

bool Orvelo_Assortment::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (QString *text = r->text(fieldId)) {
        *text = value.toString();
        return true;
    }
    if (qint32 *number = r->number(fieldId)) {
        *number = value.toInt();
        return true;
    }
    switch (fieldId) {
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldIdUuid: r->id = value.toUuid(); return true;
    case FieldClientId: r->clientId = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldClientIdUuid: r->clientId = value.toUuid(); return true;
    case FieldInternalSupplierId: r->internalSupplierId = value.toUuid(); return true;
    case FieldAutoSync: r->autoSync = value.toBool(); return true;
    case FieldDoNotValidateDelProducts: r->doNotValidateDelProducts = value.toBool(); return true;
    case FieldUmsatzsteuer: {
        bool isNumber = false;
        value.toFloat(&isNumber);
        if (isNumber)
            r->umsatzsteuer = value.toString();
        return true;
    }
    default:
        return false;
    }
}

bool Orvelo_Assortment::setValue(const QString &name, const QVariant &value)
{
    return setValue(assortmentFieldIds().value(name, 0), value);
}

QVariant Orvelo_Assortment::value(int fieldId) const
{
    if (const QString *text = r->text(fieldId))
        return *text;
    if (const qint32 *number = r->number(fieldId))
        return *number;
    switch (fieldId) {
    case FieldId:
    case FieldIdUuid: return r->id;
    case FieldClientId:
    case FieldClientIdUuid: return r->clientId;
    case FieldInternalSupplierId: return r->internalSupplierId;
    case FieldAutoSync: return r->autoSync;
    case FieldDoNotValidateDelProducts: return r->doNotValidateDelProducts;
    case FieldUmsatzsteuer: return r->umsatzsteuer;
    default: return false;
    }
}

QVariant Orvelo_Assortment::value(const QString &name) const
{
    return value(assortmentFieldIds().value(name, 0));
}

const QUuid &Orvelo_Assortment::id() const { return r->id; }
void Orvelo_Assortment::setId(const QUuid &id) { r.detach(); r->id = id; }
QString Orvelo_Assortment::gln() const { return r->gln; }
void Orvelo_Assortment::setGln(const QString &gln) { r.detach(); r->gln = gln; }
QUuid Orvelo_Assortment::clientId() const { return r->clientId; }
void Orvelo_Assortment::setClientId(const QUuid &id) { r.detach(); r->clientId = id; }
QString Orvelo_Assortment::name() const { return r->name; }
void Orvelo_Assortment::setName(const QString &name) { r.detach(); r->name = name; }
QString Orvelo_Assortment::label() const { return r->label; }
void Orvelo_Assortment::setLabel(const QString &label) { r.detach(); r->label = label; }
QString Orvelo_Assortment::herstellerKuerzel() const { return r->herstellerKuerzel; }
void Orvelo_Assortment::setHerstellerKuerzel(const QString &text) { r.detach(); r->herstellerKuerzel = text; }
QString Orvelo_Assortment::land() const { return r->land; }
void Orvelo_Assortment::setLand(const QString &land) { r.detach(); r->land = land; }
QString Orvelo_Assortment::sortimentsIln() const { return r->sortimentsIln; }
QString Orvelo_Assortment::exchangeIln() const { return r->sortimentsIln.isEmpty() ? r->gln : r->sortimentsIln; }
void Orvelo_Assortment::setSortimentsIln(const QString &iln) { r.detach(); r->sortimentsIln = iln; }
QString Orvelo_Assortment::exportIln() const { return r->exportIln; }
void Orvelo_Assortment::setExportIln(const QString &iln) { r.detach(); r->exportIln = iln; }
QString Orvelo_Assortment::sortimentsId() const { return r->sortimentsId; }
void Orvelo_Assortment::setSortimentsId(const QString &id) { r.detach(); r->sortimentsId = id; }
int Orvelo_Assortment::dataExchangeReference() const { return r->dataExchangeReference; }
OV_Supplier Orvelo_Assortment::supplier() const { return r->supplier; }
void Orvelo_Assortment::setSupplier(const OV_Supplier &supplier) { r.detach(); r->supplier = supplier; }
QList<QUuid> Orvelo_Assortment::targetSystemIds() const { return r->targetSystemIds; }

void Orvelo_Assortment::setTargetSystemIds(const QList<QUuid> &ids)
{
    if (&ids == &r->targetSystemIds)
        return;
    r.detach();
    r->targetSystemIds = ids;
}

namespace {
const QString kAssortmentIdKey = QStringLiteral("Id");
const QString kGln = QStringLiteral("AssortmentId");
const QString kName = QStringLiteral("Name");
const QString kLabel = QStringLiteral("Label");
const QString kSupplierId = QStringLiteral("SupplierId");
const QString kCustomerNumber = QStringLiteral("CustomerNumber");
const QString kDescription = QStringLiteral("Description");
const QString kAutoSync = QStringLiteral("AutoSync");
const QString kHerstellerKuerzel = QStringLiteral("HerstellerKuerzel");
const QString kLand = QStringLiteral("Land");
const QString kSortimentsIln = QStringLiteral("SORTIMENTSILN");
const QString kExportIln = QStringLiteral("EXPORTILN");
const QString kSortimentsId = QStringLiteral("SORTIMENTSID");
const QString kKurzName = QStringLiteral("KurzName");
const QString kUrsprungskatalog = QStringLiteral("Ursprungskatalog");
const QString kGhKatalog = QStringLiteral("GHKatalog");
}

QJsonObject Orvelo_Assortment::toJson(const Orvelo_Assortment &assortment)
{
    const Orvelo_AssortmentData &a = *assortment.r;
    QJsonObject object;
    object.insert(kAssortmentIdKey, a.id.toString(QUuid::WithoutBraces));
    object.insert(kGln, a.gln);
    object.insert(kName, a.name);
    object.insert(kLabel, a.label);
    object.insert(kSupplierId, a.supplierId);
    object.insert(kCustomerNumber, a.customerNumber);
    object.insert(kDescription, a.description);
    object.insert(kAutoSync, a.autoSync);
    object.insert(kHerstellerKuerzel, a.herstellerKuerzel);
    object.insert(kLand, a.land);
    object.insert(kSortimentsIln, a.sortimentsIln);
    object.insert(kExportIln, a.exportIln);
    object.insert(kSortimentsId, a.sortimentsId);
    object.insert(kKurzName, a.kurzName);
    object.insert(kUrsprungskatalog, a.ursprungskatalog);
    object.insert(kGhKatalog, a.ghKatalog);
    return object;
}

void Orvelo_Assortment::fromJson(const QJsonObject &object, Orvelo_Assortment &assortment)
{
    assortment.r.detach();
    Orvelo_AssortmentData &a = *assortment.r;
    a.id = QUuid::fromString(object.value(kAssortmentIdKey).toString());
    a.gln = object.value(kGln).toString();
    a.name = object.value(kName).toString();
    a.label = object.value(kLabel).toString();
    a.supplierId = object.value(kSupplierId).toString();
    a.customerNumber = object.value(kCustomerNumber).toString();
    a.description = object.value(kDescription).toString();
    a.autoSync = object.value(kAutoSync).toBool();
    a.herstellerKuerzel = object.value(kHerstellerKuerzel).toString();
    a.land = object.value(kLand).toString();
    a.sortimentsIln = object.value(kSortimentsIln).toString();
    a.exportIln = object.value(kExportIln).toString();
    a.sortimentsId = object.value(kSortimentsId).toString();
    a.kurzName = object.value(kKurzName).toString();
    a.ursprungskatalog = object.value(kUrsprungskatalog).toInt();
    a.ghKatalog = object.value(kGhKatalog).toInt();
}

QJsonArray Orvelo_Assortment::listToJson(const QList<Orvelo_Assortment> &list)
{
    QJsonArray array;
    for (const Orvelo_Assortment &assortment : list)
        array.append(toJson(assortment));
    return array;
}

void Orvelo_Assortment::listFromJson(const QJsonArray &array, QList<Orvelo_Assortment> &list)
{
    for (const QJsonValue &element : array) {
        Orvelo_Assortment assortment;
        fromJson(element.toObject(), assortment);
        list.append(assortment);
    }
}

const QHash<QString, int> &Orvelo_Assortment::assortmentFieldIds()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("AssortmentID"), FieldGln},
        {QStringLiteral("ClientId"), FieldClientId},
        {QStringLiteral("AssortmentName"), FieldName},
        {QStringLiteral("Label"), FieldLabel},
        {QStringLiteral("LogoId"), FieldLogoId},
        {QStringLiteral("SupplierId"), FieldSupplierId},
        {QStringLiteral("CustomerNumber"), FieldCustomerNumber},
        {QStringLiteral("Description"), FieldDescription},
        {QStringLiteral("AutoSync"), FieldAutoSync},
    };
    return table;
}

void Orvelo_Assortment::initFieldTable()
{
    assortmentFieldIds();
}
