/*
 * Declares a thin dialog that owns just its form and forwards the sources and the connection state
 * to the editor inside.
 */
#pragma once

#include "db/Orvelo_DB_Connection.h"

#include <QDialog>

#include <memory>

class FormEditValidationProfileGroupEntries;
class OV_ArticleCache;
class OV_ArticleListTreeModel;
class OV_ArticleListTreeProxyModel;
class QAbstractItemModel;

namespace Ui {
class ValidationDialog;
}

// The window behind "Manage validations": a frame around the validation
// profile and group editor.
class ValidationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ValidationDialog(QWidget *parent = nullptr);
    // Must be defined in the source file: Ui::ValidationDialog is only forward-declared here.
    ~ValidationDialog() override;

    void setSources(const Orvelo_DB_Connection &connection, QAbstractItemModel *assortments,
                    OV_ArticleListTreeModel *articleList, OV_ArticleListTreeProxyModel *articleProxy,
                    OV_ArticleCache *cache);
    // The editor is part of the dialog's form; do not delete it or keep it longer than the dialog.
    FormEditValidationProfileGroupEntries *editor() const;

public Q_SLOTS:
    void dbConnected(bool connected);

private:
    std::unique_ptr<Ui::ValidationDialog> ui;
};
