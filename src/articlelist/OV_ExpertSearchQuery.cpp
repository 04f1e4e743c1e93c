/*
 * Splits a search into field and flag conditions, runs each kind and combines the EAN sets they
 * give. Refused conditions end the run before the connection is used. The pool and the client's
 * assortments are read next and handed to the table object before it gets the search. Each failure
 * returns with the errors filled, the EANs empty and active still true.
 */
#include "articlelist/OV_ExpertSearchQuery.h"

#include "articlelist/OV_ArticleSearch_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QList>

namespace {

using QueryEntry = ExpertSearchDefEntry;

bool expertSearchIsFlag(const ExpertSearchDefEntry &entry)
{
    return entry.value(QueryEntry::FieldFieldName).toString().toLower() == QLatin1String("flag");
}

} // namespace

OV_ExpertSearchQuery::OV_ExpertSearchQuery(const Orvelo_DB_Connection &connection, const QUuid &clientId)
    : m_connection(connection)
    , m_clientId(clientId)
{
}

OV_ExpertSearchQuery::Result OV_ExpertSearchQuery::run(ExpertSearchDef &search, const QUuid &assortmentId) const
{
    Result result;
    // Held as a separate list, because setEntries below replaces the entries of the search.
    const QList<ExpertSearchDefEntry> all = search.entries();
    // The dialog gives every condition the same scope: the first one's.
    const int level = all.isEmpty() ? -1 : all.first().value(QueryEntry::FieldLevel).toInt();
    QUuid inAssortment;
    QList<ExpertSearchDefEntry> fields;
    QList<ExpertSearchDefEntry> flags;
    for (const ExpertSearchDefEntry &entry : all) {
        // The first assortment that is not null wins, and later entries cannot change it.
        if (inAssortment.isNull())
            inAssortment = entry.value(QueryEntry::FieldInAssortment).toUuid();
        if (expertSearchIsFlag(entry))
            flags.prepend(entry);
        else
            fields.append(entry);
    }
    // The caller's search stays split this way even when the run ends early below.
    search.setEntries(fields);
    search.setFlagEntries(flags);
    result.active = !fields.isEmpty() || !flags.isEmpty();
    if (!result.active)
        return result;

    result.errors = OV_ArticleSearch_Db_Object::refusals(fields, false)
                    + OV_ArticleSearch_Db_Object::refusals(flags, true);
    if (!result.errors.isEmpty())
        return result;

    OV_ArticleSearch_Db_Object table;
    table.setConnection(m_connection);
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_connection);
    const QUuid pool = assortments.poolAssortmentId(m_clientId);
    QList<QUuid> clientAssortments;
    QList<Orvelo_Assortment> rows;
    if (assortments.select(rows, QVariantList{QVariant(m_clientId)})) {
        for (const Orvelo_Assortment &row : std::as_const(rows))
            clientAssortments.append(row.id());
    } else {
        result.errors.append(assortments.lastError());
        return result;
    }
    table.setPool(pool, clientAssortments);

    ExpertSearchDef fieldPart = search;
    if (!table.setSearch(fieldPart, level, inAssortment)) {
        result.errors = table.errors();
        return result;
    }
    const QSet<QString> fieldEans = table.fieldSearch(assortmentId);
    const QSet<QString> flagEans = flags.isEmpty() ? QSet<QString>() : table.flagSearch(assortmentId, flags);
    // Checked once after both searches, before either set reaches the result.
    result.errors = table.errors();
    if (!result.ok())
        return result;
    // A side without conditions does not restrict the other.
    if (!table.hasFieldConditions())
        result.eans = flagEans;
    else if (flags.isEmpty())
        result.eans = fieldEans;
    else
        result.eans = fieldEans & flagEans;
    // Field EANs {1, 2} and flag EANs {2, 3} give {2}; without flag conditions the result is {1,
    // 2}, without field conditions {2, 3}.
    return result;
}
