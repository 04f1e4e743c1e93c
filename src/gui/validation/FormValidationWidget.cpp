/*
 * Builds the form and hands out the editor that setupUi() creates in it; the editor belongs to the
 * form's widgets, not the caller.
 */
#include "gui/validation/FormValidationWidget.h"

#include "gui/validation/FormEditValidationProfileGroupEntries.h"
#include "ui_FormValidationWidget.h"

FormValidationWidget::FormValidationWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FormValidationWidget>())
{
    ui->setupUi(this);
}

FormValidationWidget::~FormValidationWidget() = default;

FormEditValidationProfileGroupEntries *FormValidationWidget::editor() const
{
    return ui->Generalview;
}
