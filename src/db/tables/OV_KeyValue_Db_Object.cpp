/*
 * Serves small tables of integer codes with their texts, both as table objects and as built-in row
 * lists. forName() makes one object per table name and registers it; registered() only looks
 * there, and keysByValue() uses it to read a table and cache the rows reversed, from text to key.
 * The built-in lists are function-local statics that builtinRows() picks by table name, in the
 * shape syncRows() takes for writing. Registry and cache have separate mutexes: keysByValue()
 * locks the cache first and the registry second, so code holding the registry lock must not call
 * it.
 */
#include "db/tables/OV_KeyValue_Db_Object.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>

#include <utility>

namespace {

using Rows = QHash<int, QString>;

// KeyValueRegistry of the objects by table name. Objects are never deleted.
struct KeyValueRegistry
{
    QMutex mutex;
    QHash<QString, OV_KeyValue_Db_Object *> objects;
};

KeyValueRegistry &keyValueRegistry()
{
    static KeyValueRegistry instance;
    return instance;
}

// Value cache of keysByValue: table -> (Value -> Key).
struct ValueCache
{
    QMutex mutex;
    QHash<QString, QHash<QString, int>> maps;
};

ValueCache &valueCache()
{
    static ValueCache instance;
    return instance;
}

// The "SusTypes" pairs in their listed order (key 130 is not used).
const QList<std::pair<int, const char *>> &sustainabilityPairs()
{
    // Keys and texts both have to be unique, because the maps built from this list run in both
    // directions. The Value column is declared with 50 characters; the longest text here,
    // productionWithReducedEnergyConsumption, has 38.
    static const QList<std::pair<int, const char *>> pairs = {
        {100, "productDatasheet"},
        {101, "repairableProduct"},
        {102, "sparepartsAvailable"},
        {103, "refillable"},
        {104, "performanceClaims"},
        {105, "reachAnnexXIVrelevant"},
        {106, "reachAnnexXIVlargerpoint1"},
        {107, "reachAnnexXVIIrelevant"},
        {108, "popRelevant"},
        {109, "productIsVegan"},
        {110, "plasticfreePackaging"},
        {111, "pvcFreeProduct"},
        {112, "plasticfreeProduct"},
        {113, "hasRecycledPreOrPostContent"},
        {114, "recyclableProduct"},
        {115, "recyclablePackagings"},
        {116, "reusableProduct"},
        {117, "secondhandProduct"},
        {118, "expansionModulesAvailable"},
        {119, "packagingMadeOfMonomaterial"},
        {120, "wasteAndRecyclableMaterials"},
        {121, "dismantlableProduct"},
        {122, "productionWithReducedEnergyConsumption"},
        {123, "compostableProduct"},
        {124, "ecodesignProduct"},
        {125, "calculationMethod"},
        {126, "dataSource"},
        {127, "nameOfVerifyingOrganization"},
        {128, "verifiedByThirdParties"},
        {129, "typeReferenceProduct"},
        {131, "lifeCycle"},
        {132, "pfasProduct"},
        {133, "organicCultivationProduct"},
        {134, "upcycledProduct"},
        {135, "safetyDataSheet"},
    };
    return pairs;
}

struct SustainabilityMaps
{
    QHash<QString, int> keys;
    QHash<int, QString> names;
};

// Built once, on first use, under the thread-safe static; never changed.
const SustainabilityMaps &sustainabilityMaps()
{
    static const SustainabilityMaps maps = [] {
        SustainabilityMaps built;
        for (const auto &pair : sustainabilityPairs())
            built.keys.insert(QString::fromLatin1(pair.second), pair.first);
        // Inverts the finished map instead of walking the pairs again, so the two directions
        // agree: a text listed twice would keep just its last key in both. The pair {126,
        // "dataSource"} gives keys["dataSource"] = 126 and then names[126] = "dataSource".
        for (auto it = built.keys.cbegin(); it != built.keys.cend(); ++it)
            built.names.insert(it.value(), it.key());
        return built;
    }();
    return maps;
}

} // namespace

OV_KeyValue_Db_Object::OV_KeyValue_Db_Object(const QString &tableName, QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(tableName);
}

// Passes the table name on, since this class serves many tables and the name alone tells them
// apart. The new object is not entered in the registry, so registered() keeps returning the one
// forName() made.
Orvelo_DB_BaseObject *OV_KeyValue_Db_Object::newTableObject() const
{
    return new OV_KeyValue_Db_Object(tableName());
}

void OV_KeyValue_Db_Object::defineTable()
{
    tableDefinition.addPrimaryKeyField(QStringLiteral("Key"), FieldKey, QMetaType::Int);
    tableDefinition.addField(QStringLiteral("Value"), FieldValue, QMetaType::QString, 50);
    // The id -1 is the same one syncRows() hands to insertOrUpdate(), so the two have to change
    // together.
    tableDefinition.addUpdateWhere(QStringLiteral("Key"), -1);
}

