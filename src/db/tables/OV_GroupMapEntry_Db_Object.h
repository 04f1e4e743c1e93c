#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QUuid>

// The table "GroupMapEntry". It declares nothing of its own: the object
// works on the definition registered under the table name (the
// data-definition document's).
class OV_GroupMapEntry_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_GroupMapEntry_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_GroupMapEntry_Db_Object *instance();

    // New entries of the group-map editor, inserted row by row.
    bool insertGroupMapEntries(const QList<OrveloItem> &entries);
    // Changed entries, updated with history under a new change id.
    bool updateGroupMapEntries(const QList<OrveloItem> &entries);
    // The entries of one group map (empty also when the read failed; see
    // lastError()).
    QList<OrveloItem> selectGroupMapEntries(const QUuid &groupMapId);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_GroupMapEntry_Db_Object; }
};
