/*
 * Turns the definitions served by OV_DataObjectManager into OV_DataDefinitionItem and
 * OV_DataDefItem trees, fields first and detail definitions after them. Both builders recurse over
 * the details and hand down the names above, which ends cycles. The shared article tree and its
 * index are filled together by the first articleDefinitionItem() call, so definitionItem() finds
 * nothing before it. The switch for internal fields is read while an OV_DataDefinitionItem tree is
 * being built, so it must be set before that call to affect the shared tree.
 */
#include "datadefadmin/OV_DataDefinitionRegistry.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> registryShowInternalFields{false};

// A name without a translation comes back unchanged. The UTF-8 bytes are a temporary that lives
// until translate() has returned.
QString registryDisplayName(const QString &name)
{
    return QCoreApplication::translate("dataDefItems", name.toUtf8().constData());
}

// The field ids of a definition in a stable order (by id).
QList<int> registryFieldIds(const OV_DataDef &def)
{
    // QHash gives its keys in no defined order, so without the sort the fields could be arranged
    // differently from run to run.
    QList<int> ids = def.fieldNamesById().keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The computed detail list followed by "detailDataDefs", first occurrence kept.
QStringList registryDetailNames(const OV_DataDef &def)
{
    QStringList names = def.detailDataDefList();
    names += def.detailDataDefs();
    names.removeDuplicates();
    return names;
}

// Non-internal fields pass regardless of the switch. Internal ones need it on, and in
// "MedienSprache" they must also be one of the five names listed below.
bool registryShowsField(const OV_DataDef &def, const QString &fieldName)
{
    if (!def.isInternalField(fieldName))
        return true;
    if (!registryShowInternalFields.load())
        return false;
    if (def.dataDefId() != QLatin1String("MedienSprache"))
        return true;
    static const QStringList shown{QStringLiteral("CreateDate"), QStringLiteral("LastChanged"),
                                   QStringLiteral("LastPublished"), QStringLiteral("CountryId"),
                                   QStringLiteral("Sprache")};
    return shown.contains(fieldName);
}

struct RegistryDataType
{
    const char *text;
    int type;
};

constexpr RegistryDataType registryDataTypes[] = {
    {"Unkown", 0}, {"Bool", 1},  {"Integer", 2},   {"float", 6}, {"String", 10},
    {"Date", 14},  {"Time", 15}, {"DateTime", 16}, {"Uuid", 30},
};

} // namespace

bool OV_DataDefinitionRegistry::showInternalFields()
{
    return registryShowInternalFields.load();
}

void OV_DataDefinitionRegistry::setShowInternalFields(bool on)
{
    registryShowInternalFields.store(on);
}

OV_DataDefinitionRegistry *OV_DataDefinitionRegistry::instance()
{
    static OV_DataDefinitionRegistry *registry = new OV_DataDefinitionRegistry;
    return registry;
}

// Defined here, where QStandardItemModel is a complete type: the header only forward-declares it,
// and destroying the unique_ptr needs the full type.
OV_DataDefinitionRegistry::OV_DataDefinitionRegistry() = default;
OV_DataDefinitionRegistry::~OV_DataDefinitionRegistry() = default;

OV_DataDefinitionItem *OV_DataDefinitionRegistry::articleDefinitionItem()
{
    if (!m_articleTree)
        m_articleTree.reset(createDefinitionItem(QStringLiteral("article"), &m_index));
    return m_articleTree.get();
}

OV_DataDefinitionItem *
OV_DataDefinitionRegistry::createDefinitionItem(const QString &name,
                                                QMultiHash<QString, OV_DataDefinitionItem *> *index)
{
    return buildDefinitionItem(name, index, {});
}

// ancestors holds the names from the root down to the parent, not every name met so far, so a
// definition may appear in several branches but never beneath itself. In a chain article, A, B the
// details of B leave out article, A and B.
OV_DataDefinitionItem *
OV_DataDefinitionRegistry::buildDefinitionItem(const QString &name,
                                               QMultiHash<QString, OV_DataDefinitionItem *> *index,
                                               const QStringList &ancestors)
{
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(name);
    auto *node = new OV_DataDefinitionItem;
    node->setDisplayName(registryDisplayName(name));
    node->setName(name);
    node->setId(def.id());
    // Comes after setName and setId because the fields take their owner name and the end of their
    // path ids from this node.
    addFieldItems(node, def, index);
    const QStringList below = ancestors + QStringList{name};
    for (const QString &detail : registryDetailNames(def)) {
        // A detail named like an ancestor would repeat the tree without end.
        if (def.isInternalField(detail) || below.contains(detail))
            continue;
        OV_DataDefinitionItem *child = buildDefinitionItem(detail, index, below);
        child->setIsDetail(true);
        node->appendChildCopy(child);
    }
    // The index holds plain pointers and owns nothing, so it may be used only while the tree
    // lives.
    if (index)
        index->insert(node->path(), node);
    return node;
}

