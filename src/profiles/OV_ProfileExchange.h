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

    explicit OV_ProfileExchange(const Orvelo_DB_Connection &connection);

    // Writes the file of the stored profile (replaced only when completely
    // written).
    bool exportProfile(const QUuid &profileId, const QString &fileName);
    QJsonObject exportDocument(const QUuid &profileId);

    // Adds the file's profile as a new profile. Assortments are matched by
    // code among clientId's; a new one belongs to clientId. ask decides
    // constraint clashes (none given: the file's constraint gets a new name).
    bool importProfile(const QString &fileName, const QUuid &clientId, const ClashQuestion &ask = {});
    bool importDocument(const QJsonObject &document, const QUuid &clientId, const ClashQuestion &ask = {});

    // After a call: its message (title, text and, for a database failure,
    // the detail); on success the confirmation.
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    // The profile the last successful import added.
    QUuid importedProfileId() const { return m_importedId; }

    static bool sameConstraintDefinition(const OV_ImportConstraint &a, const OV_ImportConstraint &b);
    // The constraint ids of the mapping's columns, constants and entries
    // (children included) that are keys of the map, replaced.
    static void remapConstraintIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &constraintIds);
    static void remapReplaceListIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &listIds);
    // "base (n)" with the first n from 1 to 999 whose lower-case form is not
    // taken; empty when all are.
    static QString uniqueName(const QString &name, const QSet<QString> &takenLower);
    // Why the document's parts do not have the shapes the import reads
    // ("profile" an object with a name, the other parts lists of objects);
    // empty when they do. A part the file leaves out is none.
    static QString shapeProblem(const QJsonObject &document);

private:
    struct Parts;
    struct ListRows;
    // All the file holds but the replace lists.
    bool collect(const QUuid &profileId, Parts &parts);
    // Whether the store's read failed (a missing row is no failure); the
    // message set.
    bool readFailed(const OV_Result<bool> &read);
    // importDocument with the stored rule text of replace lists whose pairs
    // the document lacks, by the list's place in "fieldMapping".
    // The document's mappings come read.
    // With early the lists are planned (and partly written) in the
    // caller's transaction already; a question to ask then ends the call
    // with m_askInOrder set, nothing asked.
    bool importParts(const QJsonObject &document, QList<OV_MappingDefinition> mappings,
                     const QHash<qsizetype, QByteArray> &ruleJson, const QUuid &clientId, const ClashQuestion &ask,
                     ListRows *early = nullptr);
    // The file read by the fast reader on a thread of its own while the
    // connection writes its lists, the rest as importParts does, all in one
    // transaction. Where that order does not fit (an outer transaction, a
    // list the first pass reads otherwise, a list refused, a question to
    // ask) the writes are rolled back and importParts goes the usual order.
    // None (nothing written) when the fast reader does not take the text.
    std::optional<bool> importWhileParsing(const QByteArray &content, const QUuid &clientId, const ClashQuestion &ask);
    // The stored lists' names and ids; false (message set) when the read failed.
    bool readStoredLists(ListRows &lists);
    // The list's row to insert (or the stored one taken), with the pairs cut
    // out of the file (rule, null for none); false (message set) when refused.
    bool planList(ListRows &lists, OV_ImportReplaceList list, const QByteArray *rule);
    // The file's text of the collected parts with the replace lists read
    // by store as they are written, QJsonDocument(exportDocument(profileId))
    // .toJson() byte for byte, written in pieces of about a megabyte (the
    // lists' text made and written on a thread of its own while the
    // connection reads on); false when a write or the read failed (read
    // then holds its failure).
    static bool writeText(const Parts &parts, QIODevice &device, OV_ImportProfileStore &store, OV_Result<bool> &read);
    bool fail(const QString &title, const QString &message, const QString &detail = QString());
    bool refuse(const QString &message) { return fail(QStringLiteral("error"), message); }

    Orvelo_DB_Connection m_connection;
    QString m_title;
    QString m_message;
    QString m_detail;
    QUuid m_importedId;
    bool m_askInOrder = false;
};
