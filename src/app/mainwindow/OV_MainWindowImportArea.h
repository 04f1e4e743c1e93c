#pragma once
// Functions / Import / XML: one exchange-XML file on the import thread with
// a progress dialog that can abort it; Configuration / Import Log: the one
// import log window; the partner import's mapping file at start-up.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QPointer>
#include <QStringList>

class QDialog;

class OV_MainWindowImportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowImportArea(MainWindow *window);

    // The log window, made on first use; reloads its runs when it is open
    // already.
    void showImportLog();
    void chooseXmlFiles();
    // Imports the first of the files and remembers its folder.
    void importXmlFiles(const QStringList &files);
    // Shows action_Corvana when "iv.json" is found; a broken or incomplete
    // file is named in the status bar.
    void applyPartnerMapping();

private:
    QPointer<QDialog> m_importLog;
};