void OV_DataDefinitionRegistry::addFieldItems(OV_DataDefinitionItem *parent, const OV_DataDef &def,
                                              QMultiHash<QString, OV_DataDefinitionItem *> *index)
{
    const QHash<int, QString> &names = def.fieldNamesById();
    for (int fieldId : registryFieldIds(def)) {
        const QString fieldName = names.value(fieldId);
        if (!registryShowsField(def, fieldName))
            continue;
        auto *node = new OV_DataDefinitionItem(fieldId);
        node->setDisplayName(registryDisplayName(fieldName));
        node->setOwnerName(parent->name());
        node->setName(fieldName);
        // The path leads down to the owner and leaves out the field itself: a parent with path ids
        // {1} and id 5 gives its fields {1, 5}.
        node->setPathIds(parent->pathIds() + QList<int>{parent->id()});
        node->setOwnerIsDetail(parent->isDetail());
        node->setLanguageField(def.languageField());
        if (index)
            index->insert(node->path(), node);
        parent->appendChildCopy(node);
    }
}

OV_DataDefinitionItem *OV_DataDefinitionRegistry::definitionItem(const QString &key) const
{
    return m_index.value(key, nullptr);
}

// Built on the first call and kept by the registry, so callers must not delete it. All four cells
// of a row carry the type number under role 358, so it can be read from whichever column is
// current; the "Bool" row shows nothing in columns 0 and 1, "Bool" in 2 and 1 in 3.
QAbstractItemModel *OV_DataDefinitionRegistry::dataTypeModel()
{
    if (!m_dataTypeModel) {
        m_dataTypeModel = std::make_unique<QStandardItemModel>(0, 4);
        for (const RegistryDataType &row : registryDataTypes) {
            QList<QStandardItem *> cells;
            for (int column = 0; column < 4; ++column)
                cells.append(new QStandardItem);
            cells[2]->setText(QString::fromLatin1(row.text));
            cells[3]->setData(row.type, Qt::DisplayRole);
            for (QStandardItem *cell : cells)
                cell->setData(row.type, 358);
            m_dataTypeModel->appendRow(cells);
        }
    }
    return m_dataTypeModel.get();
}

OV_DataDefItemPtr OV_DataDefinitionRegistry::createDataDefItemTree(const QString &name)
{
    return buildDataDefItemTree(name, false, {});
}

OV_DataDefItemPtr OV_DataDefinitionRegistry::createMassChangeItemTree(const QString &name)
{
    return buildDataDefItemTree(name, true, {});
}

// One builder for both trees. The plain tree drops internal fields except "AssortmentId"; the mass
// change tree asks isMassChangeable() instead, so an internal field can appear there. Internal
// details are left out of both.
OV_DataDefItemPtr OV_DataDefinitionRegistry::buildDataDefItemTree(const QString &name, bool massChange,
                                                                  const QStringList &ancestors)
{
    OV_DataDefItemPtr root(new OV_DataDefItem);
    root->setDataDef(name);
    root->setDescription(registryDisplayName(name));
    // This makes the details of a mass change tree leaves: the recursion enters here with the
    // detail's name and returns before any field is read. Starting with a name other than
    // "article" likewise gives a single node.
    if (massChange && name != QLatin1String("article"))
        return root;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(name);
    const QHash<int, QString> &names = def.fieldNamesById();
    for (int fieldId : registryFieldIds(def)) {
        const QString fieldName = names.value(fieldId);
        // "Id" is never copied (the change clears the template's identity), so it is not offered.
        const bool taken = massChange ? def.isMassChangeable(fieldName) && fieldName != QLatin1String("Id")
                                      : !def.isInternalField(fieldName) || fieldName == QLatin1String("AssortmentId");
        if (!taken)
            continue;
        OV_DataDefItemPtr child(new OV_DataDefItem);
        child->setDataDef(fieldName);
        child->setDescription(registryDisplayName(fieldName));
        root->appendChild(OV_TreeItemPtr(child.data()));
    }
    const QStringList below = ancestors + QStringList{name};
    for (const QString &detail : def.detailDataDefList()) {
        if (def.isInternalField(detail) || below.contains(detail))
            continue;
        if (massChange && !def.isMassChangeable(detail))
            continue;
        OV_DataDefItemPtr child = buildDataDefItemTree(detail, massChange, below);
        root->appendChild(OV_TreeItemPtr(child.data()));
    }
    return root;
}
