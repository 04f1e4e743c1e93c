/*
 * Builds one INSERT ... SELECT head from the field definitions of a table and its history table,
 * then runs it with conditions given by the caller. The constructor settles the column lists once;
 * copy appends the condition, prepares the statement if needed and binds the values. Binding goes
 * by position, so the select list, m_changeOrder and the caller's values must keep the order of
 * the question marks.
 */
#include "datastate/OV_HistoryCopy.h"

#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlError>
#include <QSqlQuery>

OV_HistoryCopy::OV_HistoryCopy(Orvelo_DB_BaseObject &table)
    : m_table(table)
{
    const OV_SqlDialect &dialect = table.dialect();
    Orvelo_DB_BaseObject *history = table.historyObject();
    QStringList sourceNames;
    for (const OV_SqlField &field : table.fields()) {
        if (!field.name().contains(QLatin1Char('.')))
            sourceNames.append(field.name());
    }
    QStringList targets;
    for (const OV_SqlField &field : history->fields()) {
        const QString name = field.name();
        const int fieldId = history->tableDef().fieldId(name);
        if (fieldId == Orvelo_DB_BaseObject::changeIdFieldId || fieldId == Orvelo_DB_BaseObject::changeDateFieldId) {
            m_select.append(QStringLiteral("?"));
            m_changeOrder.append(fieldId);
        } else if (sourceNames.contains(name)) {
            m_select.append(dialect.quote(name));
        } else {
            // A history column with neither a change value nor a source column is left out of both
            // lists, so targets and m_select stay equally long and matched by position.
            continue;
        }
        targets.append(dialect.quote(name));
    }
    m_insertHead = QStringLiteral("INSERT INTO ") + dialect.quote(history->tableName()) + QStringLiteral(" (")
                   + targets.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + m_select.join(QLatin1Char(','))
                   + QStringLiteral(" FROM ") + dialect.quote(table.tableName());
}

OV_HistoryCopy::~OV_HistoryCopy() = default;

OV_Result<int> OV_HistoryCopy::copy(const QString &where, const QVariantList &values, const QUuid &changeId,
                                    const QDateTime &changeDate)
{
    Orvelo_DB_Connection &connection = m_table.connection();
    // The lookup adds an empty entry for a new condition. It is filled only after a successful
    // prepare and erased otherwise, so a later call prepares again.
    std::unique_ptr<QSqlQuery> &prepared = m_prepared[where];
    if (!prepared) {
        auto fresh = std::make_unique<QSqlQuery>(connection.database());
        if (!fresh->prepare(m_insertHead + where)) {
            const QString failure = fresh->lastError().text();
            m_prepared.erase(where);
            return OV_ResultError(failure);
        }
        prepared = std::move(fresh);
    }
    QSqlQuery &query = *prepared;
    const OV_SqlDriver driver(connection.driverName());
    // The select list precedes the condition in the text, so the change values take the first
    // positions. With two change columns and one condition value, that value is bound at position
    // 2.
    int position = 0;
    for (int fieldId : std::as_const(m_changeOrder)) {
        query.bindValue(position++, fieldId == Orvelo_DB_BaseObject::changeIdFieldId
                                        ? m_table.uuidToSqlValue(changeId)
                                        : OV_SqlValue::toSql(changeDate, QMetaType::QDateTime, m_table.dialect(), driver));
    }
    for (const QVariant &value : values)
        query.bindValue(position++, value);
    if (!query.exec())
        return OV_ResultError(query.lastError().text());
    return query.numRowsAffected();
}
