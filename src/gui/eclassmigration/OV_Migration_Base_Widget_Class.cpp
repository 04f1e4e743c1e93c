/*
 * Gives pages a cancel hook that does nothing by default, and builds the row of release labels,
 * handed back empty for the caller to fill.
 */
#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

OV_Migration_Base_Widget_Class::OV_Migration_Base_Widget_Class(QWidget *parent)
    : QWidget(parent)
{
}

void OV_Migration_Base_Widget_Class::cancel() {}

QHBoxLayout *migrationSystemsRow(QWidget *parent, const QString &arrow, QLabel **from, QLabel **to)
{
    // Has no parent yet: the caller must add it to a layout, while the labels already belong to
    // parent.
    auto *systems = new QHBoxLayout;
    systems->addWidget(new QLabel(QCoreApplication::translate("OV_Migration_Base_Widget_Class", "Systems:"), parent));
    *from = new QLabel(parent);
    (*from)->setObjectName(QStringLiteral("labelFromSystem"));
    *to = new QLabel(parent);
    (*to)->setObjectName(QStringLiteral("labelToSystem"));
    systems->addWidget(*from);
    systems->addWidget(new QLabel(arrow, parent));
    systems->addWidget(*to);
    systems->addStretch();
    return systems;
}
