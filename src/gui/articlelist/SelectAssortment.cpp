/*
 * Builds a small dialog in code around one combo box and answers the id of its current row.
 * setAssortments() supplies the model and the role that assortmentId() reads later; before that
 * call there is no row and the id is null. The buttons only end the dialog, so the choice stays
 * readable after either.
 */
#include "gui/articlelist/SelectAssortment.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SelectAssortment::SelectAssortment(QWidget *parent)
    : QDialog(parent)
    , m_combo(new QComboBox(this))
{
    setWindowTitle(tr("Orvelo® Itemvault - Choose assortment"));
    resize(486, 116);
    m_combo->setObjectName(QStringLiteral("CbAssortment"));
    auto *label = new QLabel(tr("Assortment:"), this);
    label->setObjectName(QStringLiteral("label"));
    auto *ok = new QPushButton(tr("Select"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setMinimumHeight(24);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setIconSize(QSize(24, 16));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_combo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Connects the on_..._clicked() slots by object name, so it has to run after the buttons exist
    // and are named; a changed name would leave its button without effect.
    QMetaObject::connectSlotsByName(this);
}

void SelectAssortment::setAssortments(QAbstractItemModel *model, int column, int idRole)
{
    m_idRole = idRole;
    m_combo->setModel(model);
    m_combo->setModelColumn(column);
    // Covers a model whose rows setModel() left unselected. An empty one keeps index -1, so
    // assortmentId() stays null.
    if (m_combo->currentIndex() < 0 && m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
}

QUuid SelectAssortment::assortmentId() const
{
    const QAbstractItemModel *model = m_combo->model();
    const int row = m_combo->currentIndex();
    if (!model || row < 0)
        return QUuid();
    return model->index(row, 0).data(m_idRole).toUuid();
}

void SelectAssortment::on_btOK_clicked()
{
    accept();
}

void SelectAssortment::on_btCancel_clicked()
{
    reject();
}
