#pragma once
// Positional values of a prepared query, written in place once the query
// holds them. Qt 6.4's QSqlResult::bindValue formats a ":n" name and looks
// it up in a hash for every value; a bulk insert spent a tenth of its time
// there. A position the query does not hold yet (the first execution after
// prepare) still goes through QSqlQuery::bindValue, so the result's names
// and binding mode are the ones it sets; later executions only replace the
// values, as bindValue itself would.

#include <QSqlQuery>
#include <QVariant>

class OV_BoundValues
{
public:
    explicit OV_BoundValues(QSqlQuery &query);

    // Binds value at position pos (an input value).
    void bind(int pos, const QVariant &value)
    {
        if (m_values && pos < m_values->size())
            (*m_values)[pos] = value;
        else
            m_query.bindValue(pos, value, QSql::In);
    }

private:
    QSqlQuery &m_query;
    // The values the query's result holds; none without a result.
    QVariantList *m_values = nullptr;
};
