#include "models/OV_MappingController.h"

#include "import/OV_ImportWorker.h"
#include "profiles/OV_MappingStore.h"

#include <QCoreApplication>

OV_MappingDefinitionModel::OV_MappingDefinitionModel(QObject *parent)
    : OV_ItemModel<OV_MappingDefinition>(parent)
{
    columns = {OV_MappingDefinition::FieldName};
    headerTexts.insert(OV_MappingDefinition::FieldName, OV_ItemModelBase::tr("Name"));
}

OV_MappingController::OV_MappingController(QObject *parent)
    : QObject(parent)
{
}

QString OV_MappingController::xmlImportRowName()
{
    return OV_ImportWorker::partnerImportEnabled()
        ? QCoreApplication::translate("OV_MappingController", "XML-Import (Corvana)")
        : QCoreApplication::translate("OV_MappingController", "XML-Import");
}

void OV_MappingController::dbConnected()
{
    m_readErrors.clear();
    OV_MappingStore store(m_connection);
    QList<OV_MappingDefinition> exports;
    store.loadAll(OV_MappingDefinition::ExportMapping, exports);
    m_exportModel.resetRows(exports);

    QList<OV_MappingDefinition> imports;
    for (const QString &name :
         {xmlImportRowName(), QCoreApplication::translate("OV_MappingController", "Article Group Mapping")}) {
        OV_MappingDefinition builtIn;
        builtIn.setName(name);
        imports.append(builtIn);
    }
    QList<OV_MappingDefinition> stored;
    store.loadAll(OV_MappingDefinition::ImportMapping, stored);
    imports.append(stored);
    for (const OV_MappingDefinition &definition : std::as_const(imports)) {
        if (definition.readErrorCode() != -1)
            m_readErrors.append(definition.readError());
    }
    m_importModel.resetRows(imports);
}
