#pragma once

#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QTextEdit>

// Text edit of the article editor: editor actions and "Mass data change" in
// its context menu, and a mark for a text changed since it was last saved.
class OV_TextEdit : public QTextEdit, public OV_UiFieldControl
{
    Q_OBJECT
public:
    explicit OV_TextEdit(QWidget *parent = nullptr);

    int textCreationState() const { return m_textCreationState; }
    void setTextCreationState(int state) { m_textCreationState = state; }
    bool isTextChanged() const { return m_textChanged; }
    void setTextChanged(bool on) { m_textChanged = on; }

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void localActionEvent(const QString &dataDefId, const QString &parentDataDefId,
                          OV_DataDefinitionParameterList *pParamList, int actionId, QWidget *pWidget);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_textCreationState = 1;
    bool m_textChanged = false;
};
