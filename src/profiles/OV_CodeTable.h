#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// A fixed table of codes and their names, read both ways; rows keep the
// order they were given in (for choice lists).
class OV_CodeTable
{
public:
    OV_CodeTable(std::initializer_list<std::pair<int, const char *>> rows);

    // The name of a code; empty when the table does not hold it.
    QString name(int code) const;
    // The code of a name; fallback when the table does not hold it.
    int code(const QString &name, int fallback) const;
    bool contains(int code) const { return m_names.contains(code); }
    const QHash<int, QString> &names() const { return m_names; }
    const QList<int> &codes() const { return m_order; }

private:
    QHash<int, QString> m_names;
    QHash<QString, int> m_codes;
    QList<int> m_order;
};
