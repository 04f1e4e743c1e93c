#pragma once

#include "core/items/OV_ImportError.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class OV_ImportErrorModel;
class QStringListModel;
namespace Ui {
class ImportErrorDialog;
}

// What went wrong in an import, read-only: the error list (or a list of
// texts), the change log and the imported file's text.
class ImportErrorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportErrorDialog(QWidget *parent = nullptr);
    ~ImportErrorDialog() override;

    void setErrors(const QList<OV_ImportError> &errors);
    // Shows the texts, one a row, instead of errors.
    void setMessages(const QStringList &texts);
    // The file's text on the "Import file" tab, decoded by the code page
    // (a byte-order mark first; UTF-8 for an empty or unknown name); only
    // the first shownFileBytes bytes, with a note below them. False when
    // the file cannot be read.
    bool loadImportFile(const QString &path, const QString &codePage = QString());
    static constexpr qint64 shownFileBytes = 5 * 1024 * 1024;
    // The change log "Load log" reads (shown as the tab's label).
    void setChangeLogFile(const QString &path);

private Q_SLOTS:
    void on_btOk_clicked();
    void on_tvErrors_doubleClicked(const QModelIndex &index);
    void on_btLoadLog_clicked();

private:
    void fitColumns();

    OV_ImportErrorModel *m_errors;
    QStringListModel *m_messages;
    QString m_changeLogPath;
    Ui::ImportErrorDialog *ui;
};
