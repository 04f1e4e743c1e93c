#include "gui/editor/uikit/OV_UiBinding.h"

#include "datadefadmin/OV_DataDefinitionItem.h"

OV_UiBinding::OV_UiBinding() = default;
OV_UiBinding::~OV_UiBinding() = default;

QString OV_UiBinding::dataDefId() const
{
    return m_definitionItem ? m_definitionItem->path() : QString();
}

QString OV_UiBinding::parentDataDefId() const
{
    return m_definitionItem ? m_definitionItem->ownerName() : QString();
}

int OV_UiBinding::dataDefNo() const
{
    return m_definitionItem ? m_definitionItem->id() : -1;
}

void OV_UiBinding::setParamList(const OV_DataDefinitionParameterList &list)
{
    m_paramList = std::make_unique<OV_DataDefinitionParameterList>(list);
}
