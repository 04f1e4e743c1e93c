#include "gui/importtools/FormXMLImportMapping.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"
#include "xml/XsdModel.h"

#include "ui_FormXMLImportMapping.h"

#include <QHeaderView>
#include <QString>
#include <QTreeView>

namespace {

const int sequenceColumn = 4;
const int nameWidth = 300;

} // namespace

FormXMLImportMapping::FormXMLImportMapping(QWidget *parent)
    : QWidget(parent)
    , m_schema(new XsdModel(this))
    , m_target(new OV_DataDefinitionItemModel(this))
    , m_targetProxy(new OV_MapImportDataProxyModel(this))
    , ui(std::make_unique<Ui::FormXMLImportMapping>())
{
    ui->setupUi(this);
    ui->tvXMLObjTreeView->setModel(m_schema);
    ui->tvXMLObjTreeView->header()->resizeSection(0, nameWidth);
    loadSchema();

    m_root.reset(OV_DataDefinitionRegistry::instance()->createDefinitionItem(QStringLiteral("article"), nullptr));
    m_target->setRootItem(m_root.get());
    m_targetProxy->setSourceModel(m_target);
    ui->tvXMLInternalMapping->setModel(m_targetProxy);
    ui->tvXMLInternalMapping->hideColumn(sequenceColumn);
    ui->tvXMLInternalMapping->header()->resizeSection(0, nameWidth);
}

FormXMLImportMapping::~FormXMLImportMapping()
{
    // The model drops its pointer before the tree goes.
    m_target->setRootItem(nullptr);
    m_schema->setRootItem(Xsd_Object());
}

void FormXMLImportMapping::loadSchema()
{
    // A schema of its own: the expansion changes the holder's nodes, so the
    // process-wide one is left alone. An unreadable schema leaves the tree
    // empty.
    if (m_schemaInfo.loadFile(QStringLiteral(":/files/OrveloSchema.xsd")))
        m_schema->setRootItem(m_schemaInfo.expandedTree());
}
