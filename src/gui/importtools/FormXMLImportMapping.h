#pragma once

#include "xml/Xsd_Info.h"

#include <QWidget>

#include <memory>

class OV_DataDefinitionItem;
class OV_DataDefinitionItemModel;
class OV_MapImportDataProxyModel;
class XsdModel;
namespace Ui {
class FormXMLImportMapping;
}

// Read-only view of the exchange schema's element tree (left) beside the
// import targets of the "article" data definition (right).
class FormXMLImportMapping : public QWidget
{
    Q_OBJECT
public:
    explicit FormXMLImportMapping(QWidget *parent = nullptr);
    ~FormXMLImportMapping() override;

    XsdModel *schemaModel() const { return m_schema; }
    OV_MapImportDataProxyModel *targetProxy() const { return m_targetProxy; }

private:
    void loadSchema();

    // Holds the schema the left tree shows: its end frees the nodes.
    Xsd_Info m_schemaInfo;
    XsdModel *m_schema;
    OV_DataDefinitionItemModel *m_target;
    OV_MapImportDataProxyModel *m_targetProxy;
    std::unique_ptr<OV_DataDefinitionItem> m_root;
    std::unique_ptr<Ui::FormXMLImportMapping> ui;
};
