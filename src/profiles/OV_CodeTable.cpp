/*
 * Fills two hashes and an order list from one row list, so lookups work by code and by name.
 */
#include "profiles/OV_CodeTable.h"

OV_CodeTable::OV_CodeTable(std::initializer_list<std::pair<int, const char *>> rows)
{
    // If a code or name occurs twice, the later row wins in its hash, while m_order keeps both.
    for (const auto &row : rows) {
        const QString name = QString::fromLatin1(row.second);
        m_names.insert(row.first, name);
        m_codes.insert(name, row.first);
        m_order.append(row.first);
    }
}

QString OV_CodeTable::name(int code) const { return m_names.value(code); }

int OV_CodeTable::code(const QString &name, int fallback) const { return m_codes.value(name, fallback); }
