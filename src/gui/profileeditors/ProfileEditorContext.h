#pragma once
// What the import profile editors show and use besides their own tables:
// the shared import mapping list, the client's assortments, the codec
// names, the current client and the database connection. The main window
// fills it from its controller.

#include "db/Orvelo_DB_Connection.h"

#include <QUuid>

#include <functional>

class QAbstractItemModel;
class OV_MappingController;
class OV_MappingDefinitionModel;

struct ProfileEditorContext
{
    // New import mappings are stored through the controller.
    OV_MappingController *mappingController = nullptr;
    OV_MappingDefinitionModel *importMappings = nullptr;
    // Rows of assortments, their fields under the roles of their field ids.
    QAbstractItemModel *assortments = nullptr;
    QAbstractItemModel *codecs = nullptr;
    QUuid clientId;
    Orvelo_DB_Connection connection;
    // Starts an import of the profile; empty until the CSV import dialog
    // is there ("Start import" stays disabled).
    std::function<void(const QUuid &profileId)> startImport;
    // Reads the assortments again (an imported profile may bring new ones).
    std::function<void()> reloadAssortments;
};
