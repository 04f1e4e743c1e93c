#include "gui/articlelist/SelectAssortment.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

SelectAssortment::SelectAssortment(QWidget *parent)
    : QDialog(parent)
    , m_combo(new QComboBox(this))
{
    setWindowTitle(tr("Select assortment"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
}

void SelectAssortment::setAssortments(QAbstractItemModel *model, int column, int idRole)
{
    m_idRole = idRole;
    m_combo->setModel(model);
    m_combo->setModelColumn(column);
}

QUuid SelectAssortment::assortmentId() const
{
    const QAbstractItemModel *model = m_combo->model();
    const int row = m_combo->currentIndex();
    if (!model || row < 0)
        return QUuid();
    return model->index(row, 0).data(m_idRole).toUuid();
}
