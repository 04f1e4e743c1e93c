/*
 * Passes a set of pool articles, a target assortment and an optional reference text to
 * OV_ArticleCreation in one call. The target id and the text follow their widgets through slots,
 * while the articles have to be set by the caller before the user presses add. A failed call
 * leaves the dialog open with its input.
 */
#include "gui/articlelist/selectAssortmentAddArticleDialog.h"

#include "models/OV_InputValidators.h"
#include "ui_selectAssortmentAddArticleDialog.h"

#include <QAbstractItemModel>
#include <QMessageBox>

selectAssortmentAddArticleDialog::selectAssortmentAddArticleDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::selectAssortmentAddArticleDialog)
{
    ui->setupUi(this);
    ui->ReferenceAssortment_tb->setValidator(new OV_LongLongValidatorObject(0, 999999999, this));
    ui->ReferenceAssortment_tb->clear();
    m_referenceText.clear();
    connect(ui->AssortmentCb, &QComboBox::currentIndexChanged, this,
            &selectAssortmentAddArticleDialog::assortmentIndexChanged);
}

selectAssortmentAddArticleDialog::~selectAssortmentAddArticleDialog()
{
    delete ui;
}

void selectAssortmentAddArticleDialog::setAssortmentModel(QAbstractItemModel *model)
{
    // With the signals blocked, the row that setModel() selects by itself does not reach
    // assortmentIndexChanged(). The direct call below then sets the target once, for row 0.
    const QSignalBlocker blocker(ui->AssortmentCb);
    ui->AssortmentCb->setModel(model);
    ui->AssortmentCb->setModelColumn(1);
    ui->AssortmentCb->setCurrentIndex(0);
    assortmentIndexChanged(0);
}

void selectAssortmentAddArticleDialog::assortmentIndexChanged(int row)
{
    const QAbstractItemModel *model = ui->AssortmentCb->model();
    m_targetAssortmentId = model && row >= 0 ? model->index(row, 0).data(assortmentIdRole).toUuid() : QUuid();
}

void selectAssortmentAddArticleDialog::on_ReferenceAssortment_tb_textChanged(const QString &text)
{
    m_referenceText = text;
}

void selectAssortmentAddArticleDialog::on_add_btn_clicked()
{
    const QString title = tr("Orvelo Itemvault - add articles to assortment");
    const OV_ArticleOpResult result = m_creation.referenceArticles(m_articles, m_targetAssortmentId, m_referenceText);
    if (!result.ok) {
        QMessageBox box(QMessageBox::Critical, title, result.error, QMessageBox::Ok, this);
        if (!result.detail.isEmpty())
            box.setDetailedText(result.detail);
        box.exec();
        return;
    }
    // Sent before the message box opens: the write is done, and listeners need not wait until the
    // user closes the box.
    emit articlesAdded(m_targetAssortmentId);
    QMessageBox::information(this, title, result.message);
    accept();
}

void selectAssortmentAddArticleDialog::on_cancel_btn_clicked()
{
    reject();
}
