#pragma once

#include "core/items/Orvelo_Artikel.h"

#include <QJSEngine>
#include <QJSValue>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>

class OV_ArticleCache;
class OV_ArticleListTreeModel;
class OV_ArticleListTreeProxyModel;
class OV_JSArticle;
class OV_JSLogger;
class OV_ValidationDefEntry;
class QAbstractItemModel;
class QStringListModel;
class QTimer;

namespace Ui {
class FormEditValidationEntries;
}

// The editor of one check: name, description, messages and the expression,
// which is tested live against an article picked from an assortment shortly
// after typing stops. One engine lives with the editor; each test starts in
// a fresh trial engine so a broken script never spoils the editor's one.
class FormEditValidationEntries : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditValidationEntries(QWidget *parent = nullptr);
    ~FormEditValidationEntries() override;

    // The shared assortment list (id under role 357 of column 0, name in
    // column 1), article list, its proxy and the article cache.
    void setSources(QAbstractItemModel *assortments, OV_ArticleListTreeModel *articleList,
                    OV_ArticleListTreeProxyModel *articleProxy, OV_ArticleCache *cache);

    void setEntry(const OV_ValidationDefEntry &entry);
    void getEntry(OV_ValidationDefEntry &entry) const;

    // The article the check is tried on (the compiled check runs again).
    void setTestArticle(const Orvelo_Artikel &article);
    // Runs the live test now instead of after the typing pause.
    void runLiveTest();

    QString finalScript() const { return m_finalScript; }
    QString resultText() const;
    QStringList logEntries() const;
    // The pause after the last keystroke before the test runs.
    static constexpr int typingPauseMs = 350;

public Q_SLOTS:
    void addLogEntry(const QString &entry);
    void on_btAddVariable_clicked();
    void currentArticleChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_cbAssortment_currentIndexChanged(int index);
    void on_edSearchArticle_textChanged(const QString &text);
    void NumberOfFoundArticles();
    void getProfileId(const QUuid &profileId) { m_profileId = profileId; }
    void on_tvArticles_activated(const QModelIndex &) {}
    void on_btHelp_clicked();
    void on_teExpression_textChanged();

Q_SIGNALS:
    // After every live test, with the text shown as result.
    void liveTestDone(const QString &result);

private:
    void showResult(const QString &text);
    void showLineNumbers(bool failed, int errorLine, const QString &errorText);
    void runCompiledCheck();

    std::unique_ptr<Ui::FormEditValidationEntries> ui;
    QStringListModel *m_log;
    QTimer *m_typingPause;
    QJSEngine m_engine;
    OV_JSArticle *m_article = nullptr;
    OV_JSLogger *m_console = nullptr;
    QJSValue m_compiled;
    QString m_finalScript;
    Orvelo_Artikel m_testArticle;
    bool m_hasTestArticle = false;
    QUuid m_assortmentId;
    QUuid m_profileId;
    QAbstractItemModel *m_assortments = nullptr;
    OV_ArticleListTreeModel *m_articleList = nullptr;
    OV_ArticleListTreeProxyModel *m_articleProxy = nullptr;
    OV_ArticleCache *m_cache = nullptr;
    QPointer<QWidget> m_help;
};
