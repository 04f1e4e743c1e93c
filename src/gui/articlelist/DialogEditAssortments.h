#pragma once

#include "gui/articlelist/FormEditAssortments.h"

#include <QDialog>

class QPushButton;

// Hosts the assortment editor; "Ok" only closes it (every field is written
// as it is edited).
class DialogEditAssortments : public QDialog
{
    Q_OBJECT
public:
    explicit DialogEditAssortments(const OV_AssortmentEditorModels &models, QWidget *parent = nullptr);
    ~DialogEditAssortments() override;

    FormEditAssortments *form() const { return m_form; }

public Q_SLOTS:
    void on_btOk_clicked();

private:
    FormEditAssortments *m_form;
    QPushButton *m_btOk;
};
