#pragma once

#include "core/items/OrveloItem.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace Ui {
class PublishHistoryDialog;
}
class QAbstractItemModel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

// What one publishing action handed over: its articles, media, group-system
// and group-map entries, loaded in the background. The lists filter
// together, export as CSV, and choose a redo: the dialog closes accepted
// with a redo mode and the keys of the chosen (or all shown) rows.
class PublishHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    enum RedoMode { RedoNone = 0, RedoArticles = 1, RedoMedia = 2, RedoGroupSystem = 3, RedoGroupMap = 4 };
    enum Tab { TabArticles = 0, TabMedia = 1, TabGroupSystem = 2, TabGroupMap = 3, TabCount = 4 };

    PublishHistoryDialog(const OrveloItem &action, QWidget *parent = nullptr);
    ~PublishHistoryDialog() override;

    int redoMode() const { return m_redoMode; }
    QSet<QUuid> redoArticleIds() const { return m_redoArticleIds; }
    QSet<QString> redoMediaSources() const { return m_redoMediaSources; }
    QSet<QUuid> redoEntryIds() const { return m_redoEntryIds; }

    QString exportBaseName() const { return m_exportBaseName; }
    bool isLoaded(int tab) const { return m_loaded[tab]; }

    // The shown rows of a model as CSV: UTF-8 byte-order mark, a header
    // line, ";" between fields, CR LF after every line.
    static QByteArray csvContent(const QAbstractItemModel *model);
    // The chosen name with ".csv" appended unless it ends so (any case).
    static QString csvFileName(const QString &chosen);
    // Writes the current tab's shown rows into the file and tells the
    // outcome in a message box; false when nothing (or not all) was written.
    bool exportCsv(const QString &fileName);

public Q_SLOTS:
    void on_edFilter_textChanged(const QString &text);
    void on_btClose_clicked();
    void on_btRedo_clicked();
    void on_btExportCsv_clicked();
    void updateRedoButton();

private:
    void startQuery(int tab, const QString &sql);
    void fillList(int tab, const QList<QVariantList> &rows);
    void loadFailed(int tab, const QString &error);
    void updateTabTitles();
    QTreeView *view(int tab) const;

    Ui::PublishHistoryDialog *ui;
    QUuid m_actionId;
    QString m_exportBaseName;
    QStandardItemModel *m_models[TabCount];
    QSortFilterProxyModel *m_proxies[TabCount];
    bool m_loaded[TabCount] = {false, false, false, false};
    bool m_failed[TabCount] = {false, false, false, false};
    int m_redoMode = RedoNone;
    QSet<QUuid> m_redoArticleIds;
    QSet<QString> m_redoMediaSources;
    QSet<QUuid> m_redoEntryIds;
};
