#pragma once

#include <QDialog>

#include <memory>

class FormXMLImportMapping;
namespace Ui {
class XMLImportProfileDialog;
}

// Host window of the XML import mapping view; it only shows and closes.
class XMLImportProfileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit XMLImportProfileDialog(QWidget *parent = nullptr);
    ~XMLImportProfileDialog() override;

    FormXMLImportMapping *mappingForm() const;

private Q_SLOTS:
    void on_btCancelImportMapping_clicked();

private:
    std::unique_ptr<Ui::XMLImportProfileDialog> ui;
};
