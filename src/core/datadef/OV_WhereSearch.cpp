/*
 * Runs the column and table names of a saved search through OV_Identifier::check and gathers the
 * complaints.
 */
#include "core/datadef/OV_WhereSearch.h"

#include "core/datadef/OV_Identifier.h"

QStringList OV_WhereSearch::refusedNames() const
{
    QStringList errors;
    // There is no early return: one call covers all entries, and a search without entries gives an
    // empty list.
    for (const Entry &entry : entries) {
        OV_Identifier::check(QStringLiteral("search column"), entry.fieldName, errors);
        OV_Identifier::check(QStringLiteral("search table"), entry.tableName, errors, true);
        OV_Identifier::check(QStringLiteral("search local column"), entry.localField, errors);
        OV_Identifier::check(QStringLiteral("search foreign column"), entry.foreignField, errors);
        OV_Identifier::check(QStringLiteral("search foreign table"), entry.foreignTableName, errors, true);
    }
    return errors;
}
