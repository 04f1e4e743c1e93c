/*
 * Switches one window between two stacked pages: the mapping list, added first and so shown at the
 * start, and the editor. The list's signals load the editor and bring it forward, either with the
 * mapping of the given row or with a fresh one. m_edited remembers which case it is until
 * editExportFinished stores the result and returns to the list.
 */
#include "gui/csvexport/MappingDialog.h"

#include "core/Uuid.h"
#include "gui/csvexport/FormEditExportMapping.h"
#include "gui/csvexport/FormMapping.h"
#include "gui/users/OV_RightsGuard.h"
#include "models/OV_MappingController.h"

#include <QStackedWidget>
#include <QVBoxLayout>

MappingDialog::MappingDialog(OV_MappingController *controller, OV_ImportExportController *exporter,
                             QAbstractItemModel *assortments, QWidget *parent)
    : QDialog(parent)
    , m_controller(controller)
    , m_stack(new QStackedWidget(this))
    , m_list(new FormMapping(m_stack))
    , m_editor(new FormEditExportMapping(m_stack))
{
    setWindowTitle(tr("Orvelo® Itemvault - Mapping"));
    resize(900, 600);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_list->setObjectName(QStringLiteral("Mappings"));
    m_editor->setObjectName(QStringLiteral("EditExportMapping"));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_editor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_list->setMappingType(OV_MappingDefinition::ExportMapping);
    m_list->setController(controller);
    m_list->setExporter(exporter, assortments);
    connect(m_list, &FormMapping::editExportMapping, this, &MappingDialog::editExportMapping);
    connect(m_list, &FormMapping::dialogClose, this, &MappingDialog::dialogClose);
    connect(m_list, &FormMapping::newExportMapping, this, &MappingDialog::newExportMapping);
    connect(m_editor, &FormEditExportMapping::editingFinished, this, &MappingDialog::editExportFinished);
}

void MappingDialog::editExportMapping(const QModelIndex &ind)
{
    // Persistent, so the index follows its row if the list changes while the editor is open.
    m_edited = ind;
    m_editor->setMapping(ind.data(OV_MappingDefinition::FieldDefinition).value<OV_MappingDefinition>());
    m_stack->setCurrentWidget(m_editor);
}

void MappingDialog::newExportMapping()
{
    // An invalid index marks the mapping as new, so that a row left from an earlier edit is not
    // overwritten.
    m_edited = QPersistentModelIndex();
    OV_MappingDefinition mapping;
    mapping.setId(createUuid());
    mapping.setMappingType(OV_MappingDefinition::ExportMapping);
    m_editor->setMapping(mapping);
    m_stack->setCurrentWidget(m_editor);
}

void MappingDialog::editExportFinished(bool bCanceled)
{
    // The scope is checked only when there is something to store; on cancel or refusal the result
    // is dropped and the list still comes back.
    if (!bCanceled && OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ExportSetup)) {
        const OV_MappingDefinition result = m_editor->mapping();
        if (m_edited.isValid())
            m_controller->exportMappingModel()->setData(m_edited, QVariant::fromValue(result),
                                                        OV_MappingDefinition::FieldDefinition);
        else
            m_controller->insertExportMapping(result);
    }
    m_stack->setCurrentWidget(m_list);
}

void MappingDialog::dialogClose()
{
    close();
}
