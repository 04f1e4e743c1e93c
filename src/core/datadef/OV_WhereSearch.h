#pragma once
// The conditions of a saved search as a table definition turns them into
// conditions and joins of a where number: one entry per condition, and the
// marker of the part that holds only the conditions on other tables.
// The saved-search items convert themselves into this form.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class OV_WhereSearch
{
public:
    struct Entry
    {
        QString fieldName;
        QString tableName;
        int filterOperator = 0;
        QVariant value;
        bool orOperator = false;
        QString localField;
        QString foreignField;
        QString foreignTableName;
    };

    QList<Entry> entries;
    bool joinedPart = false;

    bool isEmpty() const { return entries.isEmpty(); }

    // Names of the entries that are not plain identifiers, as refusal texts.
    QStringList refusedNames() const;
};
