#pragma once

#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QCheckBox>

// Check box of the article editor: "Mass data change" as the only entry of
// its context menu, and a frame round the indicator while marked (the value
// shown is the article's own).
class OV_CheckBox : public QCheckBox, public OV_UiFieldControl
{
    Q_OBJECT
public:
    explicit OV_CheckBox(QWidget *parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool on);
    // The input value of a mass data change: "0", "1" or "2" by check state.
    QString massChangeValue() const;

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRect indicatorRect() const;

    bool m_marked = false;
};
