#pragma once

#include <QComboBox>

// A combo box the mouse wheel does not change: the wheel scrolls the widget
// around it.
class OV_ComboBox : public QComboBox
{
public:
    explicit OV_ComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
