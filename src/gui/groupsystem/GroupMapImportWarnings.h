#pragma once
// The warnings of a CSV import, one a line, with a copy to the clipboard.

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class GroupMapImportWarnings;
}

class GroupMapImportWarnings : public QDialog
{
    Q_OBJECT
public:
    explicit GroupMapImportWarnings(const QStringList &warnings, QWidget *parent = nullptr);
    ~GroupMapImportWarnings() override;

private Q_SLOTS:
    void on_pbOk_clicked();
    void on_pbCopyToClipboard_clicked();

private:
    std::unique_ptr<Ui::GroupMapImportWarnings> ui;
};
