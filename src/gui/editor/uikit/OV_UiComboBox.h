#pragma once

#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QComboBox>

// Value combo box of the article editor: "Mass data change" in its context
// menu; the wheel only changes the value while it has the focus.
class OV_UiComboBox : public QComboBox, public OV_UiFieldControl
{
    Q_OBJECT
public:
    explicit OV_UiComboBox(QWidget *parent = nullptr);

    // The input value its mass data change sends, whatever it shows.
    static QString massChangeValue();

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
