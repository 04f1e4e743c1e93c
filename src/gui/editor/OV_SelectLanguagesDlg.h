#pragma once

#include <QDialog>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

class QAbstractItemModel;

namespace Ui {
class OV_SelectLanguagesDlg;
}

// Lets the user tick the languages of a checkable language list the caller
// owns. The ticks go straight into the model; Cancel, Escape or closing the
// window puts back the ticks the model had when the dialog was shown.
class OV_SelectLanguagesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit OV_SelectLanguagesDlg(QWidget *parent = nullptr);
    ~OV_SelectLanguagesDlg() override;

    void setModel(QAbstractItemModel *model);
    void setShowTranslationsInColumns(bool show);
    bool showTranslationsInColumns() const { return m_showTranslationsInColumns; }

    void done(int result) override;

private Q_SLOTS:
    void on_btOk_clicked();
    void on_btCancel_clicked();
    void on_cbShowTranslationsInColumns_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rememberChecks();

    bool m_showTranslationsInColumns = false;
    Ui::OV_SelectLanguagesDlg *ui;
    QPointer<QAbstractItemModel> m_model;
    // Each row's check state as the dialog was shown.
    QList<std::pair<QPersistentModelIndex, QVariant>> m_shownChecks;
};
