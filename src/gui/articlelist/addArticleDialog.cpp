/*
 * Gathers a GTIN and a vendor code and hands them, with the assortment id, to OV_ArticleCreation,
 * which does the writing. The text slots copy each edit into members, and the add handler reads
 * those members instead of the widgets. The GTIN check on leaving the field only informs the user;
 * whether an article is added depends on the result of addArticle() alone.
 */
#include "gui/articlelist/addArticleDialog.h"

#include "models/OV_InputValidators.h"
#include "ui_addArticleDialog.h"

#include <QMessageBox>

namespace {

// The error box of a refused or failed write, with the database's text as
// its details.
void addArticleShowError(QWidget *parent, const OV_ArticleOpResult &result)
{
    QMessageBox box(QMessageBox::Critical, addArticleDialog::tr("Orvelo Itemvault - Error"), result.error,
                    QMessageBox::Ok, parent);
    if (!result.detail.isEmpty())
        box.setDetailedText(result.detail);
    box.exec();
}

} // namespace

addArticleDialog::addArticleDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::addArticleDialog)
{
    ui->setupUi(this);
    // The upper bound is fourteen nines, so at most 14 digits count as valid, the length of the
    // longest GTIN.
    ui->ean_tb->setValidator(new OV_LongLongValidatorObject(0, 99999999999999LL, this));
    ui->ean_tb->clear();
    findPoolAssortmentId();
}

addArticleDialog::~addArticleDialog()
{
    delete ui;
}

void addArticleDialog::findPoolAssortmentId()
{
    // Sets the pool id on the current m_creation only; a later setArticleCreation() replaces the
    // whole object, pool id included.
    m_creation.setPoolAssortmentId(OV_ArticleCreation::findPoolAssortmentId());
}

void addArticleDialog::setAssortmentId(const QUuid &assortmentId)
{
    m_assortmentId = assortmentId;
}

void addArticleDialog::on_ean_tb_textChanged(const QString &text)
{
    m_gtin = text;
}

void addArticleDialog::on_VendoProdNbr_tb_textChanged(const QString &text)
{
    m_vendorCode = text;
}

void addArticleDialog::on_ean_tb_editingFinished()
{
    const OV_Result<> checked = OV_ArticleCreation::checkGtin(m_gtin);
    if (checked)
        return;
    QMessageBox::critical(this, tr("Orvelo Itemvault - GTIN validation error"),
                          tr("Error while validating GTIN") + QStringLiteral(":\n") + checked.errorMessage());
}

void addArticleDialog::on_add_tbn_clicked()
{
    const QString title = tr("Orvelo Itemvault - Add new product");
    if (QMessageBox::question(this, title, tr("Do you really want to add the new product?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const OV_ArticleOpResult result = m_creation.addArticle(m_gtin, m_vendorCode, m_assortmentId);
    // The dialog stays open after a failure, so the input can be corrected and sent again.
    if (!result.ok) {
        addArticleShowError(this, result);
        return;
    }
    QMessageBox::information(this, title, result.message);
    // Without an assortment the new article is in the pool alone, so the pool's id is reported as
    // the changed list.
    emit articleAdded(m_assortmentId.isNull() ? m_creation.poolAssortmentId() : m_assortmentId);
    accept();
}

void addArticleDialog::on_cancel_btn_clicked()
{
    close();
}
