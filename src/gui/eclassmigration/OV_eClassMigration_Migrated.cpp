/*
 * Shows the lines of a migration step and waits for the user. Each new report replaces the list
 * and enables Continue again; pressing it disables the button, reports a status chosen by the
 * page's object name and then emits nextWidget.
 */
#include "gui/eclassmigration/OV_eClassMigration_Migrated.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringListModel>
#include <QVBoxLayout>

OV_eClassMigration_Migrated::OV_eClassMigration_Migrated(QWidget *parent)
    : OV_Migration_Base_Widget_Class(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_eClassMigration_Migrated"));
    resize(400, 300);
    setWindowTitle(tr("Orvelo® Itemvault - Migrated items"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(tr("Migrated Items:"), this);
    m_label->setObjectName(QStringLiteral("label_MigratedItems"));
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lv_MigratedItems"));
    // Parented to the view and replaced by setMigratedItems, which deletes it.
    m_list->setModel(new QStringListModel(m_list));
    column->addWidget(m_label);
    column->addWidget(m_list);
    grid->addLayout(column, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *copy = new QPushButton(tr("Copy to clipboard"), this);
    copy->setObjectName(QStringLiteral("pb_CopyClipboard"));
    m_continue = new QPushButton(tr("Continue"), this);
    m_continue->setObjectName(QStringLiteral("pb_Continue"));
    row->addWidget(copy);
    row->addWidget(m_continue);
    grid->addLayout(row, 1, 0);
    QMetaObject::connectSlotsByName(this);
}

void OV_eClassMigration_Migrated::setInfoText(const QString &text)
{
    m_label->setText(text);
}

void OV_eClassMigration_Migrated::setMigratedItems(const QStringList &migratedItems)
{
    m_continue->setEnabled(true);
    m_migratedItems = migratedItems;
    // A view does not delete its former model, so the old one is fetched before the switch and
    // deleted only once the view no longer uses it.
    QAbstractItemModel *old = m_list->model();
    m_list->setModel(new QStringListModel(m_migratedItems, m_list));
    delete old;
}

void OV_eClassMigration_Migrated::on_pb_CopyClipboard_clicked()
{
    QString text;
    // Each line, the last one included, ends with a newline: "a" and "b" become "a\nb\n".
    for (const QString &line : std::as_const(m_migratedItems))
        text += line + QLatin1Char('\n');
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void OV_eClassMigration_Migrated::on_pb_Continue_clicked()
{
    // Disabled first, so a second click cannot let the run go on twice.
    m_continue->setEnabled(false);
    // The status goes out ahead of nextWidget, because the next step may report a higher one. Any
    // other name reports no status and only emits nextWidget.
    const QString name = objectName();
    if (name == QLatin1String("ShowClassInfo"))
        emit changeStatus(3);
    else if (name == QLatin1String("ShowAttributeInfo"))
        emit changeStatus(5);
    else if (name == QLatin1String("ShowAttributeInfoSplit"))
        emit changeStatus(8);
    emit nextWidget();
}
