/*
 * Stacks the assortment editor above a right-aligned button and accepts the dialog when that
 * button is clicked.
 */
#include "gui/articlelist/DialogEditAssortments.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

DialogEditAssortments::DialogEditAssortments(const OV_AssortmentEditorModels &models, QWidget *parent)
    : QDialog(parent)
    , m_form(new FormEditAssortments(models, this))
    , m_btOk(new QPushButton(tr("Ok"), this))
{
    resize(1450, 633);
    setWindowTitle(QStringLiteral("Orvelo® Itemvault - Edit Assortments"));
    m_form->setObjectName(QStringLiteral("editAssortmentsWidget"));
    // connectSlotsByName pairs on_btOk_clicked with this object name; renaming only one of them
    // leaves the button without effect.
    m_btOk->setObjectName(QStringLiteral("btOk"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_form, 10);
    auto *buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_btOk);
    layout->addLayout(buttons);
    // Has to come after the button exists and is named, or it finds nothing to connect.
    QMetaObject::connectSlotsByName(this);
}

DialogEditAssortments::~DialogEditAssortments() = default;

void DialogEditAssortments::on_btOk_clicked()
{
    accept();
}
