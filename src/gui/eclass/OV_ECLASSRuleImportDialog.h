#pragma once
// "Import ECLASS rules": a source release, a class-rule and a property-rule
// file (either may be left empty); Import reads both, then replaces the
// release's stored rules of the kinds given (OV_ECLASSRuleImport), on a
// worker thread with a connection of its own while a busy dialog shows. The
// release box shows how many rules of each kind the release holds.

#include "db/Orvelo_DB_Connection.h"

#include <QDialog>
#include <QList>
#include <QUuid>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OV_ECLASSRuleImportDialog : public QDialog
{
    Q_OBJECT
public:
    // On the program's database connection.
    explicit OV_ECLASSRuleImportDialog(QWidget *parent = nullptr);
    OV_ECLASSRuleImportDialog(const Orvelo_DB_Connection &connection, QWidget *parent);

    // The release chosen (null when there is none).
    QUuid sourceReleaseId() const;
    // Reads the files and stores their rules; tells the outcome in a
    // message box. True when the rules were stored.
    bool importRules();

private:
    void build();
    void loadReleases();
    void showStoredRules();
    void chooseFile(QLineEdit *edit);

    Orvelo_DB_Connection m_connection;
    QComboBox *m_release = nullptr;
    QLineEdit *m_classFile = nullptr;
    QLineEdit *m_propertyFile = nullptr;
    QLabel *m_stored = nullptr;
    QPushButton *m_import = nullptr;
    QList<QUuid> m_releaseIds;
    QStringList m_releaseVersions;
};
