#pragma once

#include "core/items/OV_ValidationError.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QUuid>

class OV_ValidationErrorModel;
class QPushButton;
class QTableView;

// The findings of a validation run. Drives the main window's article grid:
// showArticleInGrid restricts it (an empty set lifts the restriction),
// currentArticleIdChanged follows the current finding.
class ValidationErrorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ValidationErrorDialog(QWidget *parent = nullptr);
    ~ValidationErrorDialog() override;

    void setErrors(const QList<OV_ValidationError> &errors);
    OV_ValidationErrorModel *model() const { return m_model; }
    QTableView *view() const { return tvValidationErrors; }

Q_SIGNALS:
    void showArticleInGrid(const QSet<QUuid> &articleIds);
    void currentArticleIdChanged(const QUuid &articleId);

public Q_SLOTS:
    void currentErorChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btShowValidationsArticles_clicked();
    void on_copy_btn_clicked();
    void on_btClose_clicked();

private:
    OV_ValidationErrorModel *m_model;
    QUuid m_currentArticleId;
    QTableView *tvValidationErrors;
    QPushButton *btShowValidationsArticles;
    QPushButton *copy_btn;
    QPushButton *btClose;
};
