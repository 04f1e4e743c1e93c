#pragma once
// "Delete Lists": four service deletions of sub-records of the given
// articles, each asked first and run in one transaction; a failure is shown
// with its error.

#include "articletools/OV_AdminListDeletion.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <memory>

namespace Ui {
class AdminDeleteLists;
}

class AdminDeleteLists : public QDialog
{
    Q_OBJECT
public:
    explicit AdminDeleteLists(const QList<QUuid> &articleIds, QWidget *parent = nullptr);
    ~AdminDeleteLists() override;

    QList<QUuid> articleIds() const { return m_articleIds; }

private Q_SLOTS:
    void on_pbExecuteEKPreis_clicked();
    void on_pbExecuteFreitexte_clicked();
    void on_pbExecuteMedien_clicked();
    void on_pbExecuteDimensions_clicked();
    void on_pbClose_clicked();

private:
    // Asks, deletes and tells the outcome; what names the rows in the question.
    void execute(OV_AdminListDeletion::Kind kind, const QString &what);

    std::unique_ptr<Ui::AdminDeleteLists> ui;
    const QList<QUuid> m_articleIds;
};