OV_KeyValue_Db_Object *OV_KeyValue_Db_Object::forName(const QString &tableName)
{
    // Runs before the registry is locked, so the first caller builds the sustainability maps
    // without making other threads wait for the registry.
    staticLists();
    KeyValueRegistry &reg = keyValueRegistry();
    // Lookup and insertion share one lock, so two threads asking for the same new name cannot each
    // register an object. The mutex is not recursive: nothing reached from the constructor below
    // may call forName() or registered().
    QMutexLocker locker(&reg.mutex);
    if (OV_KeyValue_Db_Object *object = reg.objects.value(tableName))
        return object;
    // Has no parent, so no QObject tree deletes it and the pointers handed out stay valid.
    auto *object = new OV_KeyValue_Db_Object(tableName);
    reg.objects.insert(tableName, object);
    return object;
}

OV_KeyValue_Db_Object *OV_KeyValue_Db_Object::registered(const QString &tableName)
{
    KeyValueRegistry &reg = keyValueRegistry();
    QMutexLocker locker(&reg.mutex);
    return reg.objects.value(tableName);
}

QHash<QString, int> OV_KeyValue_Db_Object::keysByValue(const QString &tableName)
{
    ValueCache &cache = valueCache();
    // Stays locked through the database read below. Threads that ask for the same table at once
    // wait for the first one and then find its map, instead of each reading the table.
    QMutexLocker locker(&cache.mutex);
    const auto found = cache.maps.constFind(tableName);
    if (found != cache.maps.cend())
        return found.value();
    // An unregistered name returns before anything is cached, so a later call can still succeed
    // once forName() has made the object.
    OV_KeyValue_Db_Object *object = registered(tableName);
    if (!object)
        return {};
    QHash<QString, int> map;
    QList<OrveloItem> rows;
    // A failed read is not remembered: the next call reads again.
    if (!object->select(rows, QVariantList()))
        return map;
    // If two rows hold the same Value, the row read later wins. Rows (10, "Delta") and (20,
    // "Complete") become "Delta" -> 10 and "Complete" -> 20.
    for (const OrveloItem &row : rows)
        map.insert(row.value(FieldValue).toString(), row.value(FieldKey).toInt());
    // A successful read of an empty table is cached as well. Nothing in this class drops an entry,
    // so rows written later, for instance by syncRows(), do not show up in a map that is already
    // cached.
    cache.maps.insert(tableName, map);
    return map;
}

