/*
 * Turns the JSON of business relations into implicitly shared value objects.
 * businessRelationsFromJson walks the array, lets a fresh supplier and a fresh options object read
 * their own sub-objects, and packs both into a relation. Suppliers keep their texts in a fixed
 * array indexed by an enum, while options are keyed by numbers handed out at run time. Those
 * numbers come from one registry shared by the whole process and guarded by a mutex, so options of
 * different relations can be compared by number.
 */
#include "core/items/ORV_BusinessRelation.h"

#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedData>

#include <array>

class ORV_RelationSupplierData : public QSharedData
{
public:
    std::array<QString, ORV_RelationSupplier::TextCount> texts;
};

class ORV_DeliveryOptionsData : public QSharedData
{
public:
    QHash<int, bool> flags;
    QHash<int, QStringList> lists;
};

class ORV_BusinessRelationData : public QSharedData
{
public:
    ORV_RelationSupplier supplier;
    ORV_DeliveryOptions options;
};

// ---- supplier ----

ORV_RelationSupplier::ORV_RelationSupplier() : d(new ORV_RelationSupplierData) {}
// The copy operations and the destructor are defaulted here and not in the header, because
// QSharedDataPointer needs the complete data class to copy, detach or delete it.
ORV_RelationSupplier::ORV_RelationSupplier(const ORV_RelationSupplier &other) = default;
ORV_RelationSupplier &ORV_RelationSupplier::operator=(const ORV_RelationSupplier &other) = default;
ORV_RelationSupplier::~ORV_RelationSupplier() = default;

QString ORV_RelationSupplier::text(Text which) const
{
    return which >= 0 && which < TextCount ? d->texts[which] : QString();
}

void ORV_RelationSupplier::setText(Text which, const QString &value)
{
    // Checked before the record is touched: the non-const access to d detaches it, so an index out
    // of range neither writes nor costs a copy.
    if (which >= 0 && which < TextCount)
        d->texts[which] = value;
}

QString ORV_RelationSupplier::jsonKey(Text which)
{
    // The order must match enum Text, since the enum value is the index. A new text needs its
    // entry here at the same position and before TextCount.
    static const std::array<QString, TextCount> keys = {
        QStringLiteral("gln"),  QStringLiteral("supplierId"), QStringLiteral("customerNumber"),
        QStringLiteral("label"), QStringLiteral("name"),      QStringLiteral("name2"),
        QStringLiteral("name3"), QStringLiteral("hasInventory")};
    return which >= 0 && which < TextCount ? keys[which] : QString();
}

void ORV_RelationSupplier::fromJson(const QJsonObject &object)
{
    for (int i = 0; i < TextCount; ++i) {
        // A missing member comes back as undefined and is written as an empty text like any
        // non-string, so reading into a used object leaves no old text behind. A number such as
        // 4711 for "customerNumber" also gives "".
        const QJsonValue member = object.value(jsonKey(Text(i)));
        setText(Text(i), member.isString() ? member.toString() : QString());
    }
}

// ---- delivery options ----

namespace {

// The two containers are inverses: names.at(ids.value(name)) is name again. Entries are only
// added, so a number once handed out stays valid until the process ends.
struct OptionRegistry
{
    QMutex mutex;
    QHash<QString, int> ids;
    QStringList names;
};

OptionRegistry &optionRegistry()
{
    static OptionRegistry registry;
    return registry;
}

} // namespace

ORV_DeliveryOptions::ORV_DeliveryOptions() : d(new ORV_DeliveryOptionsData) {}
ORV_DeliveryOptions::ORV_DeliveryOptions(const ORV_DeliveryOptions &other) = default;
ORV_DeliveryOptions &ORV_DeliveryOptions::operator=(const ORV_DeliveryOptions &other) = default;
ORV_DeliveryOptions::~ORV_DeliveryOptions() = default;

QHash<int, bool> ORV_DeliveryOptions::flagOptions() const { return d->flags; }
QHash<int, QStringList> ORV_DeliveryOptions::listOptions() const { return d->lists; }

int ORV_DeliveryOptions::runningNumberOf(const QString &name)
{
    OptionRegistry &registry = optionRegistry();
    QMutexLocker lock(&registry.mutex);
    const auto found = registry.ids.constFind(name);
    if (found != registry.ids.constEnd())
        return found.value();
    // The next number is the current length of names, which makes it the index of the name
    // appended below. The first name gets 0, the second 1, and asking for the first again gives 0.
    // Search and insertion share one lock, otherwise two threads could give the same number twice.
    // Numbers depend on the order in which names turn up, so they mean nothing in another run.
    const int id = int(registry.names.size());
    registry.ids.insert(name, id);
    registry.names.append(name);
    return id;
}

QString ORV_DeliveryOptions::optionName(int id)
{
    OptionRegistry &registry = optionRegistry();
    QMutexLocker lock(&registry.mutex);
    // A number never handed out, negative ones included, gives an empty string.
    return registry.names.value(id);
}

void ORV_DeliveryOptions::fromJson(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue member = it.value();
        // Numbers are requested only inside the branches that store something, so skipped members
        // do not enter the registry. Reading a second object into the same options merges: equal
        // names of the same kind are replaced, the rest stays.
        if (member.isBool()) {
            d->flags.insert(runningNumberOf(it.key()), member.toBool());
        } else if (member.isArray()) {
            const QJsonArray array = member.toArray();
            // An empty array does not clear a list read earlier under the same name.
            if (array.isEmpty())
                continue;
            QStringList texts;
            // Elements that are no strings become empty texts instead of being dropped, so
            // positions are kept: ["a", 5] gives "a" and "".
            for (const QJsonValue &element : array)
                texts.append(element.isString() ? element.toString() : QString());
            d->lists.insert(runningNumberOf(it.key()), texts);
        }
    }
}

// ---- relation ----

ORV_BusinessRelation::ORV_BusinessRelation() : d(new ORV_BusinessRelationData) {}
ORV_BusinessRelation::ORV_BusinessRelation(const ORV_BusinessRelation &other) = default;
ORV_BusinessRelation &ORV_BusinessRelation::operator=(const ORV_BusinessRelation &other) = default;
ORV_BusinessRelation::~ORV_BusinessRelation() = default;

ORV_RelationSupplier ORV_BusinessRelation::supplier() const { return d->supplier; }
void ORV_BusinessRelation::setSupplier(const ORV_RelationSupplier &supplier) { d->supplier = supplier; }
ORV_DeliveryOptions ORV_BusinessRelation::deliveryOptions() const { return d->options; }
void ORV_BusinessRelation::setDeliveryOptions(const ORV_DeliveryOptions &options) { d->options = options; }

void businessRelationsFromJson(const QJsonArray &array, QList<ORV_BusinessRelation> &relations)
{
    for (const QJsonValue &element : array) {
        // An element that is no object becomes an empty one here and still yields a relation, with
        // empty texts and no options. The list therefore grows by exactly the array's size.
        const QJsonObject object = element.toObject();
        ORV_RelationSupplier supplier;
        supplier.fromJson(object.value(QStringLiteral("supplier")).toObject());
        ORV_DeliveryOptions options;
        options.fromJson(object.value(QStringLiteral("deliveryOptions")).toObject());
        ORV_BusinessRelation relation;
        relation.setSupplier(supplier);
        relation.setDeliveryOptions(options);
        relations.append(relation);
    }
}
