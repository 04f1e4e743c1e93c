// What the real main window shows after a save in the article editor: the
// editor and the article list show the stored values when the user comes
// back to an article, and no older copy of the article writes its values
// back over newer stored ones. The media texts' language box lists the
// languages in use and shows and stores the texts of the chosen one.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MessageBoxCloser.h"
#include "MainWindowFixture.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

MainController *savedController()
{
    return MainController::instance();
}

OV_ItemObject &savedBinding()
{
    return savedController()->ui().itemObject();
}

// The stored article with its lists.
Orvelo_Artikel savedStored(const QUuid &id)
{
    QList<Orvelo_Artikel> rows;
    if (!Orvelo_Artikel_Db_Object::instance()->selectByIds({id}, rows, true) || rows.size() != 1)
        return Orvelo_Artikel();
    return rows.first();
}

} // namespace

class MainWindowSavedArticleTest : public QObject
{
    Q_OBJECT

    // Text type of a media text heading.
    static constexpr int kHeading = 386;

    BackendFixture fixture;
    ArticleGenerator::Dataset data;
    std::unique_ptr<MainWindow> window;

    QTreeView *articleView() const { return window->form()->tvArticles; }

    // Makes the article's top-level row current and waits until the editor
    // shows the article.
    bool showArticle(const QUuid &id)
    {
        return mainWindowShowArticle(articleView(), id);
    }

