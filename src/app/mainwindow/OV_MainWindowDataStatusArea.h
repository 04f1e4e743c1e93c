#pragma once
// The data status: of the current assortment (Functions menu), of given
// articles and after package changes in the editor, calculated on a worker
// with a connection of its own; the list rows, the cached articles and the
// classification results follow when a run has ended.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/OV_MainWindowArea.h"

#include <QList>
#include <QString>

#include <optional>

class Orvelo_Artikel;

class OV_MainWindowDataStatusArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    using ClassificationResults = MainWindow::ClassificationResults;

    explicit OV_MainWindowDataStatusArea(MainWindow *window);

    // from merged into into: a new article whole, a new text key of a known
    // article whole, otherwise the texts per id replaced; nothing removed.
    static void mergeClassificationResults(ClassificationResults &into, const ClassificationResults &from);

    // The client calculates data states, and the current assortment is the
    // pool or the pool is shown first.
    bool available() const;
    // Shows or hides the PFLEGESTATUS column and enables the assortment
    // run, with a tool tip that says why it is off.
    void updateActions();
    // The data state of the current assortment's articles, with progress,
    // cancel and the message list.
    void runAssortment();
    // Data status of given articles.
    void updateArticles(QList<Orvelo_Artikel> articles, QString eClassMainVersion);
    // The selected rows that are no package and whose status is out of date.
    void updateSelected();
    // The editor changed the package EAN of the current article: a new
    // value resets the stored status, an empty one recalculates it.
    void packageChanged(QString val);
    // Recalculates the current article's status when it is out of date.
    void updateCurrentWhenOutOfDate();
    // A single-article result merged into the collected classification
    // results (only once those hold entries).
    void mergeSingleArticleResult(const ClassificationResults &articleClassificationHash);
    const ClassificationResults &classificationResults() const { return m_classificationResults; }
    // A run of given articles has not ended yet.
    bool running() const { return m_runs > 0; }

private:
    // The client's ECLASS main version; none after showing why it could
    // not be read.
    std::optional<QString> mainVersion();
    // The base articles of the current assortment for its run (all or only
    // changed ones) with their classification, which becomes the
    // classification data of the following checks.
    QList<Orvelo_Artikel> collectArticles(int mode);
    // Takes calculated statuses into the cached articles and the list rows.
    void applyStates(const QList<Orvelo_Artikel> &articles);

    // Handed to every check as its classification data.
    ClassificationResults m_classificationResults;
    // Runs of given articles not yet ended.
    int m_runs = 0;
};
