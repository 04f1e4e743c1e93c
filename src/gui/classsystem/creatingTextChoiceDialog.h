#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;

// "Auto create text": which of the four text types to create for the
// current article. The type of the control the action came from is checked
// and cannot be unchecked.
class creatingTextChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit creatingTextChoiceDialog(QWidget *parent = nullptr);

    void setTextType(const QString &text);
    // The chosen type names in the order headline, short, long, separated
    // long; empty unless OK was pressed.
    QStringList selectedTextTypes() const { return m_selected; }

private Q_SLOTS:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QList<std::pair<QString, QCheckBox *>> m_boxes;
    QStringList m_selected;
};
