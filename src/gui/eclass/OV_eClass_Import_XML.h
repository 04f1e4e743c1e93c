#pragma once
// The dictionary import dialog: pick a classification XML file, import it
// on a worker (progress bar, Cancel), then the rows written per table or
// the error. Closing while an import runs cancels it; the dialog closes
// once the import has ended (writing nothing).

#include <QDialog>
#include <QPointer>

class OV_EClassDictionaryImportJob;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class OV_eClass_Import_XML : public QDialog
{
    Q_OBJECT
public:
    explicit OV_eClass_Import_XML(QWidget *parent = nullptr);
    ~OV_eClass_Import_XML() override;

    void setFileName(const QString &fileName);
    QString fileName() const;
    bool isRunning() const;

public Q_SLOTS:
    void browse();
    void startImport();
    void reject() override;

Q_SIGNALS:
    // The import ended (result shown).
    void importFinished(bool ok);

private:
    void jobFinished();
    void updateButtons();

    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_close = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QPlainTextEdit *m_report = nullptr;
    OV_EClassDictionaryImportJob *m_job = nullptr;
    bool m_closeWhenDone = false;
};
