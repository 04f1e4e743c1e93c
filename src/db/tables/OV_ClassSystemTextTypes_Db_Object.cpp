/*
 * Keeps the table of text types and answers id-to-name lookups from a cache shared by the whole
 * process. A lookup that finds the cache empty goes through readNames(), which reads the table or,
 * when that is empty, seeds it from the CSV resource. Only a result that is known to be in the
 * table is cached.
 */
#include "db/tables/OV_ClassSystemTextTypes_Db_Object.h"

#include "core/OV_CsvReader.h"

#include <QHash>
#include <QMetaType>
#include <QMultiHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

struct NameCache
{
    // Guards names; hold it for the check, the fill and the lookup alike.
    QMutex mutex;
    QHash<int, QString> names;
};

NameCache &nameCache()
{
    static NameCache cache;
    return cache;
}

// A later row with the same id replaces the earlier name, and an id that is not a number becomes
// 0.
void enterNames(QHash<int, QString> &names, const QList<OrveloItem> &rows)
{
    for (const OrveloItem &row : rows) {
        names.insert(row.value(OV_ClassSystemTextTypes_Db_Object::FieldId).toInt(),
                     row.value(OV_ClassSystemTextTypes_Db_Object::FieldType).toString());
    }
}

} // namespace

OV_ClassSystemTextTypes_Db_Object::OV_ClassSystemTextTypes_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_system_texttypes"));
}

OV_ClassSystemTextTypes_Db_Object *OV_ClassSystemTextTypes_Db_Object::instance()
{
    static auto *object = new OV_ClassSystemTextTypes_Db_Object;
    return object;
}

void OV_ClassSystemTextTypes_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::Int);
    def.addField(QStringLiteral("Type"), FieldType, QMetaType::QString, 40);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 150);
    def.addWhere(QStringLiteral("Id"), WhereId);
}

QList<OrveloItem> OV_ClassSystemTextTypes_Db_Object::defaultTextTypes()
{
    OV_CsvReader reader;
    QMultiHash<QString, QStringList> rows;
    QTextCodec *codec = nullptr;
    QList<OrveloItem> result;
    // An unreadable resource gives an empty list, which readNames() reports as a failure.
    if (!reader.readCsvFile(QStringLiteral(":/files/sysclass_texttypes.csv"), QStringLiteral(";"), rows, 0,
                            &codec))
        return result;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Skips the header line and lines with fewer than two cells, for which at(1) would be out
        // of range.
        if (it.key() == QLatin1String("Id") || it.value().size() <= 1)
            continue;
        OrveloItem item;
        item.setValue(FieldId, it.value().at(0).toInt());
        item.setValue(FieldType, it.value().at(1));
        result.append(item);
    }
    // QMultiHash iterates in no defined order, so sorting by id makes the seed order predictable.
    std::sort(result.begin(), result.end(), [](const OrveloItem &a, const OrveloItem &b) {
        return a.value(FieldId).toInt() < b.value(FieldId).toInt();
    });
    return result;
}

bool OV_ClassSystemTextTypes_Db_Object::fillBuiltinRows()
{
    // The names are dropped: only the seeding and its result count here, and the cache stays as it
    // was.
    QHash<int, QString> names;
    return readNames(names);
}

bool OV_ClassSystemTextTypes_Db_Object::readNames(QHash<int, QString> &names)
{
    QList<OrveloItem> rows;
    const bool selected = select(rows, {});
    if (selected && !rows.isEmpty()) {
        enterNames(names, rows);
        return true;
    }
    const QList<OrveloItem> seeds = defaultTextTypes();
    // Filled before the write is tried, so the caller still gets the built-in names when this
    // returns false.
    enterNames(names, seeds);
    // A failed read says nothing about the table: seeding it could overwrite
    // rows that exist.
    if (!selected || seeds.isEmpty())
        return false;
    QSqlQuery query(connection().database());
    return insertOrUpdate(query, seeds, -1, KeyMap());
}

QString OV_ClassSystemTextTypes_Db_Object::textTypeName(int id)
{
    NameCache &cache = nameCache();
    // Held during the table read too, so threads arriving together wait and then find the names.
    // QMutex is not recursive by default: nothing reached from readNames() may call
    // textTypeName().
    QMutexLocker lock(&cache.mutex);
    if (cache.names.isEmpty()) {
        QHash<int, QString> names;
        if (!instance()->readNames(names))
            return names.value(id);
        cache.names = names;
    }
    // Once filled, the cache is not read again, so a type added to the table later stays unknown
    // here and gives an empty string.
    return cache.names.value(id);
}
