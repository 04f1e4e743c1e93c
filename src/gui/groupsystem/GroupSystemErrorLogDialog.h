#pragma once
// Says that an import wrote an error log and offers the log's folder.

#include <QDialog>
#include <QString>

class QLabel;

class GroupSystemErrorLogDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GroupSystemErrorLogDialog(QWidget *parent);

    void setErrorText(const QString &text);
    void setLogFile(const QString &path);
    QString logFile() const { return m_logFile; }

private Q_SLOTS:
    void on_btn_showLogFile_clicked();

private:
    QLabel *m_errorText = nullptr;
    QString m_logFile;
};
