/*
 * Deletes rows and their dependants by walking the foreign keys from the starting table to the
 * tables that refer to it: each step wraps its condition into one for the referring table and
 * handles that table before deleting its own rows. The order matters, because a dependant's
 * condition selects from rows that must still be present in the table it refers to. The starting
 * condition appears exactly once in every statement, so the same value list is bound to each.
 */
#include "db/OV_DependantDelete.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <algorithm>

namespace {

struct Dependant
{
    QString table;
    OV_ForeignKeyDef key;
};

// Keys of registered tables present in the database that refer to table,
// in a fixed order.
QList<Dependant> dependantsOf(const QString &table, const QSet<QString> &present)
{
    const QHash<QString, OV_TableDef> all = OV_TableDefRegistry::all();
    QStringList names = all.keys();
    std::sort(names.begin(), names.end());
    QList<Dependant> result;
    for (const QString &name : std::as_const(names)) {
        // The database may report a table name in another case than the definition, so this match
        // ignores case; the reference table below is compared exactly.
        if (!present.contains(name.toLower()))
            continue;
        for (const OV_ForeignKeyDef &key : all.value(name).foreignKeys()) {
            if (key.referenceTable() == table && !key.fields().isEmpty())
                result.append({name, key});
        }
    }
    return result;
}

class Walk
{
public:
    Walk(Orvelo_DB_BaseObject &owner, const QVariantList &values)
        : m_sql(owner)
        , m_owner(owner)
    {
        for (const QVariant &value : values)
            m_values.append(m_sql.value(value));
        // A defined table the database lacks holds no rows.
        const QStringList tables = owner.connection().database().tables();
        for (const QString &table : tables)
            m_present.insert(table.toLower());
    }

    OV_Result<> remove(const QString &table, const QString &condition, QSet<QString> path)
    {
        path.insert(table);
        for (const Dependant &dependant : dependantsOf(table, m_present)) {
            // path is passed by value and holds only the tables from the start to this one. A
            // cyclic or self-referring key is not followed, which ends the recursion, yet a table
            // reached over two branches is handled in both, each time with that branch's
            // condition.
            if (path.contains(dependant.table))
                continue;
            const QString childCondition = referring(dependant.key, table, condition);
            // Stays a success for a key with any other action, for which no statement is run.
            OV_Result<> done;
            if (dependant.key.onDelete() == OV_ForeignKeyAction::Cascade)
                done = remove(dependant.table, childCondition, path);
            else if (dependant.key.onDelete() == OV_ForeignKeyAction::SetNull)
                done = setNull(dependant.table, dependant.key, childCondition);
            // Statements already run are not undone here; that is left to the caller's
            // transaction.
            if (!done)
                return done;
        }
        return run(QStringLiteral("DELETE FROM ") + m_sql.quote(table) + QStringLiteral(" WHERE ") + condition);
    }

private:
    // The rows of the key's table that refer to the rows of table meeting condition.
    QString referring(const OV_ForeignKeyDef &key, const QString &table, const QString &condition) const
    {
        // Quoting left out, a key from column P to column Id of table M and the condition "Id = ?"
        // give P IN (SELECT Id FROM M WHERE Id = ?). Two columns give (P,Q) IN (SELECT X,Y ...),
        // so both lists must keep the same order.
        QStringList own;
        QStringList referenced;
        for (const QString &field : key.fields()) {
            own.append(m_sql.quote(field));
            referenced.append(m_sql.quote(key.referenceField(field)));
        }
        const QString left = own.size() == 1 ? own.first() : QLatin1Char('(') + own.join(QLatin1Char(',')) + QLatin1Char(')');
        return left + QStringLiteral(" IN (SELECT ") + referenced.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
               + m_sql.quote(table) + QStringLiteral(" WHERE ") + condition + QLatin1Char(')');
    }

    // The rows themselves stay, so their own dependants are not visited.
    OV_Result<> setNull(const QString &table, const OV_ForeignKeyDef &key, const QString &condition)
    {
        QStringList sets;
        for (const QString &field : key.fields())
            sets.append(m_sql.quote(field) + QStringLiteral(" = NULL"));
        return run(QStringLiteral("UPDATE ") + m_sql.quote(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE ") + condition);
    }

    OV_Result<> run(const QString &statement)
    {
        if (m_sql.run(QStringLiteral("delete with dependants:"), statement, m_values))
            return {};
        // Without a message from the owner the statement takes its place, so a failure does not
        // come back with an empty error.
        const QString error = m_owner.lastError();
        return OV_ResultError(error.isEmpty() ? statement : error, statement);
    }

    OV_ArticleStatements m_sql;
    Orvelo_DB_BaseObject &m_owner;
    QVariantList m_values;
    QSet<QString> m_present;
};

} // namespace

namespace OV_DependantDelete {

OV_Result<> run(Orvelo_DB_BaseObject &owner, const QString &table, const QString &condition,
                const QVariantList &values)
{
    Walk walk(owner, values);
    return walk.remove(table, condition, {});
}

} // namespace OV_DependantDelete
