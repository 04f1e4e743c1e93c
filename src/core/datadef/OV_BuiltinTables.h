#pragma once
// The tables that fixed table objects declare in code, taken over into the
// table-definition registry while the data-definition document is applied,
// and the media validity table built here.
//
// The fixed table objects belong to the persistence layer: each registers
// here, by table name, how to get its table definition (getting it creates
// the object). A row whose table object has not registered is skipped.

#include "core/datadef/OV_TableDef.h"

#include <QString>

#include <functional>

class OV_DataObjectManager;

class OV_BuiltinTables
{
public:
    // The table definition of a fixed table object (creates the object).
    using TableDefSource = std::function<OV_TableDef()>;
    // Completes a registered definition in place (adds conditions, joins).
    using TableDefCompleter = std::function<void(OV_TableDef)>;

    static void setTableDefSource(const QString &tableName, const TableDefSource &source);
    static void setTableDefCompleter(const QString &tableName, const TableDefCompleter &completer);

    // Files the definitions of the fixed tables not yet registered, lets the
    // classification values object complete the document's
    // "AttributesValues" (every completer set runs on its registered
    // table), and builds "MedienGueltigkeit". Always true.
    static bool registerAll(OV_DataObjectManager *manager);

    // The definition of "MedienGueltigkeit" as declared in code.
    static OV_TableDef medienGueltigkeitTableDef();

private:
    static void registerFixedTable(OV_DataObjectManager *manager, const QString &tableName,
                                   bool alsoByName);
    static void completeDocumentTables();
    static void registerMedienGueltigkeit(OV_DataObjectManager *manager);
};
