#pragma once
// The ECLASS value import of the Functions menu: the values of a CSV file
// into the classification data of the article pool; and the dictionary
// import of Admin / Classification / XML Import.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QString>

class OV_MainWindowEClassImportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowEClassImportArea(MainWindow *window);

    // The file chosen in a file dialog, imported.
    void importEClass();
    // Imports the file on a worker thread while a progress dialog shows,
    // then tells the outcome in a message box and, on success, reloads the
    // article list. True when the import succeeded.
    bool importEClassFile(const QString &fileName);
    // The dictionary import dialog for holders of "Data model"; a release
    // imported is offered in the editor's classification list at once.
    void importDictionary();
};
