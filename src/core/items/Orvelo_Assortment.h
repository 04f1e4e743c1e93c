#pragma once

#include "core/items/OV_Supplier.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

class Orvelo_AssortmentData;

// The catalogue of one supplier for one client (a row of "Assortments").
// The values live in a record of typed members that copies share until one
// of them writes; the field ids are the column ids of the Assortments table.
class Orvelo_Assortment : public OrveloItem
{
public:
    enum Field {
        FieldId = 356,
        FieldIdUuid = 357,
        FieldGln = 358,
        FieldClientId = 359,
        FieldClientIdUuid = 360,
        FieldName = 361,
        FieldLabel = 362,
        FieldLogoId = 363,
        FieldSupplierId = 364,
        FieldInternalSupplierId = 365,
        FieldCustomerNumber = 366,
        FieldDescription = 367,
        FieldAutoSync = 368,
        FieldHerstellerKuerzel = 369,
        FieldLand = 370,
        FieldSortimentsIln = 371,
        FieldExportIln = 372,
        FieldDataExchangeReference = 373,
        FieldSortimentsId = 374,
        FieldKurzName = 375,
        FieldUrsprungskatalog = 376,
        FieldGhKatalog = 378,
        FieldDoNotValidateDelProducts = 379,
        FieldUmsatzsteuer = 380
    };

    Orvelo_Assortment();
    Orvelo_Assortment(const Orvelo_Assortment &other);
    // Shares the other assortment's record; this item's payload stays as it was.
    Orvelo_Assortment &operator=(const Orvelo_Assortment &other);
    ~Orvelo_Assortment() override;

    using OrveloItem::fromJson;
    using OrveloItem::setValue;
    using OrveloItem::toJson;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;

    const QUuid &id() const;
    void setId(const QUuid &id);
    QString gln() const;
    void setGln(const QString &gln);
    QUuid clientId() const;
    void setClientId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
    QString label() const;
    void setLabel(const QString &label);
    QString herstellerKuerzel() const;
    void setHerstellerKuerzel(const QString &text);
    QString land() const;
    void setLand(const QString &land);
    QString sortimentsIln() const;
    // The GLN an exchange file names the assortment by (SORTIMENTSILN): its
    // own, else the assortment's GLN (the pool's is "POOL").
    QString exchangeIln() const;
    void setSortimentsIln(const QString &iln);
    QString exportIln() const;
    void setExportIln(const QString &iln);
    QString sortimentsId() const;
    void setSortimentsId(const QString &id);
    int dataExchangeReference() const;
    OV_Supplier supplier() const;
    void setSupplier(const OV_Supplier &supplier);
    QList<QUuid> targetSystemIds() const;
    void setTargetSystemIds(const QList<QUuid> &ids);

    // The JSON form of assortment lists in files.
    static QJsonObject toJson(const Orvelo_Assortment &assortment);
    static void fromJson(const QJsonObject &object, Orvelo_Assortment &assortment);
    static QJsonArray listToJson(const QList<Orvelo_Assortment> &list);
    static void listFromJson(const QJsonArray &array, QList<Orvelo_Assortment> &list);

    // Name -> field id (the ten named fields).
    static const QHash<QString, int> &assortmentFieldIds();
    static void initFieldTable();

private:
    QExplicitlySharedDataPointer<Orvelo_AssortmentData> r;
};

Q_DECLARE_METATYPE(Orvelo_Assortment)
