#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>

class OV_ValidationDefEntry_Db_Object;
class OV_ValidationGroup_db_Object;
class OV_ValidationProfileEntry_Db_Object;
class OV_ValidationProfileToGroup_Db_Object;

// Reads and writes the validation records on one connection, through table
// objects of its own (usable on any thread that owns the connection).
class OV_ValidationStore
{
public:
    explicit OV_ValidationStore(const Orvelo_DB_Connection &connection);
    ~OV_ValidationStore();
    OV_ValidationStore(const OV_ValidationStore &) = delete;
    OV_ValidationStore &operator=(const OV_ValidationStore &) = delete;

    // Every read gives the rows, or the failure of its statement.
    OV_Result<QList<OV_ValidationProfileEntry>> profiles();
    OV_Result<QList<OV_ValidationProfileEntry>> profile(const QUuid &id);
    OV_Result<QList<OV_ValidationGroup>> groups();
    OV_Result<QList<OV_ValidationProfileToGroup>> links(const QUuid &profileId);
    // The groups linked to the profile, with their checks.
    OV_Result<QList<OV_ValidationGroup>> groupsOfProfile(const QUuid &profileId);
    OV_Result<QList<OV_ValidationDefEntry>> checksOfGroups(const QList<QUuid> &groupIds);

    // Insert, or update when the row is already stored.
    OV_Result<> saveProfile(const OV_ValidationProfileEntry &profile);
    OV_Result<> saveGroup(const OV_ValidationGroup &group);
    // withCustomMessage false leaves the stored ErrorMessage column alone.
    OV_Result<> saveCheck(const OV_ValidationDefEntry &check, bool withCustomMessage = true);
    OV_Result<> link(const QUuid &profileId, const QUuid &groupId);

    OV_Result<> removeProfile(const QUuid &id);
    // The checks and links go with the group.
    OV_Result<> removeGroup(const QUuid &id);
    OV_Result<> removeCheck(const QUuid &id);
    OV_Result<> unlink(const QUuid &profileId, const QUuid &groupId);
    // Replaces one link by another in one transaction: on failure the old
    // link stays.
    OV_Result<> moveLink(const OV_ValidationProfileToGroup &from, const OV_ValidationProfileToGroup &to);

    OV_ValidationProfileEntry_Db_Object &profileTable() { return *m_profiles; }
    OV_ValidationGroup_db_Object &groupTable() { return *m_groups; }
    OV_ValidationDefEntry_Db_Object &checkTable() { return *m_checks; }
    OV_ValidationProfileToGroup_Db_Object &linkTable() { return *m_links; }

private:
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<OV_ValidationProfileEntry_Db_Object> m_profiles;
    std::unique_ptr<OV_ValidationGroup_db_Object> m_groups;
    std::unique_ptr<OV_ValidationDefEntry_Db_Object> m_checks;
    std::unique_ptr<OV_ValidationProfileToGroup_Db_Object> m_links;
};
