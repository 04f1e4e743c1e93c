// "Shop preview" from the article list's context menu of the real main
// window: the dialog's title, its German then English labels, and a picture
// click that keeps the page's scroll position.

#include "MainWindowFixture.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ArticleListItem.h"
#include "gui/shoppreview/ShopPreviewDialog.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// A classification of the article with attributes of (id, name, value).
OrveloItem classification(const QString &system, const QString &groupId, const QString &description,
                          const QList<QStringList> &attributes)
{
    // Child lists hang on an item under the number of their data definition, so each definition
    // name goes through dataDefNo before setList. The nesting is built from the inside out: a
    // value goes into its attribute, and the attributes go into the classification.
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    QList<OrveloItem> attributeItems;
    // Each entry needs three strings, because at() asserts on a shorter list. {"BAF123",
    // "Spannung", "18"} becomes an attribute with id BAF123 and description Spannung, holding one
    // child value "18" with language DE.
    for (const QStringList &a : attributes) {
        OrveloItem value;
        value.setDataDef(QStringLiteral("ClassAttribValues"));
        value.storeValue(QStringLiteral("Value"), a.at(2));
        value.storeValue(QStringLiteral("Language"), QStringLiteral("DE"));
        OrveloItem attribute;
        attribute.setDataDef(QStringLiteral("ClassifiAttribs"));
        attribute.storeValue(QStringLiteral("AttributeId"), a.at(0));
        attribute.storeValue(QStringLiteral("Description"), a.at(1));
        attribute.setList(manager->dataDefNo(QStringLiteral("ClassAttribValues"), -1), {value});
        attributeItems << attribute;
    }
    OrveloItem item;
    item.setDataDef(QStringLiteral("Classification"));
    item.storeValue(QStringLiteral("System"), system);
    item.storeValue(QStringLiteral("GroupId"), groupId);
    item.storeValue(QStringLiteral("GroupDescription"), description);
    // An empty attribute list is passed on as an empty child list. The UNSPSC entry of
    // previewFromTheMenu is built that way.
    item.setList(manager->dataDefNo(QStringLiteral("ClassifiAttribs"), -1), attributeItems);
    return item;
}

// The source is a bare file name such as "p1.png". It can be found because the test sets the
// client's media path to the folder where initTestCase wrote the pictures.
OrveloItem pictureMedium(const QString &source)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("Medien"));
    item.storeValue(QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ"));
    item.storeValue(QStringLiteral("DOKUMENTTYP"), QStringLiteral("PNG"));
    item.storeValue(QStringLiteral("QUELLE"), source);
    return item;
}

} // namespace

// Records the URLs handed to the desktop.
class PreviewUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, given as the string "open" in setUrlHandler. A
    // rename or another parameter type would still compile, but no URL would be recorded.
    void open(const QUrl &url) { urls.append(url); }
};

