/*
 * Ticks the products that a product's reference list already names and turns the changed ticks
 * into new and removed entries on Save. The constructor loads its own copy of the product, sets up
 * the filtered tree and marks the existing entries. Entries are matched to tree rows by EAN, ticks
 * are kept by article id, and eanOf leads from one to the other. m_tickedBefore is the baseline:
 * Save compares the current ticks with it and then renews it, so it must be taken after each
 * marking.
 */
#include "gui/articletools/insertDeleteEntriesDialog.h"

#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_BasicArticleListTreeProxyModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/users/OV_RightsGuard.h"

#include "ui_insertDeleteEntriesDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

namespace {

const QString insertDeleteEan = QStringLiteral("EAN");

} // namespace

insertDeleteEntriesDialog::insertDeleteEntriesDialog(const QString &dataDefName, const QUuid &assortmentId,
                                                     int assortmentIdColumn, const Orvelo_Artikel &article,
                                                     QAbstractItemModel *articleList,
                                                     OV_AssortmentItemCache *assortments, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::insertDeleteEntriesDialog)
    , m_listName(dataDefName)
    , m_assortmentColumn(assortmentIdColumn)
    , m_assortmentId(assortmentId)
{
    ui->setupUi(this);
    // With -1 the marking and Save both return early; the same goes for a product that could not
    // be loaded.
    m_listNo = m_listName.isEmpty() ? -1 : OV_DataObjectManager::instance()->dataDefNo(m_listName);

    m_cache = OV_ArticleCache::processCache();
    // Without a process-wide cache the dialog keeps one of its own. Code below uses only m_cache,
    // whichever of the two it points to.
    if (!m_cache) {
        m_ownCache = std::make_unique<OV_ArticleCache>();
        m_cache = m_ownCache.get();
    }
    // A copy of the product as stored, with its lists; the caller's
    // article stays as it is.
    if (!article.id().isNull()) {
        Orvelo_Artikel stored(article);
        // The caller's lists are emptied in the copy, so what the dialog edits comes from the load
        // and not from lists changed elsewhere.
        stored.setDynamicLists({});
        m_product.reset(m_cache->loadArticle(stored));
    }

    m_isPool = isPoolAssortment();
    setWindowTitle(tr("Orvelo® Itemvault - Insert/Delete %1").arg(m_listName));
    if (!m_product || article.ean().isNull())
        ui->ean_lb->setText(tr("Error while reading current product"));
    else
        ui->ean_lb->setText(m_product->ean());

    loadAllowedArticleIds();
    m_proxy = new OV_BasicArticleListTreeProxyModel(this);
    // The product itself is not offered, so it cannot be ticked as its own entry; Save also skips
    // its EAN, which another article might share.
    m_proxy->setExcludedArticleId(article.id());
    m_proxy->setAllowedIds(m_allowedIds);
    m_proxy->setMatchArticleIds(m_isPool);
    m_proxy->setSourceModel(articleList);
    ui->tvArticles->setModel(m_proxy);
    ui->tvArticles->resizeColumnToContents(0);

    m_delegate = new OV_AssortmentDelegate(this);
    m_delegate->m_assortmentSource = assortments;
    m_delegate->m_idRole = OV_ArticleListItem::FieldAssortmentId;
    // A column of -1 means the tree has no assortment column to draw names in.
    if (m_assortmentColumn != -1)
        ui->tvArticles->setItemDelegateForColumn(m_assortmentColumn, m_delegate);

    // Comes last because it needs the product, the list number and the filled proxy.
    markExistingEntries();
}

insertDeleteEntriesDialog::~insertDeleteEntriesDialog()
{
    delete ui;
}

bool insertDeleteEntriesDialog::isPoolAssortment() const
{
    // Both ids are tested for null, since two null ids would compare equal and make a missing
    // assortment look like the pool.
    if (m_assortmentId.isNull())
        return false;
    const QUuid pool = Orvelo_Assortment_Db_Object::instance()->poolAssortmentId();
    return !pool.isNull() && pool == m_assortmentId;
}

