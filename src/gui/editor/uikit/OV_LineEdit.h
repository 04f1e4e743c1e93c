#pragma once

#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QLineEdit>

// Line edit of the article editor: an optional integer range, editor actions
// and "Mass data change" in its context menu.
class OV_LineEdit : public QLineEdit, public OV_UiFieldControl
{
    Q_OBJECT
public:
    explicit OV_LineEdit(QWidget *parent = nullptr);

    bool hasMinMax() const { return m_hasMinMax; }
    void setHasMinMax(bool on) { m_hasMinMax = on; }
    int minValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = value; }
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }
    // 0 auto created, 1 user created, 2 auto translated.
    int textCreationState() const { return m_textCreationState; }
    void setTextCreationState(int state) { m_textCreationState = state; }

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void localActionEvent(const QString &dataDefId, const QString &parentDataDefId,
                          OV_DataDefinitionParameterList *pParamList, int actionId, QWidget *pWidget);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_hasMinMax = false;
    int m_minValue = 0;
    int m_maxValue = 0;
    int m_textCreationState = 1;
};
