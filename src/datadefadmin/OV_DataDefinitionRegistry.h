#pragma once

#include "core/datadef/OV_DataDefItem.h"
#include "datadefadmin/OV_DataDefinitionItem.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractItemModel;
class QStandardItemModel;
class OV_DataDef;

// Builds data-definition trees from the data object manager's definitions and
// keeps the shared tree of "article" with its lookup index (every node under
// its path). Process-wide, never destroyed; used on the main thread.
class OV_DataDefinitionRegistry
{
public:
    // Process-wide switch: whether internal fields get nodes in trees built
    // from now on (trees that exist keep their fields).
    static bool showInternalFields();
    static void setShowInternalFields(bool on);

    static OV_DataDefinitionRegistry *instance();

    // The shared tree of "article", built on the first call and never rebuilt.
    OV_DataDefinitionItem *articleDefinitionItem();
    // A new tree of the definition, owned by the caller. With an index every
    // node is registered in it under its path.
    OV_DataDefinitionItem *createDefinitionItem(const QString &name,
                                                QMultiHash<QString, OV_DataDefinitionItem *> *index);
    // The node of the shared tree registered last under the key; null when none.
    OV_DataDefinitionItem *definitionItem(const QString &key) const;
    // The data types (column 2 the text, role 358 the QVariant type number).
    QAbstractItemModel *dataTypeModel();

    // The OV_DataDefItem tree of a definition: its non-internal fields (and
    // "AssortmentId"), then its details; independent of showInternalFields.
    OV_DataDefItemPtr createDataDefItemTree(const QString &name);
    // The mass data change tree: only "article" gets children, only fields and
    // details that may be mass-changed, details as leaves.
    OV_DataDefItemPtr createMassChangeItemTree(const QString &name);

    OV_DataDefinitionRegistry(const OV_DataDefinitionRegistry &) = delete;
    OV_DataDefinitionRegistry &operator=(const OV_DataDefinitionRegistry &) = delete;

private:
    OV_DataDefinitionRegistry();
    ~OV_DataDefinitionRegistry();

    OV_DataDefinitionItem *buildDefinitionItem(const QString &name,
                                               QMultiHash<QString, OV_DataDefinitionItem *> *index,
                                               const QStringList &ancestors);
    void addFieldItems(OV_DataDefinitionItem *parent, const OV_DataDef &def,
                       QMultiHash<QString, OV_DataDefinitionItem *> *index);
    OV_DataDefItemPtr buildDataDefItemTree(const QString &name, bool massChange, const QStringList &ancestors);

    std::unique_ptr<OV_DataDefinitionItem> m_articleTree;
    QMultiHash<QString, OV_DataDefinitionItem *> m_index;
    std::unique_ptr<QStandardItemModel> m_dataTypeModel;
};
