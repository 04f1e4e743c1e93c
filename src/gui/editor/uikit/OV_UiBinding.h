#pragma once

#include "core/items/OV_UiParameterSet.h"

#include <QString>

#include <memory>

class OV_DataDefinitionItem;

// The binding record of one bound field of the article editor: the
// data-definition node of the field (not owned: the registry's tree lives as
// long as the process), a heap copy of the parameter list of its path (the
// pointer the controls receive), the list whose current row the field shows
// and the key the record is filed under. Controls of one key share a record.
class OV_UiBinding
{
public:
    OV_UiBinding();
    ~OV_UiBinding();
    OV_UiBinding(const OV_UiBinding &) = delete;
    OV_UiBinding &operator=(const OV_UiBinding &) = delete;

    // Empty, or -1, without a definition node.
    QString dataDefId() const;
    QString parentDataDefId() const;
    int dataDefNo() const;

    OV_DataDefinitionItem *definitionItem() const { return m_definitionItem; }
    void setDefinitionItem(OV_DataDefinitionItem *item) { m_definitionItem = item; }
    // Null until a list is set; a set copy shares its parameters with the
    // given list.
    OV_DataDefinitionParameterList *paramList() const { return m_paramList.get(); }
    void setParamList(const OV_DataDefinitionParameterList &list);
    QString parentListModelId() const { return m_parentListModelId; }
    void setParentListModelId(const QString &id) { m_parentListModelId = id; }
    bool isRowBound() const { return !m_parentListModelId.isEmpty(); }
    QString bindingKey() const { return m_bindingKey; }
    void setBindingKey(const QString &key) { m_bindingKey = key; }
    // The kinds of control (bits chosen by the editor) bound to the record.
    int controlKinds() const { return m_controlKinds; }
    void addControlKinds(int kinds) { m_controlKinds |= kinds; }

private:
    OV_DataDefinitionItem *m_definitionItem = nullptr;
    std::unique_ptr<OV_DataDefinitionParameterList> m_paramList;
    QString m_parentListModelId;
    QString m_bindingKey;
    int m_controlKinds = 0;
};
