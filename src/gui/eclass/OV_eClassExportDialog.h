#pragma once
// The ECLASS value export of an assortment: the user picks the file (a name
// of the CSV export folder is proposed, with the assortment's GLN) and
// starts the export; the outcome is told in a message box. Runs on the main
// connection.

#include <QDialog>
#include <QString>
#include <QUuid>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OV_eClassExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_eClassExportDialog(const QUuid &assortmentId, QWidget *parent = nullptr);

    // The GLN that the proposed file name carries.
    void setAssortmentGln(const QString &gln);
    QString fileName() const;

private:
    void chooseFile();
    void runExport();
    void proposeFileName();

    QUuid m_assortmentId;
    QString m_gln;
    QLineEdit *m_file = nullptr;
    QPushButton *m_export = nullptr;
};
