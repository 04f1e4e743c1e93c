#pragma once

#include "core/items/KQ_Language.h"
#include "users/OV_LanguageModel.h"

#include <QDialog>

class KQ_LaguageFilterProxyModel;
namespace Ui {
class ManageLanguageDialog;
}

// Switches languages of "LanguageList" on and off. Each click on a row's
// check box writes that row at once; the pickers see the change after a
// restart, which closing offers once a row was written (restartRequested).
class ManageLanguageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ManageLanguageDialog(QWidget *parent = nullptr);
    ~ManageLanguageDialog() override;

    bool isChanged() const { return m_changed; }

Q_SIGNALS:
    // The user asked to restart the program now.
    void restartRequested();

private Q_SLOTS:
    void on_tbSearch_textChanged(const QString &text);
    void on_tvLanguages_clicked(const QModelIndex &index);
    void on_btnOK_clicked();

private:
    void loadLanguages();

    Ui::ManageLanguageDialog *m_form;
    OV_LanguageModel m_languages;
    KQ_LaguageFilterProxyModel *m_proxy;
    KQ_Language m_lastClicked;
    bool m_changed = false;
};
