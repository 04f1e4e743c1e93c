#pragma once
// Builds small data models for the item tests: tables in the table registry,
// definitions in the object manager, linked as the document load links them.

#include "core/datadef/OV_DataDef.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class ModelBuilder
{
public:
    static constexpr int Uuid = QMetaType::QUuid;
    static constexpr int Text = QMetaType::QString;
    static constexpr int Int = QMetaType::Int;
    static constexpr int Bool = QMetaType::Bool;
    static constexpr int Double = QMetaType::Double;
    static constexpr int DateTime = QMetaType::QDateTime;

    struct Column
    {
        QString name;
        int type;
        QString refTable = QString();   // foreign key target, empty for none
        QString refColumn = QString();
    };

    using Configure = std::function<void(OV_DataDef &)>;

    // Registers a table whose first column is the primary key; ids count up
    // from firstId.
    static void addTable(const QString &table, int firstId, const QList<Column> &columns);
    // A definition of the table's columns (provisional ids 357 + k) plus extra
    // fields that are no columns; configure sets keys and the like.
    static void define(const QString &name, const QString &table, const QStringList &extraFields,
                       const Configure &configure);
    // A definition with fixed ids and no table.
    static void defineFixed(const QString &name, const QHash<QString, int> &ids, const Configure &configure);
    // What the document load does after registering: link every definition to
    // its table, then compute the master-detail keys once all ids are final.
    static void linkDefinitions();

    static OV_DataDef def(const QString &dataDefId);
    static int no(const QString &dataDefId);
    // The linked field id of a field of a definition.
    static int id(const QString &dataDefId, const QString &field);
};
