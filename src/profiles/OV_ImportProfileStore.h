#pragma once

#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_MappingDefinition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Import profiles with their entries in "ImportProfiles" and
// "ImportProfileEntries", and what a profile's export to a file collects:
// its assortments, mappings, constraints and replace lists.
class OV_ImportProfileStore
{
public:
    explicit OV_ImportProfileStore(const Orvelo_DB_Connection &connection);

    // The profile, none when no profile has the id, or the read's failure.
    OV_Result<std::optional<OV_ImportProfile>> load(const QUuid &id);
    // The profile row and its entries in one transaction: entries get the
    // profile's id, entries stored before but no longer listed are deleted.
    // Nothing is written when any step fails.
    OV_Result<> save(const OV_ImportProfile &profile);
    // The profile and (by the tables' cascade) its entries.
    OV_Result<> remove(const QUuid &id);

    // Each walks the entries in order, goes on past a missing row and
    // gives false when one was missing, or the failure of a read. An entry
    // without assortment (the article pool) finds none. Mappings,
    // constraints and replace lists are read by blocks of ids; a failed
    // read of a block ends the call.
    OV_Result<bool> collectAssortments(const OV_ImportProfile &profile, QHash<QUuid, Orvelo_Assortment> &assortments);
    OV_Result<bool> collectMappingsAndConstraints(const OV_ImportProfile &profile,
                                                  QHash<QUuid, OV_MappingDefinition> &mappings,
                                                  QList<OV_ImportConstraint> &constraints);
    OV_Result<bool> collectReplaceLists(const OV_ImportProfile &profile, QList<OV_ImportReplaceList> &lists);
    // The same with the entries' mappings already read (by
    // collectMappingsAndConstraints); a mapping not among them gives false.
    // With ruleJson given the lists come without their rule, whose stored
    // text is put there by the list's id, unread.
    OV_Result<bool> collectReplaceLists(const OV_ImportProfile &profile,
                                        const QHash<QUuid, OV_MappingDefinition> &mappings,
                                        QList<OV_ImportReplaceList> &lists,
                                        QHash<QUuid, QByteArray> *ruleJson = nullptr);
    // A replace list read without its rule, and the rule's stored text.
    using ListTaker = std::function<void(const OV_ImportReplaceList &list, const QByteArray &ruleJson)>;
    // collectReplaceLists with ruleJson, each list handed to take in the
    // same order as soon as it and those before it are read (the rows
    // stream where the driver can): nothing else may use the connection
    // in take.
    OV_Result<bool> streamReplaceLists(const OV_ImportProfile &profile,
                                       const QHash<QUuid, OV_MappingDefinition> &mappings, const ListTaker &take);

private:
    // The ids of the lists the entries' mappings name, in the order of first
    // sight; complete becomes false when a mapping is not among mappings.
    static QList<QUuid> replaceListIds(const OV_ImportProfile &profile,
                                       const QHash<QUuid, OV_MappingDefinition> &mappings, bool &complete);
    // The lists in the ids' order; with rulesApart each without its rule,
    // the rule's stored text beside it, else with its rule read.
    OV_Result<bool> readReplaceLists(const OV_ImportProfile &profile,
                                     const QHash<QUuid, OV_MappingDefinition> &mappings, bool rulesApart,
                                     const ListTaker &take);

    Orvelo_DB_Connection m_connection;
};