    // The article of the n-th top-level row of the list that shows a pool
    // article without base article and outer packaging (each has one price
    // row).
    QUuid plainArticle(int n) const
    {
        QSet<QUuid> plain;
        for (const ArticleGenerator::Article &article : data.pool) {
            if (article.baseArticleId.isNull() && article.outerEan.isEmpty() && !article.deleted)
                plain.insert(article.id);
        }
        const QAbstractItemModel *model = articleView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QUuid id = model->index(row, 0).data(OV_ArticleListItem::FieldId).toUuid();
            if (plain.contains(id) && n-- == 0)
                return id;
        }
        return QUuid();
    }

    // F5: the list and the article cache are read again.
    bool reloadList()
    {
        QSignalSpy finished(&savedController()->articleListModel(), &OV_ArticleListTreeModel::loadArticleFinished);
        window->reloadArticleList();
        return (!finished.isEmpty() || finished.wait(20000)) && QTest::qWaitFor(mainWindowListLoaded, 20000);
    }

    OV_LineEdit *lineEditFor(const QString &dataDefId) const
    {
        for (OV_LineEdit *edit : window->form()->ArtikelTab->findChildren<OV_LineEdit *>())
            if (savedBinding().entryForWidget(edit).dataDefId() == dataDefId)
                return edit;
        return nullptr;
    }

    // Makes every tab page that holds the widget current.
    static void showPageOf(QWidget *widget)
    {
        QList<std::pair<QTabWidget *, QWidget *>> pages;
        for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            if (tabs && tabs->indexOf(w) >= 0)
                pages.prepend({tabs, w});
        }
        for (const auto &[tabs, page] : pages)
            tabs->setCurrentWidget(page);
    }

    OV_TableView *priceView() const
    {
        return qobject_cast<OV_TableView *>(savedController()->ui().viewForDataDef(QStringLiteral("VK_PREIS")));
    }

    // The price cell of the list's first row.
    QModelIndex priceCell() const
    {
        OV_TableView *view = priceView();
        if (!view || !view->model() || view->model()->rowCount() == 0)
            return QModelIndex();
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const int fieldId = manager->detailFieldId(QStringLiteral("VK_PREIS"), QStringLiteral("PREIS"));
        const int column = int(manager->tableViewFieldIds(QStringLiteral("VK_PREIS")).indexOf(fieldId));
        return column < 0 ? QModelIndex() : view->model()->index(0, column);
    }

    // Types the text into the price cell's editor and presses Return.
    bool typePrice(const QString &text)
    {
        OV_TableView *view = priceView();
        if (!view)
            return false;
        showPageOf(view);
        const QModelIndex cell = priceCell();
        if (!cell.isValid())
            return false;
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        return QTest::qWaitFor([view, cell] { return !view->indexWidget(cell); }, 2000);
    }

    static double storedPrice(const QUuid &id)
    {
        const QList<OrveloItem> prices = savedStored(id).list(QStringLiteral("VK_PREIS"));
        return prices.isEmpty() ? -1 : prices.first().value(QStringLiteral("PREIS")).toDouble();
    }

    // Types the text into the line edit of the article field and leaves it.
    bool typeField(const QString &dataDefId, const QString &text)
    {
        OV_LineEdit *edit = lineEditFor(dataDefId);
        if (!edit)
            return false;
        showPageOf(edit);
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    }

    OV_TextEdit *textEditFor(const QString &dataDefId) const
    {
        for (OV_TextEdit *edit : window->form()->ArtikelTab->findChildren<OV_TextEdit *>())
            if (savedBinding().entryForWidget(edit).dataDefId() == dataDefId)
                return edit;
        return nullptr;
    }

    // The language box of the group box that holds the control.
    static QComboBox *languageBoxNear(QWidget *control)
    {
        QWidget *group = control;
        while (group && !qobject_cast<QGroupBox *>(group))
            group = group->parentWidget();
        if (!group)
            return nullptr;
        for (QComboBox *box : group->findChildren<QComboBox *>())
            if (!qobject_cast<OV_UiComboBox *>(box))
                return box;
        return nullptr;
    }

    static QString storedMediaText(const QUuid &id, int language)
    {
        return BackendFixture::scalar(ORV_Db_Controller::instance()->connection().database(),
                                      QStringLiteral("SELECT Text FROM Texts WHERE ArticleId = ? AND LanguageId = ? "
                                                     "AND TextGroupId = 20 AND TextTypeId = ?"),
                                      {id.toRfc4122(), language, kHeading})
            .toString();
    }

    // What the article list shows for the article in the column of the field.
    QString listCell(const QUuid &id, const QString &field) const
    {
        OV_ArticleListTreeModel &model = savedController()->articleListModel();
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.headerData(column, Qt::Horizontal).toString() == field)
                return model.indexOfArticle(id, column).data().toString();
        }
        return QStringLiteral("no column %1").arg(field);
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mwsaved")) ? QString() : fixture.problem());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = savedController();
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); }, 20000));
        QVERIFY(controller->isConnected());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 12;
        profile.seed = 47;
        profile.sparePartPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        window->show();
        QVERIFY(reloadList());
    }
    void cleanupTestCase()
    {
        window.reset();
        fixture.tearDown();
    }

    // A price typed into the price list is shown when the user comes back
    // to the article; the next save of the article keeps it, and the old
    // price typed again is stored (the shown row is never an older copy).
    // Whole prices: the number parser is not under test here.
    void priceShownAfterSwitch_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("article");
        QTest::newRow("German") << QStringLiteral("de_DE") << 3;
        QTest::newRow("C") << QStringLiteral("C") << 5;
    }
    void priceShownAfterSwitch()
    {
        QFETCH(QString, locale);
        QFETCH(int, article);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        const QUuid id = plainArticle(article);
        const QUuid other = plainArticle(article + 1);
        QVERIFY(!id.isNull() && !other.isNull());
        QCOMPARE(BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(),
                                      QStringLiteral("UPDATE Prices SET PREIS = 2 WHERE ArticleId = ?"),
                                      {id.toRfc4122()}),
                 QString());
        QVERIFY(reloadList());
        QVERIFY(showArticle(id));
        QCOMPARE(priceCell().data(Qt::EditRole).toDouble(), 2.0);

        MessageBoxCloser boxes;
        QVERIFY(typePrice(QLocale().toString(7)));
        QCOMPARE(storedPrice(id), 7.0);
        QVERIFY(showArticle(other));
        QVERIFY(showArticle(id));
        QCOMPARE(priceCell().data(Qt::EditRole).toDouble(), 7.0);

        const QString text = QStringLiteral("Zweiter Text ✓ %1").arg(locale);
        QVERIFY(typeField(QStringLiteral("articleTEXT2"), text));
        QCOMPARE(savedStored(id).value(QStringLiteral("TEXT2")).toString(), text);
        QCOMPARE(storedPrice(id), 7.0);

        QVERIFY(typePrice(QLocale().toString(2)));
        QCOMPARE(storedPrice(id), 2.0);
        QVERIFY(showArticle(other));
        QVERIFY(showArticle(id));
        QCOMPARE(priceCell().data(Qt::EditRole).toDouble(), 2.0);
        QCOMPARE(boxes.boxes, QStringList());
    }

    // TEXT1 typed into the editor shows in the article list row at once and
    // when the user comes back to the article.
    void textShownInListRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts and emoji") << QStringLiteral("Dübel Ø8 ✓ 🔩");
        QTest::newRow("region language") << QStringLiteral("ਪੰਜਾਬੀ ਪੇਚ");
    }
    void textShownInListRow()
    {
        QFETCH(QString, text);
        const QUuid id = plainArticle(1);
        const QUuid other = plainArticle(2);
        QVERIFY(showArticle(id));
        MessageBoxCloser boxes;
        QVERIFY(typeField(QStringLiteral("articleTEXT1"), text));
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(savedStored(id).value(QStringLiteral("TEXT1")).toString(), text);
        QTRY_COMPARE(listCell(id, QStringLiteral("TEXT1")), text);
        QVERIFY(showArticle(other));
        QVERIFY(showArticle(id));
        QCOMPARE(lineEditFor(QStringLiteral("articleTEXT1"))->text(), text);
        QTRY_COMPARE(listCell(id, QStringLiteral("TEXT1")), text);
    }
    // The "Medientexte" page's language box lists the languages; choosing
    // one shows the article's media texts of that language, an edit there
    // is stored for that language alone, and after a restart the box shows
    // the language chosen last.
    void mediaTextsPerLanguage()
    {
        const QUuid id = plainArticle(6);
        QVERIFY(!id.isNull());
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // British English is one of the languages in use (read at start-up).
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE LanguageList SET Active = ? WHERE ISO = ?"),
                                      {true, QStringLiteral("en-GB")}),
                 QString());
        savedController()->loadLanguages();
        const int german = KQ_LaguageListModel::instance()->idForIso(QStringLiteral("de"));
        const int british = KQ_LaguageListModel::instance()->idForIso(QStringLiteral("en-GB"));
        const QString heading = QStringLiteral("INSERT INTO Texts (ArticleId, LanguageId, TextGroupId, TextTypeId, Text) "
                                               "VALUES (?, ?, 20, ?, ?)");
        QCOMPARE(BackendFixture::exec(db, heading, {id.toRfc4122(), german, kHeading, QStringLiteral("Überschrift 🔩")}),
                 QString());
        QCOMPARE(BackendFixture::exec(db, heading, {id.toRfc4122(), british, kHeading, QStringLiteral("Heading 🇬🇧 ✓")}),
                 QString());
        QVERIFY(reloadList());

        OV_TextEdit *text = textEditFor(QStringLiteral("MedienTextGroupUEBERSCHRIFT"));
        QVERIFY(text);
        QComboBox *languages = languageBoxNear(text);
        QVERIFY(languages);
        QStringList shown;
        for (int row = 0; row < languages->count(); ++row)
            shown << languages->itemText(row);
        QVERIFY2(shown.contains(QStringLiteral("de Deutsch")) && shown.contains(QStringLiteral("en-GB British English")),
                 qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(showArticle(id));
        showPageOf(text);

        languages->setCurrentIndex(shown.indexOf(QStringLiteral("de Deutsch")));
        QCOMPARE(text->toPlainText(), QStringLiteral("Überschrift 🔩"));
        languages->setCurrentIndex(shown.indexOf(QStringLiteral("en-GB British English")));
        QCOMPARE(text->toPlainText(), QStringLiteral("Heading 🇬🇧 ✓"));

        MessageBoxCloser boxes;
        text->setFocus();
        text->setPlainText(QStringLiteral("Heading ✓ 🔩 new"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(text, &out);
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(storedMediaText(id, british), QStringLiteral("Heading ✓ 🔩 new"));
        QCOMPARE(storedMediaText(id, german), QStringLiteral("Überschrift 🔩"));
        languages->setCurrentIndex(shown.indexOf(QStringLiteral("de Deutsch")));
        QCOMPARE(text->toPlainText(), QStringLiteral("Überschrift 🔩"));
        languages->setCurrentIndex(shown.indexOf(QStringLiteral("en-GB British English")));
        QCOMPARE(text->toPlainText(), QStringLiteral("Heading ✓ 🔩 new"));

        // A restart reads the chosen language from the settings store.
        QVERIFY(savedController()->ui().loadUiState());
        window->updateUi();
        text = textEditFor(QStringLiteral("MedienTextGroupUEBERSCHRIFT"));
        QVERIFY(text);
        languages = languageBoxNear(text);
        QVERIFY(languages);
        QCOMPARE(languages->currentText(), QStringLiteral("en-GB British English"));
        QVERIFY(showArticle(id));
        QTRY_COMPARE(text->toPlainText(), QStringLiteral("Heading ✓ 🔩 new"));
    }
};

IV_TEST_CLASS(MainWindowSavedArticleTest)
#include "tst_mainwindow_saved.moc"
