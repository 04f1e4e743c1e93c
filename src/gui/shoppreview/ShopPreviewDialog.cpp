/*
 * Builds the preview window and turns an article from the cache into the HTML page it displays.
 * Showing an article hands the article, its base article and two lookup functions to the preview
 * object, then fills the language box, loads the texts and renders. A language change loads and
 * renders again, while a click on an internal link changes a selection in the preview object and
 * renders only. That object holds the state between renders, so the page is always rebuilt whole
 * from it. While a page is laid out, the browser asks for its images through the folder check,
 * which is why the media folder must be set before rendering.
 */
#include "gui/shoppreview/ShopPreviewDialog.h"

#include "articlelist/OV_ArticleCache.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "media/OV_ImportMediaController.h"
#include "shoppreview/OV_ShopPreviewHtml.h"
#include "shoppreview/OV_ShopPreviewLinks.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

QVariant ShopPreviewBrowser::loadResource(int type, const QUrl &name)
{
    // Local file URLs and URLs without a scheme yield a path; with any other scheme, such as http,
    // the path stays empty, so the URL itself is never loaded.
    const QString path = name.isLocalFile() ? name.toLocalFile() : (name.scheme().isEmpty() ? name.path() : QString());
    const QString file = OV_ShopPreviewLinks::fileInFolder(path, m_mediaFolder);
    if (file.isEmpty())
        return QVariant();
    // The base class gets the path returned by the folder check, not the URL the page asked for.
    return QTextBrowser::loadResource(type, QUrl::fromLocalFile(file));
}

// Holds plain pointers to the widgets and layouts. The dialog owns those through Qt parenting, so
// deleting this struct frees none of them.
struct ShopPreviewDialog::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *lblLanguage = nullptr;
    QComboBox *cbLanguage = nullptr;
    QLabel *lblHint = nullptr;
    ShopPreviewBrowser *tbPreview = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

ShopPreviewDialog::ShopPreviewDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Form)
    , m_cache(OV_ArticleCache::processCache())
{
    // Must run first: the lines below use widgets that are still null until then.
    setupUi();
    ui->tbPreview->setStyleSheet(QStringLiteral("QTextBrowser { background:%1; border:none; }")
                                     .arg(QLatin1String(OV_ShopPreviewHtml::pageColour)));
    // Qt applies a default style sheet only to HTML set afterwards, so it has to be in place
    // before the first page is rendered.
    ui->tbPreview->document()->setDefaultStyleSheet(
        QStringLiteral("body { font-family: Roboto, Helvetica, Arial, sans-serif; font-size:12px; color:#222222; }"
                       "a { text-decoration:none; }"));
    connect(ui->cbLanguage, &QComboBox::currentIndexChanged, this, &ShopPreviewDialog::onLanguageChanged);
    connect(ui->tbPreview, &QTextBrowser::anchorClicked, this, &ShopPreviewDialog::onAnchorClicked);
}

ShopPreviewDialog::~ShopPreviewDialog()
{
    delete ui;
}

void ShopPreviewDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ShopPreviewDialog"));
    resize(1100, 800);
    ui->verticalLayout = new QVBoxLayout(this);
    ui->horizontalLayout = new QHBoxLayout;
    ui->verticalLayout->addLayout(ui->horizontalLayout);
    ui->lblLanguage = new QLabel(this);
    ui->horizontalLayout->addWidget(ui->lblLanguage);
    ui->cbLanguage = new QComboBox(this);
    ui->cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    ui->cbLanguage->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->horizontalLayout->addWidget(ui->cbLanguage);
    ui->horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->lblHint = new QLabel(this);
    ui->lblHint->setObjectName(QStringLiteral("lblHint"));
    ui->lblHint->setStyleSheet(QStringLiteral("color: grey;"));
    ui->horizontalLayout->addWidget(ui->lblHint);
    ui->tbPreview = new ShopPreviewBrowser(this);
    ui->tbPreview->setObjectName(QStringLiteral("tbPreview"));
    // With link opening off, a click only emits anchorClicked and the browser does not navigate by
    // itself. Otherwise it would try to load the internal links as new pages.
    ui->tbPreview->setOpenLinks(false);
    ui->tbPreview->setOpenExternalLinks(false);
    ui->verticalLayout->addWidget(ui->tbPreview);
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    ui->verticalLayout->addWidget(ui->buttonBox);
    setWindowTitle(tr("Orvelo® Itemvault - Shop preview"));
    ui->lblLanguage->setText(tr("Language"));
    ui->lblHint->setText(tr("Preview of the product as it is shown in the shop"));
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QTextBrowser *ShopPreviewDialog::browser() const
{
    return ui->tbPreview;
}

QComboBox *ShopPreviewDialog::languageBox() const
{
    return ui->cbLanguage;
}

QLabel *ShopPreviewDialog::hintLabel() const
{
    return ui->lblHint;
}

QString ShopPreviewDialog::itemText(const OrveloItem &item, const QString &fieldName)
{
    return OV_ShopPreview::itemText(item, fieldName);
}