void insertDeleteEntriesDialog::loadAllowedArticleIds()
{
    m_allowedIds.clear();
    if (m_assortmentId.isNull())
        return;
    // The pool offers its own articles, any other assortment the base
    // articles of its articles; outer packagings are never offered. A
    // failed read offers nothing and says why once the dialog is up.
    const Orvelo_Artikel_Db_Object::IdList ids =
        Orvelo_Artikel_Db_Object::instance()->selectIdsWithoutOuterPackaging(m_assortmentId, m_isPool);
    if (ids) {
        m_allowedIds = *ids;
        return;
    }
    const QString text = tr("The products to offer could not be read; none are offered:\n%1").arg(ids.error().message());
    // The zero timer fires only when the event loop runs again, after the constructor has
    // returned. With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this, text] { QMessageBox::warning(this, tr("Insert/Delete Entries"), text); });
}

void insertDeleteEntriesDialog::on_init_btn_clicked()
{
    markExistingEntries();
}

void insertDeleteEntriesDialog::markExistingEntries()
{
    m_entriesMarked = false;
    if (m_listNo < 0 || !m_product || m_proxy->rowCount() == 0)
        return;
    // Runs on each way out from here on, also when nothing was found, and after checkIndexes has
    // set the ticks. The early return above leaves the former baseline in place.
    const auto remember = qScopeGuard([this] { m_tickedBefore = tickedIds(); });
    QModelIndexList found;
    for (const OrveloItem &entry : m_product->list(m_listNo)) {
        const QString ean = entry.value(insertDeleteEan).toString();
        if (ean.isEmpty())
            continue;
        // Only the first row with the EAN is ticked, even if several articles share it. Entries
        // that match no row stay unticked and so never count as unticked by the user.
        for (int row = 0; row < m_proxy->rowCount(); ++row) {
            const QModelIndex index = m_proxy->index(row, 0);
            if (index.data(OV_ArticleListItem::FieldEan).toString() == ean) {
                found.append(index);
                break;
            }
        }
    }
    if (found.isEmpty())
        return;
    m_proxy->checkIndexes(found);
    // Tells Save that an empty selection can be meant: if Init ticked one product and the user
    // unticks it, nothing is ticked but its entry has to go.
    m_entriesMarked = true;
    ui->tvArticles->viewport()->update();
}

