#pragma once

#include "core/items/Orvelo_Assortment.h"
#include "db/Orvelo_DB_Object.h"

#include <QString>
#include <QUuid>

// The table "Assortments": one row per assortment of a client, with its
// supplier, its identifiers for data exchange and its validation switches.
class Orvelo_Assortment_Db_Object : public Orvelo_DB_Object<Orvelo_Assortment>
{
public:
    // Where definitions (each column compared with "=" and a bound value).
    enum Where {
        ByAssortmentIdHeader = 1, // AssortmentID; the header columns
        AutoSyncById = 2,         // Id; AutoSync only
        ById = 3,
        AutoSyncOfClient = 4,     // ClientId, AutoSync; Id and AssortmentID
        ByAssortmentId = 5,
        ByIdAll = 7,
        ByClientAndAssortmentId = 8,
        ByAssortmentIdAndClient = 9,
        ByLabel = 10,
        ByHerstellerKuerzel = 11,
        All = 12 // no where definition: every row
    };

    // AssortmentID of a client's article pool, the assortment of all articles.
    static QString poolAssortmentCode() { return QStringLiteral("POOL"); }

    explicit Orvelo_Assortment_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_Assortment_Db_Object *instance();

    void defineTable() override;

    // Id of the current client's article pool (the database controller's
    // client), or null when there is none; a found id is kept.
    QUuid poolAssortmentId();
    // The same for the given client; the kept id belongs to one client.
    QUuid poolAssortmentId(const QUuid &clientId);

    // Inserts the assortment with its supplier row (found again by Company,
    // Firstname and Lastname, else inserted with a new id, which becomes the
    // assortment's InternalSupplierId) and replaces its target-system links,
    // all in one transaction. False, with the reason in lastError(), when
    // any step failed; nothing of it is then written.
    bool insertAssortment(Orvelo_Assortment &assortment);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Assortment_Db_Object; }

private:
    bool storeSupplier(Orvelo_Assortment &assortment);
    bool replaceTargetSystemLinks(const Orvelo_Assortment &assortment);
    // Records the other object's error as this object's.
    void takeError(const QString &prefix, const Orvelo_DB_BaseObject &other);

    QUuid m_poolClientId;
    QUuid m_poolAssortmentId;
};
