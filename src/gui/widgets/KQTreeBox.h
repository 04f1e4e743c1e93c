#pragma once

#include <QComboBox>

// A combo box whose pop-up is a tree. Clicking a branch mark expands or
// collapses it and keeps the pop-up open; choosing a node shows that node
// with its siblings as the combo box's entries.
class KQTreeBox : public QComboBox
{
public:
    explicit KQTreeBox(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_skipNextHide = false;
};
