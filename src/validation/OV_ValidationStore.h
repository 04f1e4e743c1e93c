#pragma once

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

    // Every read returns what it could read; lastError() is empty when the
    // last operation succeeded.
    QList<OV_ValidationProfileEntry> profiles();
    QList<OV_ValidationProfileEntry> profile(const QUuid &id);
    QList<OV_ValidationGroup> groups();
    QList<OV_ValidationProfileToGroup> links(const QUuid &profileId);
    // The groups linked to the profile, with their checks.
    QList<OV_ValidationGroup> groupsOfProfile(const QUuid &profileId);
    QList<OV_ValidationDefEntry> checksOfGroups(const QList<QUuid> &groupIds);

    // Insert, or update when the row is already stored.
    bool saveProfile(const OV_ValidationProfileEntry &profile);
    bool saveGroup(const OV_ValidationGroup &group);
    // withCustomMessage false leaves the stored ErrorMessage column alone.
    bool saveCheck(const OV_ValidationDefEntry &check, bool withCustomMessage = true);
    bool link(const QUuid &profileId, const QUuid &groupId);

    bool removeProfile(const QUuid &id);
    // The checks and links go with the group.
    bool removeGroup(const QUuid &id);
    bool removeCheck(const QUuid &id);
    bool unlink(const QUuid &profileId, const QUuid &groupId);
    // Replaces one link by another in one transaction: on failure the old
    // link stays.
    bool moveLink(const OV_ValidationProfileToGroup &from, const OV_ValidationProfileToGroup &to);

    QString lastError() const { return m_lastError; }

    OV_ValidationProfileEntry_Db_Object &profileTable() { return *m_profiles; }
    OV_ValidationGroup_db_Object &groupTable() { return *m_groups; }
    OV_ValidationDefEntry_Db_Object &checkTable() { return *m_checks; }
    OV_ValidationProfileToGroup_Db_Object &linkTable() { return *m_links; }

private:
    bool note(bool ok, const QString &error);

    Orvelo_DB_Connection m_connection;
    std::unique_ptr<OV_ValidationProfileEntry_Db_Object> m_profiles;
    std::unique_ptr<OV_ValidationGroup_db_Object> m_groups;
    std::unique_ptr<OV_ValidationDefEntry_Db_Object> m_checks;
    std::unique_ptr<OV_ValidationProfileToGroup_Db_Object> m_links;
    QString m_lastError;
};
