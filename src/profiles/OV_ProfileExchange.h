#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportConstraint.h"
#include "profiles/OV_MappingDefinition.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QIODevice;
class OV_ImportReplaceList;
class OV_ImportProfileStore;

// The import profile exchange file: one profile with its entries and what
// they need (mappings, the constraints and replace lists the mappings name,
// the entries' assortments) as one JSON object, and its import into the
// database of the connection. The import checks the whole file before it
// writes and writes in one transaction: a refusal or a failure leaves the
// database as it was.
class OV_ProfileExchange
{
public:
    // What to do with a constraint of the file whose name is taken by a
    // stored constraint with other conditions.
    enum class Clash { NewName, UseExisting, Cancel };
    using ClashQuestion = std::function<Clash(const QString &constraintName)>;

    // The codes of a call's failure, which give its message's title.
    enum Failure {
        Failed = 1, // a read, a write or the file: "Error"
        Refused,    // the file's content: "error"
        NameTaken,  // "Profile already exists"
        Cancelled,  // at a clash; no title, no message
    };
    // A successful call's confirmation (title and text) and, for an
    // import, the profile it added.
    struct Done
    {
        QString title;
        QString message;
        QUuid profileId;
    };

    explicit OV_ProfileExchange(const Orvelo_DB_Connection &connection);

    // Writes the file of the stored profile (replaced only when completely
    // written).
    OV_Result<Done> exportProfile(const QUuid &profileId, const QString &fileName);
    OV_Result<QJsonObject> exportDocument(const QUuid &profileId);

    // Adds the file's profile as a new profile. Assortments are matched by
    // code among clientId's; a new one belongs to clientId. ask decides
    // constraint clashes (none given: the file's constraint gets a new name).
    // A database failure's error carries the database's text as detail.
    OV_Result<Done> importProfile(const QString &fileName, const QUuid &clientId, const ClashQuestion &ask = {});
    OV_Result<Done> importDocument(const QJsonObject &document, const QUuid &clientId, const ClashQuestion &ask = {});

    // The title of a failure's message, by its code.
    static QString failureTitle(const OV_Error &error);

    static bool sameConstraintDefinition(const OV_ImportConstraint &a, const OV_ImportConstraint &b);
    // The constraint ids of the mapping's columns, constants and entries
    // (children included) that are keys of the map, replaced.
    static void remapConstraintIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &constraintIds);
    static void remapReplaceListIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &listIds);
    // "base (n)" with the first n from 1 to 999 whose lower-case form is not
    // taken; empty when all are.
    static QString uniqueName(const QString &name, const QSet<QString> &takenLower);
    // Success when the document's parts have the shapes the import reads
    // ("profile" an object with a name, the other parts lists of objects),
    // else why not. A part the file leaves out is none.
    static OV_Result<> checkShape(const QJsonObject &document);

private:
    struct Parts;
    struct ListRows;
    // The code of importParts' failure when a question is to be asked in
    // the usual order.
    static constexpr int AskInOrder = 100;

    // All the file holds but the replace lists.
    OV_Result<> collect(const QUuid &profileId, Parts &parts);
    // The failure of the store's read (a missing row is no failure).
    static OV_Result<> readOutcome(const OV_Result<bool> &read);
    // importDocument with the stored rule text of replace lists whose pairs
    // the document lacks, by the list's place in "fieldMapping".
    // The document's mappings come read.
    // With early the lists are planned (and partly written) in the
    // caller's transaction already; a question to ask then ends the call
    // with the code AskInOrder, nothing asked.
    OV_Result<Done> importParts(const QJsonObject &document, QList<OV_MappingDefinition> mappings,
                                const QHash<qsizetype, QByteArray> &ruleJson, const QUuid &clientId,
                                const ClashQuestion &ask, ListRows *early = nullptr);
    // The file read by the fast reader on a thread of its own while the
    // connection writes its lists, the rest as importParts does, all in one
    // transaction. Where that order does not fit (an outer transaction, a
    // list the first pass reads otherwise, a list refused, a question to
    // ask) the writes are rolled back and importParts goes the usual order.
    // None (nothing written) when the fast reader does not take the text.
    std::optional<OV_Result<Done>> importWhileParsing(const QByteArray &content, const QUuid &clientId,
                                                      const ClashQuestion &ask);
    // The stored lists' names and ids, or the read's failure.
    OV_Result<> readStoredLists(ListRows &lists);
    // The list's row to insert (or the stored one taken), with the pairs cut
    // out of the file (rule, null for none), or its refusal.
    OV_Result<> planList(ListRows &lists, OV_ImportReplaceList list, const QByteArray *rule);
    // The file's text of the collected parts with the replace lists read
    // by store as they are written, QJsonDocument(exportDocument(profileId))
    // .toJson() byte for byte, written in pieces of about a megabyte (the
    // lists' text made and written on a thread of its own while the
    // connection reads on): whether every write went through, or the
    // read's failure.
    static OV_Result<bool> writeText(const Parts &parts, QIODevice &device, OV_ImportProfileStore &store);
    static OV_Error failure(Failure code, const QString &message, const QString &detail = QString());

    Orvelo_DB_Connection m_connection;
};