// Qt Test runs initTestCase first and then the other slots in the order they are declared. The
// seeded articles and the two pictures made there are shared state that the later tests read.
class ShopPreviewWindowTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    // Filled by seedPool and read again to find the generated name that belongs to the id of the
    // selected row.
    ArticleGenerator::Dataset data;
    QTemporaryDir media;

    // Returns the article id stored in the row under the FieldId role. With no rows the index is
    // invalid and the result is a null id, which the caller checks for.
    QUuid selectFirstRow(MainWindow &w)
    {
        QTreeView *view = w.form()->tvArticles;
        const QModelIndex first = view->model()->index(0, 0);
        // ClearAndSelect drops the selection of all rows made earlier. Exactly one row has to stay
        // selected, because the menu entry is disabled for several.
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->setCurrentIndex(first);
        return first.data(OV_ArticleListItem::FieldId).toUuid();
    }

    // Runs the menu's "Shop preview" entry; check sees the open dialog,
    // which is then closed.
    void runPreview(MainWindow &w, const std::function<void(ShopPreviewDialog *)> &check, bool *seen)
    {
        // The menu owns its actions, so it has to live until the entry's data has been read at the
        // end of this method.
        std::unique_ptr<QMenu> menu(w.buildArticleContextMenu());
        QAction *entry = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == QLatin1String("Shop preview"))
                entry = a;
        }
        // A failing check here leaves this helper but not the test that called it. The caller
        // notices through its own flag, which starts as false and is verified after the call.
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        *seen = false;
        // The timer has to be set before the entry runs, since a modal dialog blocks in its own
        // event loop and the timer fires inside that loop. The lambda holds a copy of check but
        // just a pointer to seen, so the caller's flag must outlive the dialog.
        QTimer::singleShot(0, this, [check, seen] {
            auto *dialog = qobject_cast<ShopPreviewDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                *seen = true;
                check(dialog);
                // Closing the dialog here ends its event loop, so that the call that opened it can
                // return and the test can go on.
                dialog->reject();
            }
        });
        w.runArticleMenuEntry(entry->data().toInt());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // loadModel and seedPool answer with a text that is empty on success. Comparing it with an
        // empty string prints the reason when a call fails.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        QVERIFY(media.isValid());
        for (const char *name : {"p1.png", "p2.png"}) {
            QImage image(QSize(200, 400), QImage::Format_RGB32);
            // The memory of a new QImage is uninitialised, so it is filled before it is saved.
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(media.filePath(QString::fromLatin1(name)), "PNG"));
        }
        auto w = fixture.open();
        ArticleGenerator::Profile profile;
        profile.poolArticles = 3;
        profile.packagePercent = 0;
        profile.variantPercent = 0;
        profile.assortmentPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        // The list loads while the event loop runs, so the test waits for the end of the load
        // before it closes the window. Clearing the tree cache afterwards keeps the next window
        // from starting with the tree of this one.
        QTRY_VERIFY(!MainController::instance()->articleListModel().isLoading());
        QVERIFY(w->close());
        MainController::instance()->articleListModel().clearTreeCache();
    }

    void previewFromTheMenu()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindowListLoaded(), 20000);
        // Several rows: the entry is offered for one only.
        w->form()->tvArticles->selectAll();
        {
            // This menu is built for the selection of the moment and deleted at the end of the
            // block. runPreview builds a new one once a single row is selected, and checks there
            // that the entry exists.
            std::unique_ptr<QMenu> menu(w->buildArticleContextMenu());
            for (QAction *a : menu->actions()) {
                if (a->text() == QLatin1String("Shop preview"))
                    QVERIFY(!a->isEnabled());
            }
        }
        const QUuid id = selectFirstRow(*w);
        QVERIFY(!id.isNull());
        MainController *controller = MainController::instance();
        controller->importMediaController().setMediaPath(controller->clientId(), media.path());
        controller->importMediaController().setCurrentClient(controller->clientId());
        // The pictures and classifications are put on the cache's own article object and not
        // stored from here. This has to happen before the preview is opened, since the dialog is
        // expected to show them.
        Orvelo_Artikel *cached = controller->articleCache().article(id);
        QVERIFY(!cached->id().isNull());
        cached->setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"), -1),
                        {pictureMedium(QStringLiteral("p1.png")), pictureMedium(QStringLiteral("p2.png"))});
        // The last two entries are two spellings of one system with the same group but different
        // descriptions, "Bohrmaschine" and then "Bohrschrauber". The description found on the page
        // therefore tells which entry was kept. UNSPSC comes first here but is expected as the
        // second tab.
        cached->setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Classification"), -1),
                        {classification(QStringLiteral("UNSPSC"), QStringLiteral("27112700"), QStringLiteral("Elektrowerkzeuge"), {}),
                         classification(QStringLiteral("ECLASS 11.1"), QStringLiteral("21043090"), QStringLiteral("Bohrmaschine"),
                                        {{QStringLiteral("BAF123"), QStringLiteral("Spannung"), QStringLiteral("18")},
                                         {QStringLiteral("BAA001"), QStringLiteral("Hersteller"), QStringLiteral("Orvelo")}}),
                         classification(QStringLiteral("eClass11.1"), QStringLiteral("21043090"), QStringLiteral("Bohrschrauber"),
                                        {{QStringLiteral("BAF123"), QStringLiteral("Spannung"), QStringLiteral("18")},
                                         {QStringLiteral("BAA001"), QStringLiteral("Hersteller"), QStringLiteral("Orvelo")}})});
        QString name;
        for (const ArticleGenerator::Article &a : std::as_const(data.pool)) {
            if (a.id == id)
                name = a.name;
        }
        QVERIFY(!name.isEmpty());

        // The lambda collects values, and they are compared after the dialog has closed. A failing
        // QVERIFY inside the lambda would leave the lambda alone and let the test go on.
        bool seen = false;
        QString title;
        QString germanPage;
        QString englishPage;
        QString languages;
        // The two start values differ, so positions that were never read cannot pass as equal.
        int scrollBefore = -1;
        int scrollAfter = -2;
        bool secondSelected = false;
        QStringList classTabs;
        QString secondTabPage;
        QString firstTabPage;
        runPreview(
            *w,
            [&](ShopPreviewDialog *dialog) {
                title = dialog->windowTitle();
                QComboBox *box = dialog->languageBox();
                // Builds the chosen language, a colon and the offered ones, for example "DE:DE EN
                // ". The check below takes the part after the first three characters, splits it at
                // blanks and sorts it, so the order in the box does not matter.
                languages = box->currentText() + QLatin1Char(':');
                for (int i = 0; i < box->count(); ++i)
                    languages += box->itemText(i) + QLatin1Char(' ');
                germanPage = dialog->browser()->toPlainText();
                IvTest::shoot(dialog, "shop-preview-de.png");
                const int english = box->findText(QStringLiteral("EN"));
                if (english >= 0)
                    box->setCurrentIndex(english);
                // The text is read without running events first, so the page has to be rebuilt
                // within the change of the box's index.
                englishPage = dialog->browser()->toPlainText();
                IvTest::shoot(dialog, "shop-preview-en.png");
                // The small height makes the page taller than its view. Without an overflow the
                // scroll maximum would be 0 and the check for a position above 0 would fail.
                // Events are processed so that the new size reaches the scroll range before it is
                // read.
                dialog->resize(700, 300);
                QApplication::processEvents();
                QScrollBar *bar = dialog->browser()->verticalScrollBar();
                // A position in the middle shows a jump in either direction: with a maximum of 800
                // the bar stands at 400, and a page that went back to its top would give 0.
                bar->setValue(bar->maximum() / 2);
                scrollBefore = bar->value();
                // Positions in preview links count from 0, so image/1 is the second picture,
                // p2.png. In the same way class/1 below is the UNSPSC tab and class/0 the ECLASS
                // tab.
                dialog->onAnchorClicked(QUrl(QStringLiteral("preview:image/1")));
                scrollAfter = bar->value();
                secondSelected = dialog->preview().selectedImage() == 1;
                // The classification tabs: one for both spellings of ECLASS 11.1.
                for (const auto &entry : dialog->preview().data().classifications)
                    classTabs << entry.systemName;
                dialog->onAnchorClicked(QUrl(QStringLiteral("preview:class/1")));
                secondTabPage = dialog->browser()->toPlainText();
                dialog->onAnchorClicked(QUrl(QStringLiteral("preview:class/0")));
                firstTabPage = dialog->browser()->toPlainText();
                dialog->resize(1100, 700);
                dialog->browser()->find(QStringLiteral("Bohrschrauber"));
                QTextCursor cursor = dialog->browser()->textCursor();
                // find() selects its match and scrolls to it. textCursor() returns a copy, so the
                // cleared selection has to be set back before the picture is taken without the
                // highlight.
                cursor.clearSelection();
                dialog->browser()->setTextCursor(cursor);
                QApplication::processEvents();
                IvTest::shoot(dialog, "shop-preview-classification.png");
            },
            &seen);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Orvelo® Itemvault - Shop preview - ") + name);
        // German chosen; both text languages offered.
        QStringList offered = languages.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        offered.sort();
        QVERIFY2(languages.startsWith(QStringLiteral("DE:")) && offered == (QStringList{"DE", "EN"}),
                 qPrintable(languages));
        QVERIFY2(germanPage.contains(QStringLiteral("Produktbeschreibung")), qPrintable(germanPage));
        QVERIFY2(germanPage.contains(QStringLiteral("Kaufmännische Daten")), qPrintable(germanPage));
        QVERIFY2(englishPage.contains(QStringLiteral("Product description")), qPrintable(englishPage));
        QVERIFY2(!englishPage.contains(QStringLiteral("Produktbeschreibung")), qPrintable(englishPage));
        QVERIFY(scrollBefore > 0);
        QCOMPARE(scrollAfter, scrollBefore);
        QVERIFY(secondSelected);
        QCOMPARE(classTabs, (QStringList{QStringLiteral("eCl@ss 11.1"), QStringLiteral("UNSPSC")}));
        QVERIFY2(secondTabPage.contains(QStringLiteral("Elektrowerkzeuge")), qPrintable(secondTabPage));
        // The later spelling replaced the earlier one.
        QVERIFY2(firstTabPage.contains(QStringLiteral("Bohrschrauber")), qPrintable(firstTabPage));
        QVERIFY(!firstTabPage.contains(QStringLiteral("Bohrmaschine")));
    }

    // The page's browser loads files of the media folder only.
    void browserLoadsOnlyMediaFiles()
    {
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        QImage image(QSize(4, 4), QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(outside.filePath(QStringLiteral("x.png")), "PNG"));
        ShopPreviewBrowser browser;
        browser.setMediaFolder(media.path());
        // A resource counts as loaded when the returned variant is valid. The picture inside the
        // media folder is tried first, which shows that the later refusals do not come from a
        // browser that loads nothing.
        const auto load = [&browser](const QString &path) {
            return browser.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isValid();
        };
        QVERIFY(load(media.filePath(QStringLiteral("p1.png"))));
        QVERIFY(!load(outside.filePath(QStringLiteral("x.png"))));
        // This path begins with the media folder's own path but leads out of it, as in
        // /tmp/a/../b/x.png. Comparing the beginnings of the paths as text would let it through.
        // It works because both temporary folders have the same parent.
        QVERIFY(!load(media.path() + QStringLiteral("/../") + QFileInfo(outside.path()).fileName()
                      + QStringLiteral("/x.png")));
        // This URL has a path but no scheme, so it takes another way than the file URLs above.
        QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("/etc/hostname"))).isValid());
    }

    // A refused link is not opened and the hint line says so; a web link
    // goes to the desktop.
    void refusedLinkShowsInTheHint()
    {
        PreviewUrlCatcher catcher;
        const QList<QUrl> &opened = catcher.urls;
        // Handlers for both schemes keep the desktop from opening anything during the test. They
        // also record a file link if it were passed on by mistake.
        for (const char *scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        ShopPreviewDialog dialog;
        const QString hint = dialog.hintLabel()->text();
        // The refused link goes first, while the list is still empty. The comparison after the web
        // link then proves that exactly one URL was handed over in the whole test.
        dialog.onAnchorClicked(QUrl::fromLocalFile(QStringLiteral("/etc/hostname")));
        QVERIFY(opened.isEmpty());
        QVERIFY2(dialog.hintLabel()->text() != hint, qPrintable(dialog.hintLabel()->text()));
        dialog.onAnchorClicked(QUrl(QStringLiteral("https://example.com/")));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/"))});
        for (const char *scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

// The moc file is included in this source because the Q_OBJECT classes are defined here and not in
// a header. Without it their meta-objects would be missing when linking.
IV_TEST_CLASS(ShopPreviewWindowTest)
#include "tst_gui_shoppreview.moc"
