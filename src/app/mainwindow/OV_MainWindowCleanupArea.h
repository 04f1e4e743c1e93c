#pragma once
// The clean-up jobs of the Functions menu: outdated prices, the lists of
// all products, the classification foreign properties and the consistency
// check, each run off the main thread behind a progress dialog; and the
// lists of the selected products from the article list's context menu.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QList>
#include <QString>

class QProgressDialog;
class QWidget;

class OV_MainWindowCleanupArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowCleanupArea(MainWindow *window);

    // A busy progress window of a job, deleted when closed.
    static QProgressDialog *jobProgress(QWidget *parent, const QString &label);

    void cleanPrices();
    void cleanUpAllLists();
    // "Clean up lists" of the articles selected in the article list; the
    // list is read again afterwards.
    void cleanUpSelectedLists();
    // Asked first; the progress dialog cannot be cancelled or closed.
    void cleanUpClassificationProperties();
    void classificationCleanupFinished(QList<QString> success, QList<QString> errorsDeleting);
    void classificationCleanupError(QString message);
    // Asked first, then the check.
    void checkConsistency();
    void runConsistencyCheck();

private:
    void priceCleanupFinished(uint amountDeleted);
    void priceCleanupError(QString message);
};