bool ShopPreviewDialog::itemNumber(const OrveloItem &item, const QString &fieldName, double &out)
{
    return OV_ShopPreview::itemNumber(item, fieldName, out);
}

QDateTime ShopPreviewDialog::validFrom(const OrveloItem &item)
{
    return OV_ShopPreview::validFrom(item);
}

// Asked anew on each call, so a click is judged against the controller's current folder, while the
// browser keeps the one from the last showArticle.
QString ShopPreviewDialog::mediaFolder() const
{
    return m_mediaController ? m_mediaController->currentMediaPath() : QString();
}

void ShopPreviewDialog::showArticle(const QUuid &articleId)
{
    // Stands in when there is no cache or no base article, so the preview object is handed an
    // empty article instead of a null pointer.
    static const Orvelo_Artikel none;
    const Orvelo_Artikel *article = m_cache ? m_cache->article(articleId) : &none;
    // Copied before the base article is asked for: a miss may evict.
    const Orvelo_Artikel own = *article;
    const Orvelo_Artikel base = !own.baseArticleId().isNull() && m_cache ? *m_cache->article(own.baseArticleId()) : none;
    m_preview.setArticle(own, &base);
    if (m_mediaController) {
        // The lambda keeps the raw pointer, so the controller must live as long as the preview
        // object may ask for media paths.
        OV_ImportMediaController *controller = m_mediaController;
        m_preview.setMediaPath([controller](const QString &source) { return controller->localMediaPath(source); });
    } else {
        m_preview.setMediaPath({});
    }
    // The query runs when the preview object calls the function, not here.
    m_preview.setOuterPackageArticles([](const QUuid &assortmentId, const QString &ean) {
        return Orvelo_Artikel_Db_Object::instance()->select({assortmentId, ean},
                                                            Orvelo_Artikel_Db_Object::WhereAssortmentOuterEan);
    });
    ui->tbPreview->setMediaFolder(mediaFolder());
    fillLanguages();
    m_preview.loadArticle();
    renderPage();
}

void ShopPreviewDialog::fillLanguages()
{
    const QList<int> languages = m_preview.fillLanguages();
    // Without the blocker, clear() would emit index -1, and onLanguageChanged would read that as
    // language id 0, choose it and render in the middle of the refill.
    const QSignalBlocker blocker(ui->cbLanguage);
    ui->cbLanguage->clear();
    for (int id : languages) {
        const QString code = m_preview.codeOf(id);
        // The id travels as item data, which onLanguageChanged reads back; a language without a
        // code shows its number.
        ui->cbLanguage->addItem(code.isEmpty() ? QString::number(id) : code.toUpper(), id);
    }
    // indexOf gives -1 when the current language is not in the list, and max turns that into 0,
    // the first entry. A language at position 2 selects entry 2.
    ui->cbLanguage->setCurrentIndex(std::max(0, int(languages.indexOf(m_preview.languageId()))));
    ui->cbLanguage->setEnabled(languages.size() > 1);
}

void ShopPreviewDialog::renderPage()
{
    ui->tbPreview->setHtml(m_preview.renderPage());
    const QString title = m_preview.title();
    setWindowTitle(title.isEmpty() ? tr("Orvelo® Itemvault - Shop preview")
                                   : tr("Orvelo® Itemvault - Shop preview") + QStringLiteral(" - ") + title);
}

void ShopPreviewDialog::onLanguageChanged(int index)
{
    const int id = ui->cbLanguage->itemData(index).toInt();
    m_preview.chooseLanguage(id);
    // The texts are loaded again for the chosen language before the page is built from them.
    m_preview.loadArticle();
    renderPage();
}

void ShopPreviewDialog::onAnchorClicked(const QUrl &url)
{
    const OV_ShopPreviewLinks::Verdict verdict = OV_ShopPreviewLinks::follow(url, mediaFolder());
    switch (verdict.action) {
    case OV_ShopPreviewLinks::Action::Internal: {
        const QString path = url.path(QUrl::FullyDecoded);
        // The first path section names the kind and the last one the number: "image/3" gives
        // "image" and 3, "image/x" gives 0. A leading slash would make the first section empty, so
        // no selection would change.
        const QString kind = path.section(QLatin1Char('/'), 0, 0);
        bool ok = false;
        int number = path.section(QLatin1Char('/'), -1).toInt(&ok, 10);
        if (!ok)
            number = 0;
        if (kind == QLatin1String("image"))
            m_preview.setSelectedImage(number);
        else if (kind == QLatin1String("class"))
            m_preview.setSelectedClassification(number);
        // Setting new HTML moves the view back to the top, so the scroll position is saved before
        // rendering and restored after it. The scroll bar limits the value if the new page is
        // shorter.
        const int scroll = ui->tbPreview->verticalScrollBar()->value();
        renderPage();
        ui->tbPreview->verticalScrollBar()->setValue(scroll);
        break;
    }
    case OV_ShopPreviewLinks::Action::Open:
        break;
    case OV_ShopPreviewLinks::Action::Refused:
        ui->lblHint->setText(tr("Link not opened: %1").arg(verdict.reason));
        break;
    }
}
