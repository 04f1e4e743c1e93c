/*
 * Lets the user pick an assortment and a list kind, then runs the base class's clean-up over that
 * assortment's products. The assortment box keeps m_assortmentId up to date, while the kind box
 * and the move buttons only forward to the base, which holds the kind and the selection. Execute
 * turns the assortment into article ids and hands them to the base, which asks, deletes and
 * reports.
 */
#include "gui/datastate/CleanUpAllProductsDialog.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include "ui_CleanUpAllProductsDialog.h"

#include <QAbstractItemModel>
#include <QSet>

namespace {

constexpr int assortmentIdRole = 357;

} // namespace

CleanUpAllProductsDialog::CleanUpAllProductsDialog(QAbstractItemModel *assortments, QAbstractItemModel *languages,
                                                   QWidget *parent)
    : CleanUpListsDialogBase(parent)
    , ui(new Ui::CleanUpAllProductsDialog)
{
    ui->setupUi(this);
    if (languages)
        ui->cb_Sprachen->setModel(languages);
    if (assortments) {
        ui->assortments_cb->setModel(assortments);
        ui->assortments_cb->setModelColumn(1);
        if (assortments->rowCount() > 0) {
            ui->assortments_cb->setCurrentIndex(0);
            // setCurrentIndex emits no change when row 0 is already current, so this direct call
            // makes sure the id is read.
            on_assortments_cb_currentIndexChanged(0);
        }
    }
    // Five kinds include Texts, which is why the language label and box are passed along.
    setControls({ui->lists_cb, ui->docArtWidget, ui->docArtSource_lv, ui->docArtRes_lv, ui->label_Sprachen,
                 ui->cb_Sprachen},
                5);
}

CleanUpAllProductsDialog::~CleanUpAllProductsDialog()
{
    delete ui;
}

void CleanUpAllProductsDialog::on_assortments_cb_currentIndexChanged(int row)
{
    const QAbstractItemModel *model = ui->assortments_cb->model();
    if (row < 0 || !model)
        return;
    // The box shows column 1, but the id is answered by column 0 of the same row.
    m_assortmentId = model->index(row, 0).data(assortmentIdRole).toUuid();
}

void CleanUpAllProductsDialog::on_lists_cb_currentIndexChanged(int row)
{
    chooseKind(row);
}

void CleanUpAllProductsDialog::on_add_btn_clicked()
{
    moveOne(true);
}

void CleanUpAllProductsDialog::on_del_btn_clicked()
{
    moveOne(false);
}

void CleanUpAllProductsDialog::on_select_all_btn_clicked()
{
    moveAll(true);
}

void CleanUpAllProductsDialog::on_deselectAll_btn_clicked()
{
    moveAll(false);
}

void CleanUpAllProductsDialog::on_execute_btn_clicked()
{
    if (m_assortmentId.isNull() || listKind() < 0)
        return;
    Orvelo_Artikel_Db_Object *table = Orvelo_Artikel_Db_Object::instance();
    const QList<Orvelo_Artikel> articles = table->select({m_assortmentId}, Orvelo_Artikel_Db_Object::WhereAssortment);
    QList<QUuid> ids;
    QSet<QUuid> seen;
    for (const Orvelo_Artikel &article : articles) {
        // The key column as read, whatever the article fields were set up as.
        const QUuid id = OV_SqlDialect::variantToUuid(article.value(Orvelo_Artikel_Db_Object::FieldId));
        // The base counts this list for its question, so a repeated id would overstate the number
        // of products.
        if (!id.isNull() && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    execute(ids);
}

void CleanUpAllProductsDialog::on_cancel_btn_clicked()
{
    reject();
}