void insertDeleteEntriesDialog::on_tbSearch_textChanged(const QString &text)
{
    // The view is detached while the filter changes, so it does not follow each row that comes or
    // goes, and gets the proxy back at the end.
    ui->tvArticles->setModel(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The text may stand anywhere: abc is searched as *abc*. An empty field passes a null text
    // instead of two bare wildcards.
    m_proxy->setSearchText(text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*'));
    QApplication::restoreOverrideCursor();
    m_proxy->setAllowedIds(m_allowedIds);
    m_proxy->setMatchArticleIds(m_isPool);
    ui->tvArticles->setModel(m_proxy);
}

QSet<QUuid> insertDeleteEntriesDialog::tickedIds() const
{
    const QList<QUuid> ids = m_proxy->checkedArticleIds();
    return QSet<QUuid>(ids.cbegin(), ids.cend());
}

bool insertDeleteEntriesDialog::listHasEan(const QList<OrveloItem> &entries, const QString &ean)
{
    for (const OrveloItem &entry : entries)
        if (entry.value(insertDeleteEan).toString() == ean)
            return true;
    return false;
}

QString insertDeleteEntriesDialog::eanOf(const QUuid &articleId)
{
    const Orvelo_Artikel *article = articleId.isNull() ? nullptr : m_cache->article(articleId);
    // An article with a null id counts as not found, just like a null pointer.
    if (!article || article->id().isNull())
        return QString();
    return article->ean();
}

// Keeps an entry alive when one of two articles with the same EAN is unticked and the other is
// still ticked.
bool insertDeleteEntriesDialog::tickedProductsHaveEan(const QList<QUuid> &ticked, const QString &ean)
{
    for (const QUuid &id : ticked) {
        const QString tickedEan = eanOf(id);
        if (!tickedEan.isNull() && tickedEan == ean)
            return true;
    }
    return false;
}

void insertDeleteEntriesDialog::on_save_btn_clicked()
{
    // The rights may have changed since the dialog opened.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    if (m_listNo < 0 || !m_product)
        return;
    const QList<QUuid> ticked = m_proxy->checkedArticleIds();
    // The EANs of the products unticked since Init or the last Save.
    const QSet<QUuid> tickedNow(ticked.cbegin(), ticked.cend());
    // With A and B ticked before and B and C now, this holds the EAN of A alone; C gets an entry
    // below and B keeps the one it has.
    QSet<QString> untickedEans;
    for (const QUuid &id : std::as_const(m_tickedBefore))
        if (!tickedNow.contains(id))
            untickedEans.insert(eanOf(id));
    if (ticked.isEmpty() && !m_entriesMarked) {
        QMessageBox::critical(this, tr("Insert/Delete Entries"), tr("Please select at least one product."));
        return;
    }
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // Taken before entries are added: a list that was empty has nothing to remove, so the second
    // loop is skipped.
    const QList<OrveloItem> oldList = m_product->list(m_listNo);
    const QString ownEan = m_product->ean();
    const bool components = m_listName == QLatin1String("Komponenten");
    for (const QUuid &id : ticked) {
        std::unique_ptr<OrveloItem> entry(manager->createItem(m_listName));
        if (!entry || id.isNull())
            continue;
        // The list is read again for each id, so an entry added in an earlier pass is seen here.
        const QString ean = eanOf(id);
        // Two ticked articles of one EAN add one entry.
        if (ean.isNull() || ean == ownEan || listHasEan(m_product->list(m_listNo), ean))
            continue;
        entry->setValue(insertDeleteEan, ean);
        // Components carry a quantity, and a new one starts with 1.
        if (components)
            entry->setValue(QStringLiteral("Anzahl"), 1);
        entry->setNew(true);
        entry->setState(OrveloItem::StateNew, false);
        m_product->addToListSequenced(m_listNo, entry.get());
    }
    if (!oldList.isEmpty()) {
        for (OrveloItem *entry : m_product->children(m_listNo)) {
            // Entries of products not offered, or not ticked by Init, stay.
            const QString ean = entry->value(insertDeleteEan).toString();
            // An entry stays if it has no EAN, if its product was not unticked, or if another
            // ticked article has its EAN. The first test matters because eanOf gives a null text
            // for an unknown article, which would otherwise match entries without an EAN.
            if (ean.isEmpty() || !untickedEans.contains(ean) || tickedProductsHaveEan(ticked, ean))
                continue;
            // The entry is only marked and remains in the product, so that saveArticles gets to
            // see which one to remove.
            entry->setDeleted(true);
            entry->setState(OrveloItem::StateRemove, false);
        }
    }
    Orvelo_Artikel_Db_Object *table = Orvelo_Artikel_Db_Object::instance();
    QList<Orvelo_Artikel> articles{*m_product};
    // After a failed save m_tickedBefore is unchanged, so another Save works out the same unticked
    // products again.
    if (!table->saveArticles(articles)) {
        QMessageBox::critical(this, tr("Error Saving %1").arg(m_listName), table->lastError());
        return;
    }
    // The copy as stored: a second Save starts from what this one wrote.
    Orvelo_Artikel stored(*m_product);
    stored.setDynamicLists({});
    if (Orvelo_Artikel *reloaded = m_cache->loadArticle(stored))
        m_product.reset(reloaded);
    // The new baseline: products unticked from now on are compared with the ticks just saved.
    m_tickedBefore = tickedIds();
    QMessageBox::information(this, tr("Success Saving %1").arg(m_listName),
                             tr("Adding/Deleting %1 to article %2 succeeded.").arg(m_listName, ownEan));
}

void insertDeleteEntriesDialog::on_cancel_btn_clicked()
{
    reject();
}
