#pragma once
// The shop preview of one article: a read-only page in a text browser with
// a choice of the text language. Links of the page are judged before
// anything is opened; the browser loads local files only from the media
// folder.

#include "shoppreview/OV_ShopPreview.h"

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <QUuid>

class OV_ArticleCache;
class OV_ImportMediaController;
class QComboBox;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A text browser that loads only files inside one folder.
class ShopPreviewBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    void setMediaFolder(const QString &folder) { m_mediaFolder = folder; }
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_mediaFolder;
};

class ShopPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShopPreviewDialog(QWidget *parent = nullptr);
    ~ShopPreviewDialog() override;

    // Where articles and media files come from; by default the process's
    // article cache and no media folder.
    void setArticleCache(OV_ArticleCache *cache) { m_cache = cache; }
    void setMediaController(OV_ImportMediaController *controller) { m_mediaController = controller; }

    void showArticle(const QUuid &articleId);

    static QString itemText(const OrveloItem &item, const QString &fieldName);
    static bool itemNumber(const OrveloItem &item, const QString &fieldName, double &out);
    static QDateTime validFrom(const OrveloItem &item);

    const OV_ShopPreview &preview() const { return m_preview; }
    QTextBrowser *browser() const;
    QComboBox *languageBox() const;
    QLabel *hintLabel() const;

public slots:
    void onLanguageChanged(int index);
    void onAnchorClicked(const QUrl &url);

private:
    struct Form;
    void setupUi();
    void fillLanguages();
    void renderPage();
    QString mediaFolder() const;

    Form *ui = nullptr;
    OV_ShopPreview m_preview;
    OV_ArticleCache *m_cache = nullptr;
    OV_ImportMediaController *m_mediaController = nullptr;
};
