#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The ids a fixed list of field names has in a definition's name table (0
// for a name the table lacks), as value(name) resolves them. Resolved again
// for any table that is not the one they came from: another definition, a
// definition loaded again, a table changed since (the copy held here makes
// a changed table detach). One instance serves one thread.
class OV_NamedFieldIds
{
public:
    explicit OV_NamedFieldIds(const QStringList &names)
        : m_names(names)
        , m_ids(names.size(), 0)
    {
    }

    // The ids in table, in the order of the names.
    const QList<int> &in(const QHash<QString, int> &table)
    {
        if (!m_table.isSharedWith(table)) {
            m_table = table;
            for (qsizetype i = 0; i < m_names.size(); ++i)
                m_ids[i] = table.value(m_names.at(i), 0);
        }
        return m_ids;
    }

private:
    QStringList m_names;
    QHash<QString, int> m_table;
    QList<int> m_ids;
};
