#pragma once

#include "articlelist/OV_ArticleCreation.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QUuid>

class QAbstractItemModel;

namespace Ui {
class selectAssortmentAddArticleDialog;
}

// References pool articles into the assortment the user picks: one new
// article per pool article whose EAN the assortment does not hold yet,
// based on it, optionally with a reference assortment text; all in one
// multi-row insert.
class selectAssortmentAddArticleDialog : public QDialog
{
    Q_OBJECT
public:
    // The role under which the assortment list answers an assortment's id.
    static constexpr int assortmentIdRole = 356;

    explicit selectAssortmentAddArticleDialog(QWidget *parent = nullptr);
    ~selectAssortmentAddArticleDialog() override;

    // The sorted assortment list the combo box shows (column 1); the first
    // row is the target until the user picks another.
    void setAssortmentModel(QAbstractItemModel *model);
    // Pool article id -> EAN.
    void setArticles(const QHash<QUuid, QString> &articles) { m_articles = articles; }
    void setArticleCreation(const OV_ArticleCreation &creation) { m_creation = creation; }
    QUuid targetAssortmentId() const { return m_targetAssortmentId; }

Q_SIGNALS:
    // Articles were added to the assortment; its cached list is stale.
    void articlesAdded(QUuid assortmentId);

private Q_SLOTS:
    void assortmentIndexChanged(int row);
    void on_ReferenceAssortment_tb_textChanged(const QString &text);
    void on_add_btn_clicked();
    void on_cancel_btn_clicked();

private:
    Ui::selectAssortmentAddArticleDialog *ui;
    QUuid m_targetAssortmentId;
    QString m_referenceText;
    QHash<QUuid, QString> m_articles;
    OV_ArticleCreation m_creation;
};
