/*
 * Gives typed access to the values of an import profile: a getter converts what the item payload
 * holds under a column id, so an invalid value reads as a null id, empty text, 0 or false. The
 * JSON form goes through the same accessors, except for the assortment text, which has a member of
 * its own. One static table maps trigger codes to names and back.
 */
#include "core/items/OV_ImportProfile.h"

namespace {

struct TriggerRow
{
    int code;
    const char *name;
};

// The codes must stay equal to the Trigger values in the header. triggerRows hands the rows out as
// they stand here, so their order by code depends on this table.
constexpr TriggerRow profileTriggers[] = {
    {256, "manual"}, {257, "daily"}, {258, "weekly"}, {259, "monthly"}, {260, "hotfolder"},
};

} // namespace

OV_ImportProfile::OV_ImportProfile()
{
    setValue(FieldImportTrigger, int(TriggerManual));
    setValue(FieldActive, true);
    setValue(FieldSqlExecution, 0);
}

OV_ImportProfile::~OV_ImportProfile() = default;

QUuid OV_ImportProfile::id() const
{
    return value(FieldId).toUuid();
}

void OV_ImportProfile::setId(const QUuid &id)
{
    setValue(FieldId, id);
}

QString OV_ImportProfile::name() const
{
    return value(FieldName).toString();
}

void OV_ImportProfile::setName(const QString &name)
{
    setValue(FieldName, name);
}

QUuid OV_ImportProfile::assortmentId() const { return value(FieldAssortmentId).toUuid(); }
QString OV_ImportProfile::description() const { return value(FieldDescription).toString(); }
void OV_ImportProfile::setDescription(const QString &description) { setValue(FieldDescription, description); }
int OV_ImportProfile::importTrigger() const { return value(FieldImportTrigger).toInt(); }
void OV_ImportProfile::setImportTrigger(int trigger) { setValue(FieldImportTrigger, trigger); }
QString OV_ImportProfile::importPath() const { return value(FieldImportPath).toString(); }
void OV_ImportProfile::setImportPath(const QString &path) { setValue(FieldImportPath, path); }
QString OV_ImportProfile::logfilePath() const { return value(FieldLogfilePath).toString(); }
QString OV_ImportProfile::sqlfilePath() const { return value(FieldSqlfilePath).toString(); }
int OV_ImportProfile::sqlExecution() const { return value(FieldSqlExecution).toInt(); }
bool OV_ImportProfile::active() const { return value(FieldActive).toBool(); }
bool OV_ImportProfile::consistencyCheck() const { return value(FieldConsistencyCheck).toBool(); }
bool OV_ImportProfile::deleteOldPrices() const { return value(FieldDeleteOldPrices).toBool(); }
bool OV_ImportProfile::dataStatusCheck() const { return value(FieldDataStatusCheck).toBool(); }

QJsonObject OV_ImportProfile::writeJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("id"), id().toString(QUuid::WithBraces));
    object.insert(QLatin1String("name"), name());
    object.insert(QLatin1String("description"), description());
    object.insert(QLatin1String("assortmentId"), m_assortmentText);
    return object;
}

// A key the object lacks reads as empty text, so it clears its field instead of keeping the old
// value, and a missing or malformed id becomes a null id.
void OV_ImportProfile::readJson(const QJsonObject &object)
{
    setId(QUuid::fromString(object.value(QLatin1String("id")).toString()));
    setName(object.value(QLatin1String("name")).toString());
    setDescription(object.value(QLatin1String("description")).toString());
    m_assortmentText = object.value(QLatin1String("assortmentId")).toString();
}

// A linear search is enough for five rows: 257 gives "daily", while 300 matches no row and gives a
// null string.
QString OV_ImportProfile::triggerName(int code)
{
    for (const TriggerRow &row : profileTriggers) {
        if (row.code == code)
            return QString::fromLatin1(row.name);
    }
    return QString();
}

// The comparison is exact and case-sensitive: "daily" gives 257, "Daily" gives -1.
int OV_ImportProfile::triggerCode(const QString &name)
{
    for (const TriggerRow &row : profileTriggers) {
        if (name == QLatin1String(row.name))
            return row.code;
    }
    return -1;
}

QList<QPair<int, QString>> OV_ImportProfile::triggerRows()
{
    QList<QPair<int, QString>> rows;
    for (const TriggerRow &row : profileTriggers)
        rows.append({row.code, QString::fromLatin1(row.name)});
    return rows;
}
