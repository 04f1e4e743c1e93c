#pragma once

#include "articlelist/OV_ArticleCreation.h"

#include <QDialog>
#include <QString>
#include <QUuid>

namespace Ui {
class addArticleDialog;
}

// A new article from its GTIN and vendor product code: always in the
// article pool, and based on it in the assortment the dialog was opened
// for. Refused input is told and nothing is written; after a success the
// dialog closes and reports the assortment whose list changed.
class addArticleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit addArticleDialog(QWidget *parent = nullptr);
    ~addArticleDialog() override;

    void setAssortmentId(const QUuid &assortmentId);
    QUuid assortmentId() const { return m_assortmentId; }
    // The writer and its pool; by default the process-wide article table
    // and the pool looked up at construction.
    void setArticleCreation(const OV_ArticleCreation &creation) { m_creation = creation; }
    QUuid poolAssortmentId() const { return m_creation.poolAssortmentId(); }

Q_SIGNALS:
    // The articles were written; the lists of the assortment are stale.
    void articleAdded(QUuid assortmentId);

private Q_SLOTS:
    void on_add_tbn_clicked();
    void on_ean_tb_textChanged(const QString &text);
    void on_VendoProdNbr_tb_textChanged(const QString &text);
    void on_ean_tb_editingFinished();
    void on_cancel_btn_clicked();

private:
    void findPoolAssortmentId();

    Ui::addArticleDialog *ui;
    QUuid m_assortmentId;
    QString m_gtin;
    QString m_vendorCode;
    OV_ArticleCreation m_creation;
};
