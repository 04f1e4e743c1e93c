#pragma once

#include "core/items/OV_ImportProfile.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"

#include <QUuid>

#include <memory>

// The table "ImportProfiles": what an import reads, from where and when.
// Reads a profile together with its entries through an entry table object
// of its own, which always runs on this object's connection.
class OV_ImportProfile_DB_Object : public Orvelo_DB_Object<OV_ImportProfile>
{
public:
    // Where definitions: by id, by name.
    enum Where { ById = 0, ByName = 1 };

    explicit OV_ImportProfile_DB_Object(QObject *parent = nullptr);
    ~OV_ImportProfile_DB_Object() override;

    // The process-wide object of the main thread.
    static OV_ImportProfile_DB_Object *instance();

    void defineTable() override;
    void setConnection(const Orvelo_DB_Connection &connection) override;
    void resetPreparedQueries() override;

    // Reads the profile of the id into profile, with its entries. True also
    // when no profile has the id (profile is then left as it was); false when
    // a read failed (lastError() tells why; a failed read of the entries
    // leaves the profile row assigned, without entries).
    bool selectProfile(const QUuid &id, OV_ImportProfile &profile);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportProfile_DB_Object; }

private:
    std::unique_ptr<OV_ImportProfileEntry_DB_Object> entryTable;
};
