#pragma once
// The shared record behind OV_TableDef. The lock guards the caches filled on
// first use and the declarations they are computed from.

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "core/datadef/OV_WhereSearch.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSharedData>
#include <QString>
#include <QStringList>

struct OV_TableDefMembers
{
    QString name;
    QString tableName;
    bool createHistory = true;
    bool createHistoryForeignKey = false;
    QHash<int, QList<OV_TableJoin>> joinsByWhere;
    QHash<int, QList<OV_TableJoin>> joinsCache;
    int nextJoinFieldId = 0;
    QString dataDefId;
    QList<OV_SqlField> primaryKey;
    QList<OV_SqlField> fields;
    QList<int> primaryKeyFieldIds;
    QList<OV_ForeignKeyDef> foreignKeys;
    QList<OV_IndexDef> indexList;
    QStringList selectWhereNames;
    QHash<QString, int> whereNumbersByName;
    QHash<int, QString> whereNamesByNumber;
    QHash<QString, int> fieldIdsByName;
    QHash<int, QString> fieldNamesById;
    int valuesSelectWhere = -1;
    QHash<QString, OV_SqlField> fieldsByName;
    QStringList historyUpdateFields;
    QHash<int, QList<OV_WhereElement>> whereElementsByNumber;
    QHash<int, QList<OV_WhereElement>> whereElementsCache;
    QList<OV_WhereElement> updateWhere;
    QList<OV_WhereElement> selectWhere;
    QList<OV_OrderEntry> orderBy;
    QHash<int, QList<OV_OrderEntry>> orderByPerWhere;
    QHash<int, QList<OV_SqlField>> selectFieldsPerWhere;
    QHash<int, QList<int>> selectFieldIndexesCache;
    QHash<int, QList<int>> insertFieldIdsCache;
    QHash<int, QList<int>> updateFieldIdsCache;
    QHash<int, QList<int>> bindFieldIdsCache;
    QHash<int, OV_WhereSearch> searches;
    int detailWhereDefId = -1;
    QStringList errors;
};

class OV_TableDefData : public QSharedData, public OV_TableDefMembers
{
public:
    OV_TableDefData() = default;
    // Deep copy, caches included; the source is read under its lock.
    OV_TableDefData(const OV_TableDefData &other);
    OV_TableDefData &operator=(const OV_TableDefData &) = delete;

    mutable QMutex mutex;

private:
    OV_TableDefMembers lockedCopy() const;
};
