#pragma once
// The findings of one media check, one tab per kind of finding; the tabs
// follow the options the check ran with. Rows and reports that could not be
// written and unreadable files show in a tab of their own when there are any.

#include "core/items/Orvelo_Medien.h"
#include "media/OV_MediaCheckOptions.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

namespace Ui {
class CheckMediaResultDlg;
}
class QStringListModel;
class QWidget;

class CheckMediaResultDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CheckMediaResultDlg(OV_MediaCheckOptions options, QWidget *parent = nullptr);
    ~CheckMediaResultDlg() override;

    void setChangedMedia(const QHash<QString, QStringList> &changed);
    void setNotFoundMedia(const QStringList &lines);
    void setDownloadedMedia(const QHash<QString, QList<Orvelo_Medien>> &downloaded);
    void setNotDownloadedMedia(const QHash<Orvelo_Medien, QString> &notDownloaded);
    void setPngWithoutTransparency(const QStringList &paths);
    void setProductImages(const QStringList &lines);
    void setFailedProductImages(const QStringList &lines);
    void setGs1Derivates(const QStringList &lines);
    // Write failures and unreadable files; the tab shows only with lines.
    void setProblems(const QStringList &lines);
    // Every setter with the fields of the result, in the main window's order.
    void setResult(const OV_MediaCheckProcess_Result &result);

private Q_SLOTS:
    void on_btOk_clicked();
    void on_btShowLogDir_clicked();

private:
    void retitle(QWidget *page, const QString &title);

    Ui::CheckMediaResultDlg *ui;
    QStringListModel *m_changed;
    QStringListModel *m_notFound;
    QStringListModel *m_downloaded;
    QStringListModel *m_notDownloaded;
    QStringListModel *m_png;
    QStringListModel *m_generated;
    QStringListModel *m_failed;
    QStringListModel *m_gs1;
    QStringListModel *m_problems;
    QHash<Orvelo_Medien, QString> m_notDownloadedHash;
    QHash<QString, QList<Orvelo_Medien>> m_downloadedHash;
    QHash<QString, QStringList> m_changedHash;
    bool m_download = false;
    bool m_pngTransparency = false;
    bool m_productImages = false;
    bool m_gs1Derivates = false;
};
