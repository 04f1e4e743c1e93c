#pragma once

#include "db/Orvelo_DB_Connection.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUuid>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Chooses a group system and a folder and runs the group-system CSV export
// there on the global thread pool with progress. The file names are
// "GroupSystem_<name>.csv" and "GroupSystem_<name>_Dokuments.csv", the name
// cleaned to stay a file name of the folder. The buttons stay disabled
// while an export runs.
class GroupSystemExportDialog : public QDialog
{
    Q_OBJECT
public:
    // groupSystems: the rows of "GroupSystem" with Id and Name under their
    // field ids (a row without Id selects nothing); a non-empty name
    // preselects the row that shows exactly it.
    GroupSystemExportDialog(QAbstractItemModel *groupSystems, const Orvelo_DB_Connection &connection,
                            const QString &groupSystemName, QWidget *parent = nullptr);

    // The two files for a folder and a group-system name; empty when the
    // name would leave the folder.
    static QStringList filePaths(const QString &folder, const QString &groupSystemName);

private Q_SLOTS:
    void on_pbCancel_clicked();
    void on_pbPathSelect_clicked();
    void on_pbExport_clicked();
    void error(QString message);
    void warnings(QStringList warnings);
    void done();

private:
    void setRunning(bool running);

    Orvelo_DB_Connection m_connection;
    QComboBox *m_systems = nullptr;
    QLineEdit *m_path = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_select = nullptr;
};
