#pragma once
// Sets the entries of one reference list of a product (components,
// accessories, cross selling ...) by ticking the products they refer to:
// a ticked product not yet in the list gets an entry with its EAN, an
// entry whose product the user unticked goes; entries of products the
// dialog does not tick stay. Save writes the product with its changed
// list in one transaction; the dialog stays open.

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>

class OV_ArticleCache;
class OV_AssortmentDelegate;
class OV_AssortmentItemCache;
class OV_BasicArticleListTreeProxyModel;
class Orvelo_Artikel;
class OrveloItem;
class QAbstractItemModel;

namespace Ui {
class insertDeleteEntriesDialog;
}

class insertDeleteEntriesDialog : public QDialog
{
    Q_OBJECT
public:
    // articleList: the article list tree the products are ticked in (the
    // list of the current assortment); assortments names the assortment
    // column. The product is read anew, with its lists, through the
    // process-wide article cache.
    insertDeleteEntriesDialog(const QString &dataDefName, const QUuid &assortmentId, int assortmentIdColumn,
                              const Orvelo_Artikel &article, QAbstractItemModel *articleList,
                              OV_AssortmentItemCache *assortments, QWidget *parent = nullptr);
    ~insertDeleteEntriesDialog() override;

private Q_SLOTS:
    void on_init_btn_clicked();
    void on_tbSearch_textChanged(const QString &text);
    void on_save_btn_clicked();
    void on_cancel_btn_clicked();

private:
    bool isPoolAssortment() const;
    void loadAllowedArticleIds();
    void markExistingEntries();
    static bool listHasEan(const QList<OrveloItem> &entries, const QString &ean);
    bool tickedProductsHaveEan(const QList<QUuid> &ticked, const QString &ean);
    // The EAN of the article of a ticked id; a null text when the cache
    // has no such article.
    QString eanOf(const QUuid &articleId);
    QSet<QUuid> tickedIds() const;

    Ui::insertDeleteEntriesDialog *ui;
    QString m_listName;
    int m_listNo = -1;
    std::unique_ptr<OV_ArticleCache> m_ownCache;
    OV_ArticleCache *m_cache = nullptr;
    std::unique_ptr<Orvelo_Artikel> m_product;
    int m_assortmentColumn = -1;
    QUuid m_assortmentId;
    bool m_isPool = false;
    QList<QUuid> m_allowedIds;
    OV_BasicArticleListTreeProxyModel *m_proxy = nullptr;
    OV_AssortmentDelegate *m_delegate = nullptr;
    bool m_entriesMarked = false;
    // The ticks as Init or the last Save left them: only entries whose
    // product was unticked since go.
    QSet<QUuid> m_tickedBefore;
};
