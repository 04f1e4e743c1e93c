/*
 * Builds the form from its generated UI class, which the widget owns and deletes, and binds the
 * tree to the model held as a member.
 */
#include "gui/datadefadmin/FormEditDataDefItems.h"

#include "ui_FormEditDataDefItems.h"

FormEditDataDefItems::FormEditDataDefItems(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEditDataDefItems)
{
    ui->setupUi(this);
    ui->tvDataDefItems->setModel(&m_model);
}

FormEditDataDefItems::~FormEditDataDefItems()
{
    delete ui;
}

void FormEditDataDefItems::on_tvDataDefItems_activated(const QModelIndex &index)
{
    Q_UNUSED(index);
}
