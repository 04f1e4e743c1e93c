#pragma once
// A business relation of a customer as the web service reports it
// ("businessRelations" of "v2/customers"): the supplier's identifiers and
// names, and the delivery options of the relation. All three are implicitly
// shared values.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class ORV_RelationSupplierData;
class ORV_DeliveryOptionsData;
class ORV_BusinessRelationData;

class ORV_RelationSupplier
{
public:
    // The eight texts, in column order.
    enum Text { Gln, SupplierId, CustomerNumber, Label, Name, Name2, Name3, HasInventory, TextCount };

    ORV_RelationSupplier();
    ORV_RelationSupplier(const ORV_RelationSupplier &other);
    ORV_RelationSupplier &operator=(const ORV_RelationSupplier &other);
    ~ORV_RelationSupplier();

    QString text(Text which) const;
    void setText(Text which, const QString &value);
    // The JSON key of a text ("gln", "supplierId", ...).
    static QString jsonKey(Text which);

    // Sets all eight texts; a missing member or one that is no string gives "".
    void fromJson(const QJsonObject &object);

private:
    QSharedDataPointer<ORV_RelationSupplierData> d;
};

class ORV_DeliveryOptions
{
public:
    ORV_DeliveryOptions();
    ORV_DeliveryOptions(const ORV_DeliveryOptions &other);
    ORV_DeliveryOptions &operator=(const ORV_DeliveryOptions &other);
    ~ORV_DeliveryOptions();

    QHash<int, bool> flagOptions() const;
    QHash<int, QStringList> listOptions() const;

    // Adds the object's options: a boolean member as a flag option, a
    // non-empty array as a list option; other members are skipped.
    void fromJson(const QJsonObject &object);

    // The process-wide running number of an option name: 0 for the first
    // name ever seen, then counting up; a name keeps its number.
    static int runningNumberOf(const QString &name);
    static QString optionName(int id);

private:
    QSharedDataPointer<ORV_DeliveryOptionsData> d;
};

class ORV_BusinessRelation
{
public:
    ORV_BusinessRelation();
    ORV_BusinessRelation(const ORV_BusinessRelation &other);
    ORV_BusinessRelation &operator=(const ORV_BusinessRelation &other);
    ~ORV_BusinessRelation();

    ORV_RelationSupplier supplier() const;
    void setSupplier(const ORV_RelationSupplier &supplier);
    ORV_DeliveryOptions deliveryOptions() const;
    void setDeliveryOptions(const ORV_DeliveryOptions &options);

private:
    QSharedDataPointer<ORV_BusinessRelationData> d;
};

// Appends one relation per element of the array, in array order; the list
// is not cleared first.
void businessRelationsFromJson(const QJsonArray &array, QList<ORV_BusinessRelation> &relations);