const QHash<QString, int> &OV_KeyValue_Db_Object::sustainabilityTypeKeys()
{
    return sustainabilityMaps().keys;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::sustainabilityTypeNames()
{
    return sustainabilityMaps().names;
}

void OV_KeyValue_Db_Object::staticLists()
{
    sustainabilityMaps();
}

const QHash<int, QString> &OV_KeyValue_Db_Object::importTriggers()
{
    static const Rows rows = {{256, QStringLiteral("manual")},
                              {257, QStringLiteral("daily")},
                              {258, QStringLiteral("weekly")},
                              {259, QStringLiteral("monthly")},
                              {260, QStringLiteral("hotfolder")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::textGroups()
{
    static const Rows rows = {{10, QStringLiteral("ARTIKELTEXTE")}, {20, QStringLiteral("MEDIENTEXTE")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::articleTextTypes()
{
    // These rows and those of mediaTextTypes() go into the same table, so a key may occur in one
    // of the two lists only. The gap from 386 to 395 is taken by the media texts.
    static const Rows rows = {{377, QStringLiteral("TEXT1")},
                              {378, QStringLiteral("TEXT2")},
                              {379, QStringLiteral("BONTEXT")},
                              {380, QStringLiteral("BONKURZTEXT")},
                              {381, QStringLiteral("MARKENNAME")},
                              {382, QStringLiteral("ARTIKELNAME")},
                              {383, QStringLiteral("MARKETINGNAME")},
                              {384, QStringLiteral("HERSTELLER")},
                              {385, QStringLiteral("FUNKTIONSBEZEICHNUNG")},
                              {396, QStringLiteral("VERWENDUNGSHINWEIS")},
                              {397, QStringLiteral("AUFBEWAHRUNGSHINWEIS")},
                              {398, QStringLiteral("DATENNUTZUNG")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::mediaTextTypes()
{
    static const Rows rows = {{386, QStringLiteral("UEBERSCHRIFT")},
                              {387, QStringLiteral("GATTUNG")},
                              {388, QStringLiteral("LANGTEXT")},
                              {389, QStringLiteral("LANGTEXTGETRENNT")},
                              {390, QStringLiteral("KURZTEXT")},
                              {391, QStringLiteral("MARKETINGTEXT")},
                              {392, QStringLiteral("KATALOGTEXT")},
                              {393, QStringLiteral("HINTERGRUNDTEXT")},
                              {394, QStringLiteral("WEBTEXT")},
                              {395, QStringLiteral("KEYWORDS")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::groupTypes()
{
    static const Rows rows = {{359, QStringLiteral("System")}, {360, QStringLiteral("User")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::mappingTypes()
{
    static const Rows rows = {{10, QStringLiteral("Export Mapping")},
                              {20, QStringLiteral("Import Mapping")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::importActions()
{
    // Codes are unique within one table only: 10 is "delete" here, "Delta" in exportModes() and
    // "Export Mapping" in mappingTypes(). A key has to be kept together with its table.
    static const Rows rows = {{10, QStringLiteral("delete")},
                              {20, QStringLiteral("update")},
                              {30, QStringLiteral("updateCreate")},
                              {40, QStringLiteral("create")},
                              {50, QStringLiteral("updateCreateByPool")},
                              {60, QStringLiteral("delProductsNotInMaster")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::exportModes()
{
    // Key 0 is a real row. QHash::value() also gives 0 for a missing text in a Value -> Key map,
    // so a lookup there needs another default or contains() to tell "None" from an unknown text.
    static const Rows rows = {{0, QStringLiteral("None")},
                              {10, QStringLiteral("Delta")},
                              {20, QStringLiteral("Complete")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::exportStates()
{
    static const Rows rows = {{0, QStringLiteral("None")},
                              {10, QStringLiteral("Pending")},
                              {20, QStringLiteral("Processed")},
                              {30, QStringLiteral("Refused")}};
    return rows;
}

const QHash<int, QString> &OV_KeyValue_Db_Object::eanTypes()
{
    static const Rows rows = {{10, QStringLiteral("HAUPTARTIKEL")},
                              {11, QStringLiteral("ZUSATZEAN")},
                              {12, QStringLiteral("ZUBEHOER")},
                              {13, QStringLiteral("CROSS_SELLING")},
                              {14, QStringLiteral("KOMPONENTEN")},
                              {15, QStringLiteral("NONPUBLICGLN")}};
    return rows;
}

QStringList OV_KeyValue_Db_Object::tableNames()
{
    // Has to match the names builtinRows() knows; a name added only here would get an empty list
    // there.
    return {QStringLiteral("ImportTriggers"), QStringLiteral("TextGroups"),
            QStringLiteral("TextTypes"),      QStringLiteral("GroupTypes"),
            QStringLiteral("MappingTypes"),   QStringLiteral("ImportActions"),
            QStringLiteral("ExportModes"),    QStringLiteral("ExportStates"),
            QStringLiteral("SusTypes"),       QStringLiteral("EANTypes")};
}

QHash<int, QString> OV_KeyValue_Db_Object::builtinRows(const QString &tableName)
{
    // Stores pointers, which is sound because each function returns a reference to a static that
    // lives as long as the process. A function returning its list by value could not be entered
    // here.
    static const QHash<QString, const Rows *> lists = {
        {QStringLiteral("ImportTriggers"), &importTriggers()},
        {QStringLiteral("TextGroups"), &textGroups()},
        {QStringLiteral("GroupTypes"), &groupTypes()},
        {QStringLiteral("MappingTypes"), &mappingTypes()},
        {QStringLiteral("ImportActions"), &importActions()},
        {QStringLiteral("ExportModes"), &exportModes()},
        {QStringLiteral("ExportStates"), &exportStates()},
        {QStringLiteral("SusTypes"), &sustainabilityTypeNames()},
        {QStringLiteral("EANTypes"), &eanTypes()},
    };
    if (tableName == QLatin1String("TextTypes")) {
        Rows both = articleTextTypes();
        // Merges into the local copy, leaving the static article list unchanged. The key ranges do
        // not overlap, so 12 article and 10 media types give 22 rows; on a shared key the media
        // text would replace the article text.
        both.insert(mediaTextTypes());
        return both;
    }
    // An unknown name yields a null pointer, which the next line turns into an empty list.
    const Rows *rows = lists.value(tableName);
    return rows ? *rows : Rows();
}

bool OV_KeyValue_Db_Object::syncRows(const QHash<int, QString> &rows)
{
    QList<OrveloItem> items;
    items.reserve(rows.size());
    // QHash has no fixed order, so the rows are written in arbitrary order and nothing may depend
    // on their sequence.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        OrveloItem item;
        item.setValue(FieldKey, it.key());
        item.setValue(FieldValue, it.value());
        items.append(item);
    }
    // Bound to this object's own connection. Qt allows a connection to be used only in the thread
    // it belongs to, so that also decides where this may be called.
    QSqlQuery query(connection().database());
    return insertOrUpdate(query, items, -1, KeyMap());
}
