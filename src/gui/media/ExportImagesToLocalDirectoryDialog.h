#pragma once
// Copies an assortment's media files into a local folder, all of them or
// those changed since their last local export and the chosen time, on a
// pool thread behind a progress dialog with Cancel; files that could not be
// copied are listed afterwards.

#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUuid>

class QAbstractItemModel;

namespace Ui {
class ExportImagesToLocalDirectoryDialog;
}

class ExportImagesToLocalDirectoryDialog : public QDialog
{
    Q_OBJECT
public:
    // What one export did.
    struct Outcome
    {
        bool recorded = false; // the publication was recorded
        bool stopped = false;  // Cancel stopped it
        int total = 0;
        int done = 0;
        int copied = 0;
        QStringList errors;
    };

    // mediaFolder is the current client's media folder; assortments lists
    // the assortments (column 1 the name, role 357 the id) and stays its
    // owner's; the export reads and records through its own connection
    // cloned from connection on the pool thread.
    ExportImagesToLocalDirectoryDialog(const QString &mediaFolder, QAbstractItemModel *assortments,
                                       const Orvelo_DB_Connection &connection, const QString &lastFolder,
                                       QWidget *parent = nullptr);
    ~ExportImagesToLocalDirectoryDialog() override;

    Outcome lastOutcome() const { return m_outcome; }

Q_SIGNALS:
    // A folder picked with "...", to be remembered.
    void exportFolderChosen(const QString &folder);

private Q_SLOTS:
    void on_btSelectExportPath_clicked();
    void on_btExport_clicked();
    void on_btCancel_clicked();
    void on_rbFullExport_toggled(bool checked);
    void on_rbChangedSince_toggled(bool checked);

private:
    void updateDateEnabled();
    void runExport(const QUuid &assortmentId, const QString &folder);

    Ui::ExportImagesToLocalDirectoryDialog *ui;
    QString m_mediaFolder;
    Orvelo_DB_Connection m_connection;
    Outcome m_outcome;
};
