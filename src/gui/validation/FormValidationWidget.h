#pragma once

#include <QWidget>

#include <memory>

class FormEditValidationProfileGroupEntries;

namespace Ui {
class FormValidationWidget;
}

// The container of the validation profile and group editor.
class FormValidationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FormValidationWidget(QWidget *parent = nullptr);
    ~FormValidationWidget() override;

    FormEditValidationProfileGroupEntries *editor() const;

private:
    std::unique_ptr<Ui::FormValidationWidget> ui;
};
