/*
 * Shows findings in a table built in code and turns what the user does there into signals.
 * setErrors() fills the model; moving the current row reports its article, one button reports the
 * articles of all rows, and another copies cells as text. The dialog does not touch the grid
 * itself: it only emits, and the destructor sends the empty set.
 */
#include "gui/validation/ValidationErrorDialog.h"

#include "models/OV_ValidationErrorModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ValidationErrorDialog::ValidationErrorDialog(QWidget *parent)
    : QDialog(parent)
    , m_model(new OV_ValidationErrorModel(this))
    , tvValidationErrors(new QTableView(this))
    , btShowValidationsArticles(new QPushButton(tr("Show products in grid"), this))
    , copy_btn(new QPushButton(tr("Copy to clipboard"), this))
    , btClose(new QPushButton(tr("Close"), this))
{
    setWindowTitle(tr("Orvelo® Itemvault - Validation Errors"));
    resize(619, 452);
    tvValidationErrors->setObjectName(QStringLiteral("tvValidationErrors"));
    btShowValidationsArticles->setObjectName(QStringLiteral("btShowValidationsArticles"));
    copy_btn->setObjectName(QStringLiteral("copy_btn"));
    copy_btn->setAutoDefault(false);
    btClose->setObjectName(QStringLiteral("btClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btShowValidationsArticles);
    buttons->addWidget(copy_btn);
    buttons->addStretch();
    buttons->addWidget(btClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tvValidationErrors);
    layout->addLayout(buttons);

    // setModel() installs a new selection model, so the connect below must follow it and would
    // have to be repeated after another setModel().
    tvValidationErrors->setModel(m_model);
    connect(tvValidationErrors->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ValidationErrorDialog::currentErorChanged);
    // The slots carry auto-connect names, but connectSlotsByName() is not called here, so these
    // connects are needed; with both, a click would run its slot twice.
    connect(btShowValidationsArticles, &QPushButton::clicked, this,
            &ValidationErrorDialog::on_btShowValidationsArticles_clicked);
    connect(copy_btn, &QPushButton::clicked, this, &ValidationErrorDialog::on_copy_btn_clicked);
    connect(btClose, &QPushButton::clicked, this, &ValidationErrorDialog::on_btClose_clicked);
}

// Receivers still get the signal, since ~QObject() drops the connections only after this body has
// run.
ValidationErrorDialog::~ValidationErrorDialog()
{
    // The main window's grid is unrestricted again.
    Q_EMIT showArticleInGrid(QSet<QUuid>());
}

void ValidationErrorDialog::setErrors(const QList<OV_ValidationError> &errors)
{
    QList<OrveloItem> items;
    items.reserve(errors.size());
    for (const OV_ValidationError &error : errors)
        items.append(error.toPlainItem());
    m_model->setItems(items);
    // Widths are measured from the contents, so this comes after the new items are set.
    tvValidationErrors->resizeColumnsToContents();
}

void ValidationErrorDialog::currentErorChanged(const QModelIndex &current, const QModelIndex &)
{
    // Several findings can share an article: moving between two such rows emits nothing. The
    // remembered id starts null, so a null id at first is not reported either.
    const QUuid id = m_model->data(current, OV_ValidationError::FieldArticleId).toUuid();
    if (id == m_currentArticleId)
        return;
    m_currentArticleId = id;
    Q_EMIT currentArticleIdChanged(id);
}

void ValidationErrorDialog::on_btShowValidationsArticles_clicked()
{
    // The set merges repeats: three findings on two articles give two ids. With no findings it
    // stays empty, which lifts the restriction.
    QSet<QUuid> ids;
    for (int row = 0; row < m_model->rowCount(); ++row)
        ids.insert(m_model->data(m_model->index(row, 0), OV_ValidationError::FieldArticleId).toUuid());
    Q_EMIT showArticleInGrid(ids);
}

void ValidationErrorDialog::on_copy_btn_clicked()
{
    QItemSelectionModel *selection = tvValidationErrors->selectionModel();
    // Nothing selected means the whole table. If the selection is still empty after selectAll(),
    // there are no cells and the clipboard keeps its content.
    if (selection->selection().isEmpty())
        tvValidationErrors->selectAll();
    if (selection->selection().isEmpty())
        return;
    const QItemSelectionRange range = selection->selection().first();
    QString text;
    // Cells are joined by tabs and each row ends in a newline, so 2 rows of 3 columns give two
    // lines with two tabs each.
    for (int row = range.top(); row <= range.bottom(); ++row) {
        QStringList cells;
        for (int column = range.left(); column <= range.right(); ++column)
            cells.append(m_model->index(row, column).data(Qt::DisplayRole).toString());
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void ValidationErrorDialog::on_btClose_clicked()
{
    accept();
}
