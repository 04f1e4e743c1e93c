#include "gui/eclassmigration/OV_Migration_Base_Widget_Class.h"

OV_Migration_Base_Widget_Class::OV_Migration_Base_Widget_Class(QWidget *parent)
    : QWidget(parent)
{
}

void OV_Migration_Base_Widget_Class::cancel() {}
