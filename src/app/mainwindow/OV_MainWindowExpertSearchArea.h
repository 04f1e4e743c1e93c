#pragma once
// The expert search dialog, modeless, made once and kept: Functions /
// Search and a double click on a saved search open it.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QModelIndex>
#include <QPointer>

class ExpertSearch;

class OV_MainWindowExpertSearchArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowExpertSearchArea(MainWindow *window);

    void showSearch();
    // index: a row of the window's sorted list of saved searches.
    void showSavedSearch(const QModelIndex &index);

private:
    // Makes the dialog once, showing that saved search; true when made now.
    bool ensureDialog(const QModelIndex &savedSearch);

    QPointer<ExpertSearch> m_dialog;
};
