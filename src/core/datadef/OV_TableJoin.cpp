#include "core/datadef/OV_TableJoin.h"

#include "core/datadef/OV_Identifier.h"

#include <QJsonValue>
#include <QSharedData>

class OV_TableJoinData : public QSharedData
{
public:
    QString name;
    QString tableName;
    QString alias;
    QString sourceTable;
    QString tableField;
    QString field;
    QString tableField2;
    QString field2;
    QList<OV_SqlField> fields;
    QList<int> fieldIds;
    int joinType = OV_TableJoin::Left;
    QList<OV_WhereElement> whereElements;
    QList<OV_WhereElement> onElements;
};

OV_TableJoin::OV_TableJoin() : d(new OV_TableJoinData) {}
OV_TableJoin::OV_TableJoin(const OV_TableJoin &other) = default;
OV_TableJoin &OV_TableJoin::operator=(const OV_TableJoin &other) = default;
OV_TableJoin::~OV_TableJoin() = default;

QString OV_TableJoin::name() const { return d->name; }
QString OV_TableJoin::tableName() const { return d->tableName; }
QString OV_TableJoin::alias() const { return d->alias; }
QString OV_TableJoin::sourceTable() const { return d->sourceTable; }
QString OV_TableJoin::tableField() const { return d->tableField; }
QString OV_TableJoin::field() const { return d->field; }
QString OV_TableJoin::tableField2() const { return d->tableField2; }
QString OV_TableJoin::field2() const { return d->field2; }
QList<OV_SqlField> OV_TableJoin::fields() const { return d->fields; }
QList<int> OV_TableJoin::fieldIds() const { return d->fieldIds; }
int OV_TableJoin::joinType() const { return d->joinType; }
QList<OV_WhereElement> OV_TableJoin::whereElements() const { return d->whereElements; }
QList<OV_WhereElement> OV_TableJoin::onElements() const { return d->onElements; }

// QSharedDataPointer detaches on every non-const access.
void OV_TableJoin::setName(const QString &name) { d->name = name; }
void OV_TableJoin::setTableName(const QString &table) { d->tableName = table; }
void OV_TableJoin::setAlias(const QString &alias) { d->alias = alias; }
void OV_TableJoin::setSourceTable(const QString &table) { d->sourceTable = table; }
void OV_TableJoin::setTableField(const QString &column) { d->tableField = column; }
void OV_TableJoin::setField(const QString &column) { d->field = column; }
void OV_TableJoin::setTableField2(const QString &column) { d->tableField2 = column; }
void OV_TableJoin::setField2(const QString &column) { d->field2 = column; }
void OV_TableJoin::setFields(const QList<OV_SqlField> &fields) { d->fields = fields; }
void OV_TableJoin::setFieldIds(const QList<int> &ids) { d->fieldIds = ids; }
void OV_TableJoin::setJoinType(int type) { d->joinType = type; }
void OV_TableJoin::setWhereElements(const QList<OV_WhereElement> &elements) { d->whereElements = elements; }
void OV_TableJoin::addWhereElement(const OV_WhereElement &element) { d->whereElements.append(element); }
void OV_TableJoin::setOnElements(const QList<OV_WhereElement> &elements) { d->onElements = elements; }
void OV_TableJoin::addOnElement(const OV_WhereElement &element) { d->onElements.append(element); }

void OV_TableJoin::addWhere(const QString &column, int filterOperator, const QVariant &value)
{
    addWhereElement(OV_WhereElement(column, filterOperator, value));
}

QString OV_TableJoin::joinKeyword() const
{
    switch (d->joinType) {
    case Left: return QStringLiteral("LEFT JOIN ");
    case Right: return QStringLiteral("RIGHT JOIN ");
    case Inner: return QStringLiteral("INNER JOIN ");
    case Full: return QStringLiteral("FULL JOIN ");
    default: return QString();
    }
}

QString OV_TableJoin::aliasOrTableName() const
{
    return d->alias.isEmpty() ? d->tableName : d->alias;
}

bool OV_TableJoin::hasSecondCondition() const
{
    return !d->tableField2.isEmpty() && !d->field2.isEmpty();
}

QStringList OV_TableJoin::refusedNames() const
{
    QStringList errors;
    OV_Identifier::check(QStringLiteral("joined table"), d->tableName, errors, true);
    OV_Identifier::check(QStringLiteral("join alias"), d->alias, errors);
    OV_Identifier::check(QStringLiteral("join source table"), d->sourceTable, errors, true);
    for (const QString &column : {d->tableField, d->field, d->tableField2, d->field2})
        OV_Identifier::check(QStringLiteral("join column"), column, errors);
    for (const OV_SqlField &field : d->fields)
        OV_Identifier::check(QStringLiteral("joined column"), field.name(), errors);
    return errors;
}

void OV_TableJoin::listFromJson(const QJsonArray &array, QList<OV_TableJoin> &list)
{
    for (const QJsonValue &element : array) {
        OV_TableJoin join;
        join.fromJson(element.toObject());
        list.append(join);
    }
}

void OV_TableJoin::fromJson(const QJsonObject &object)
{
    const auto text = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };
    d->name = text("name");
    d->tableName = text("tableName");
    d->tableField = text("tableField");
    d->field = text("field");
    d->tableField2 = text("tableField2");
    d->field2 = text("field2");
    OV_SqlField::listFromJson(object.value(QLatin1String("fields")).toArray(), d->fields);
}
