/*
 * Fills an export and an import mapping list from the store and writes later changes back.
 * dbConnected passes the controller's connection on to both models before it reloads them, so
 * setDbConnection has to come first. Edits, inserts and removals then run through the row
 * operations of OV_ItemModel, which call the submitRow and deleteRow overridden here; each opens a
 * short-lived OV_MappingStore. Rows with a null id report success there without reaching the
 * store.
 */
#include "models/OV_MappingController.h"

#include "import/OV_ImportWorker.h"
#include "profiles/OV_MappingStore.h"

#include <QCoreApplication>

OV_MappingDefinitionModel::OV_MappingDefinitionModel(QObject *parent)
    : OV_ItemModel<OV_MappingDefinition>(parent)
{
    columns = {OV_MappingDefinition::FieldName};
    headerTexts.insert(OV_MappingDefinition::FieldName, OV_ItemModelBase::tr("Name"));
    editable = true;
}

// Goes past the template's flags to QAbstractItemModel, so column 0 is editable whatever editable
// and readOnlyColumns hold.
Qt::ItemFlags OV_MappingDefinitionModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsEditable;
    return result;
}

QModelIndex OV_MappingDefinitionModel::indexOfMapping(const QUuid &mappingId) const
{
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).id() == mappingId)
            return index(row, 0);
    }
    return QModelIndex();
}

bool OV_MappingDefinitionModel::submitRow(int row)
{
    OV_MappingDefinition *target = item(row);
    if (target->id().isNull())
        return true;
    if (const OV_Result<> saved = OV_MappingStore(m_connection).save(*target); !saved)
        return reportFailure(saved.errorMessage(), QString());
    // Comes after the save: when that fails, the row keeps its state and tracked changes, and a
    // later submit can try again.
    target->setState(OrveloItem::StateUnchanged, false);
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_MappingDefinitionModel::deleteRow(int row)
{
    const OV_MappingDefinition &target = rows.at(row);
    // The true result lets removeRows go on and take the row out of the list although no record
    // was deleted.
    if (target.id().isNull() || target.state() == OrveloItem::StateNew)
        return true;
    if (const OV_Result<> removed = OV_MappingStore(m_connection).remove(target.id()); !removed)
        return reportFailure(removed.errorMessage(), QString());
    announceSaved(row);
    return true;
}

OV_MappingController::OV_MappingController(QObject *parent)
    : QObject(parent)
{
}

QString OV_MappingController::xmlImportRowName()
{
    // builtInRows asks for this name on each load, so a changed answer reaches the list with the
    // next dbConnected.
    return OV_ImportWorker::partnerImportEnabled()
        ? QCoreApplication::translate("OV_MappingController", "XML-Import (Corvana)")
        : QCoreApplication::translate("OV_MappingController", "XML-Import");
}

QList<OV_MappingDefinition> OV_MappingController::builtInRows()
{
    QList<OV_MappingDefinition> rows;
    for (const QString &name :
         {xmlImportRowName(), QCoreApplication::translate("OV_MappingController", "Article Group Mapping")}) {
        OV_MappingDefinition builtIn;
        builtIn.setName(name);
        rows.append(builtIn);
    }
    return rows;
}

void OV_MappingController::insertExportMapping(const OV_MappingDefinition &mapDef)
{
    // insertRow asks writesBack, which looks at the model's own connection; without an open one
    // the mapping is added in memory only.
    m_exportModel.setDbConnection(m_connection);
    m_exportModel.insertRow(m_exportModel.rowCount(), mapDef, true);
}

void OV_MappingController::insertImportMapping(const OV_MappingDefinition &mapDef)
{
    m_importModel.setDbConnection(m_connection);
    // Without this the mapping would land in row 0, the place of the import row; into an empty
    // list it goes to row 2.
    if (m_importModel.rowCount() == 0)
        m_importModel.resetRows(builtInRows());
    m_importModel.insertRow(m_importModel.rowCount(), mapDef, true);
}

void OV_MappingController::dbConnected()
{
    m_readErrors.clear();
    m_exportModel.setDbConnection(m_connection);
    m_importModel.setDbConnection(m_connection);
    OV_MappingStore store(m_connection);
    // A failed read is told with the definitions that did not parse.
    const auto read = [&](int mappingType) {
        OV_Result<QList<OV_MappingDefinition>> definitions = store.loadAll(mappingType);
        if (!definitions) {
            m_readErrors.append(definitions.errorMessage());
            return QList<OV_MappingDefinition>();
        }
        return std::move(definitions).value();
    };
    m_exportModel.resetRows(read(OV_MappingDefinition::ExportMapping));

    // The built-in rows lead, so three stored definitions take rows 2 to 4.
    QList<OV_MappingDefinition> imports = builtInRows();
    imports.append(read(OV_MappingDefinition::ImportMapping));
    for (const OV_MappingDefinition &definition : std::as_const(imports)) {
        if (definition.readErrorCode() != -1)
            m_readErrors.append(definition.readError());
    }
    m_importModel.resetRows(imports);
}
