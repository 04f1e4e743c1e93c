/*
 * Shows a modal choice of attribute ids and returns the rows behind the selected one. The
 * constructor reduces the hash it is given to id and description pairs for the table and keeps the
 * full hash. The add button uses the selected id to look up that hash again and sends the rows out
 * by signal, while Cancel closes without a signal.
 */
#include "gui/eclassmigration/OV_eClassMigration_Attributes_List.h"

#include "gui/widgets/OV_NewEntryRow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

OV_eClassMigration_Attributes_List::OV_eClassMigration_Attributes_List(
    const QHash<QString, QList<OrveloItem>> &attributesById, QWidget *parent)
    : QDialog(parent)
    , m_attributesById(attributesById)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_eClassMigration_Attributes_List"));
    resize(412, 431);
    setWindowTitle(tr("Orvelo® Itemvault - Attribute list"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->addWidget(new QLabel(tr("Attributes:"), this));
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tvAttributesForClass"));
    column->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    auto *add = new QPushButton(tr("Add attributes to view"), this);
    add->setObjectName(QStringLiteral("pbAddAttribute"));
    buttons->addWidget(add);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    outer->addLayout(column);
    OV_NewEntryRow::attachWithButton(m_view, add, tr("+ New attribute"));

    QHash<QString, QString> pairs;
    // An id may stand for many rows, one per classification that carries it. The table shows the
    // description of the first: an id with three rows gives one line here, but all three rows are
    // handed back on selection. Ids with an empty list get no line.
    for (auto it = m_attributesById.cbegin(); it != m_attributesById.cend(); ++it) {
        if (!it.value().isEmpty())
            pairs.insert(it.key(), it.value().first().value(QStringLiteral("Description")).toString());
    }
    m_model.setPairs(pairs, true);
    m_model.editable = false;
    m_model.headerTexts = {{OV_StringPairEntry::FieldString1, tr("Attribute Id")},
                           {OV_StringPairEntry::FieldString2, tr("Description")}};
    m_view->setModel(&m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->resizeColumnsToContents();
    // Connects the on_..._clicked slots by object name, so the buttons must already exist, and
    // renaming one disconnects it without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void OV_eClassMigration_Attributes_List::on_pbAddAttribute_clicked()
{
    QList<OrveloItem> chosen;
    for (const QModelIndex &row : m_view->selectionModel()->selectedRows())
        chosen += m_attributesById.value(m_model.index(row.row(), 0).data().toString());
    // Sent before accept(), so a directly connected receiver has the rows by the time exec()
    // returns. With no selection the list is empty and the dialog still closes as accepted.
    emit selectedAttribute(chosen);
    accept();
}

void OV_eClassMigration_Attributes_List::on_pbCancel_clicked()
{
    reject();
}
