// The generated article editor hosted by the real main window, on a test
// database of the back end the run names, seeded by the article generator:
// the current row is shown in the editor, an edit reaches the database, and
// the editor's actions on marked articles write all of them or nothing.

#include "ArticleGenerator.h"
#include "ClassDictionary.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "SkipGuard.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articletools/OV_Actions.h"
#include "classsystem/OV_ClassificationAttributeModel_2.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "models/KQ_LaguageListFilterProxyModel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/articletools/MaintenanceMenu.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/Orvelo_Codelist_Model.h"
#include "gui/codelists/EditCodeListDialog.h"
#include "gui/codelists/FormMapCodeListsToDatatype.h"
#include "codelists/Orvelo_CodeList.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "gui/editor/uikit/OV_UiComboBox.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "gui/editor/OV_TranslationCreator.h"
#include "gui/editor/UIWidgetsDialog.h"
#include "editor/OV_UiTreeModel.h"
#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/classsystem/creatingTextChoiceDialog.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TreeView.h"
#include "gui/editor/uikit/OV_ItemDelegate.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "gui/articletools/OV_MultivalentValuesDialog.h"
#include "gui/articletools/insertDeleteEntriesDialog.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"

#include "EditorTestSupport.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCompleter>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// The list model is the source side of the article view's proxies. An index taken from it has to
// go through mapFromSource before the view or the checking proxy can use it, as mark() and
// recoverDeletedProduct() do.
OV_ArticleListTreeModel &editorHostListModel()
{
    return MainController::instance()->articleListModel();
}

// The editor's binding, itemObject(), connects widgets with entries of the UI description, and the
// tests look widgets up through it by data definition id. Widgets found this way belong to the
// current build of the editor: after updateUi() they have to be looked up again.
ORVUi &editorHost()
{
    return MainController::instance()->ui();
}

// Answers each message box as it appears with the next button text of the
// list (OK when the list is used up) and records "title|text".
class EditorHostAnswers
{
public:
    // The object has to exist before the action that opens a box, because the action blocks in the
    // box's own event loop and the timer fires from inside that loop. The lambda keeps a plain
    // this pointer; the timer is a member, so the connection ends together with the object.
    explicit EditorHostAnswers(QStringList buttons) : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }
    // Filled before a button is looked for, so a box counts here even when it does not have the
    // wanted button. Tests that expect no box compare with an empty list.
    QStringList boxes;

private:
    void answer()
    {
        // The cast lets through message boxes alone. Another modal dialog is left to its own
        // driver, so an EditorHostAnswers and a DialogDriver can run side by side during one
        // action.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Recorded first, since the click below ends the box.
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        // Answers are used up by order of appearance, not by title: one unexpected box takes the
        // answer meant for the next one. With {"Yes"} and two boxes the first gets Yes and the
        // second OK.
        const QString wanted = m_buttons.isEmpty() ? QStringLiteral("OK") : m_buttons.takeFirst();
        for (QAbstractButton *button : box->buttons()) {
            // Button texts may hold a mnemonic mark, so "&Yes" is compared as "Yes". The match is
            // on the shown text, which makes the answers depend on the language of the user
            // interface.
            if (button->text().remove(QLatin1Char('&')) == wanted) {
                button->click();
                return;
            }
        }
        // Reached when no button has the wanted text, for example a Yes/No box after the list is
        // used up. Without closing it here the box would stay open, be recorded again at each tick
        // and block the test.
        box->done(QMessageBox::Ok);
    }
    QStringList m_buttons;
    QTimer m_timer;
};

// The stored articles with their lists, by id.
QHash<QUuid, Orvelo_Artikel> editorHostStored(const QList<QUuid> &ids)
{
    // The result is keyed by id, so callers do not depend on the order in which the database gives
    // the rows. An id without a stored row is missing from the hash, and value(id) then gives a
    // default-constructed article.
    QList<Orvelo_Artikel> rows;
    Orvelo_Artikel_Db_Object *table = Orvelo_Artikel_Db_Object::instance();
    // A failed read is logged and leaves whatever rows were read, so a caller sees it as a
    // comparison that does not match rather than as a separate error.
    if (!table->selectByIds(ids, rows, true))
        qWarning() << "articles not read:" << table->lastError();
    QHash<QUuid, Orvelo_Artikel> byId;
    for (const Orvelo_Artikel &row : rows)
        byId.insert(row.id(), row);
    return byId;
}

// One line per stored media row of the articles: "article|source|sequence",
// sorted, and each article's LastChanged: what a write would change.
QStringList editorHostMediaSnapshot(const QList<QUuid> &ids)
{
    // Two snapshots are meant to be compared as whole lists: equal lists mean that neither the
    // media rows nor LastChanged of the given articles moved. An article with two media rows gives
    // three lines.
    const QHash<QUuid, Orvelo_Artikel> stored = editorHostStored(ids);
    QStringList lines;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // This line exists for an article without media as well, so a save that touches the
        // article row but none of its media still shows.
        lines << it.key().toString() + QStringLiteral("|changed|")
                + it.value().value(QStringLiteral("LastChanged")).toString();
        for (const OrveloItem &medium : it.value().list(QStringLiteral("Medien")))
            lines << it.key().toString() + QLatin1Char('|') + medium.value(QStringLiteral("QUELLE")).toString()
                    + QLatin1Char('|') + medium.value(QStringLiteral("Sequence")).toString();
    }
    // A QHash has no fixed iteration order, so two snapshots of the same data would differ without
    // sorting.
    lines.sort();
    return lines;
}

// The id is read from column 0 of the row, so an index of another column works too. An invalid
// index gives a null id.
QUuid editorHostRowId(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid();
}

} // namespace

// Qt Test runs the slots in the order they are declared, on one window and one database, so the
// tests see each other's writes. They keep apart by using different article positions, and a few
// build on earlier ones: selectEclassWithoutClassSystem needs the classification row that
// attributeTreeFollowsClassificationRow stored for position 20. Keep this in mind when moving a
// test or running one alone.
class MainWindowEditorHostTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Ids, EANs and base articles as the generator made them. Tests that change articles with SQL
    // do not update this copy, which is why eanOf() can give the original EAN back for restoring.
    ArticleGenerator::Dataset data;
    // Made in initTestCase after the fixture has a database and reset in cleanupTestCase before
    // that database goes.
    std::unique_ptr<MainWindow> window;
    // The data rows of copyClassToMarked share one seeded class. Seeding it again would give the
    // source article a second classification row, while the test counts exactly one.
    bool m_classSeeded = false;
    ClassDictionary m_dictionary;
    bool m_dictionarySeeded = false;
    // Ids of the class and attribute stored for the source article. Copies are checked against
    // them, because a copied row must get an id of its own.
    QUuid m_classId;
    QUuid m_attributeId;

    // The view's model can be a further proxy over the controller's articleListProxyModel(), so a
    // row may need two mapping steps from the list model.
    QTreeView *articleView() const { return window->form()->tvArticles; }

    // Makes the row of the article current and waits until the editor shows it.
    bool showArticle(const QUuid &id)
    {
        // The index is looked up after the list is loaded, since the row has to be in the model
        // first. Callers therefore pass an id and do not keep indexes across a reload.
        if (!QTest::qWaitFor(mainWindowListLoaded, 20000))
            return false;
        return showRow(editorHostListModel().indexOfArticle(id), id);
    }

    // Makes the row at the path of ids (a base row, then its variant)
    // current and waits until the editor shows its article.
    bool showArticlePath(const QList<QUuid> &path)
    {
        // Needed where an article is not a top-level row, as in an assortment shown with the pool
        // first. The path must not be empty, because its last id names the article to wait for.
        // Example: {base, variant} makes the variant's row below the base row current.
        if (!QTest::qWaitFor(mainWindowListLoaded, 20000))
            return false;
        return showRow(editorHostListModel().indexOfPath(path), path.last());
    }

    // Makes the view's row of the list model's row current and waits until
    // the editor shows the article id.
    bool showRow(const QModelIndex &sourceRow, const QUuid &id)
    {
        return mainWindowShowRow(articleView(), sourceRow, id);
    }

    // Whether a row below the row is an article whose base article is the
    // row's article.
    bool holdsVariantOf(const QModelIndex &row, const QUuid &baseId) const
    {
        // The children come from the view's model, but whether one is a variant is read from the
        // generated data: the child's id is searched there and its baseArticleId compared. A child
        // the generator did not make counts as no variant.
        const QAbstractItemModel *model = row.model();
        for (int child = 0; child < model->rowCount(row); ++child) {
            const QUuid childId = editorHostRowId(model->index(child, 0, row));
            for (const ArticleGenerator::Article &article : data.all())
                if (article.id == childId && article.baseArticleId == baseId)
                    return true;
        }
        return false;
    }

    // The articles of the top-level rows, in list order. An article shows
    // twice only with the pool first: once as its own row and once as the
    // base row put above its variant, both holding the variant. Any other
    // repeat fails the test and gives an empty list.
    QList<QUuid> shownArticles() const
    {
        // Positions in this list are article positions, not row numbers: after a dropped repeat
        // the two differ. Tests take entries with value(n), which gives a null id instead of
        // failing when the list is too short.
        QList<QUuid> ids;
        QAbstractItemModel *model = articleView()->model();
        const bool poolFirst = MainController::instance()->showPoolFirst();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QUuid id = editorHostRowId(index);
            if (!ids.contains(id)) {
                ids << id;
                continue;
            }
            if (!poolFirst || !holdsVariantOf(index, id)) {
                // qFail is called directly because the QFAIL macro contains a return without a
                // value, which does not compile in a function that returns a list.
                QTest::qFail(qPrintable(QStringLiteral("article %1 shown again in row %2").arg(id.toString()).arg(row)),
                             __FILE__, __LINE__);
                return {};
            }
        }
        return ids;
    }

    // Makes the marks of the article list exactly the given articles; an empty list just clears
    // them, which the "none marked" cases use. A failed check inside returns from this function
    // and not from the calling test, though the test is still counted as failed.
    void mark(const QList<QUuid> &ids)
    {
        OV_ArticleListTreeProxyModel &proxy = MainController::instance()->articleListProxyModel();
        // Marks outlive a test and a reload of the list can keep them, so the old ones are removed
        // first.
        proxy.clearChecked();
        for (const QUuid &id : ids) {
            const QModelIndex row = proxy.mapFromSource(editorHostListModel().indexOfArticle(id));
            // The row is invalid when the list does not hold the article or the proxy's filter
            // hides it.
            QVERIFY(row.isValid());
            QVERIFY(proxy.setData(row, Qt::Checked, Qt::CheckStateRole));
        }
        // Also catches an id given twice, since the row would be ticked once and counted once.
        QCOMPARE(proxy.checkedCount(), ids.size());
    }

    // Finds the line edit through the binding and not by object name. The id is the data
    // definition followed by the field, so "article" and "ARTIKELNAME" give "articleARTIKELNAME".
    // Null when the page has no such field; the pointer does not outlive a rebuild of the editor.
    OV_LineEdit *lineEditFor(const QString &dataDefId) const
    {
        const QList<OV_LineEdit *> edits = window->form()->ArtikelTab->findChildren<OV_LineEdit *>();
        for (OV_LineEdit *edit : edits)
            if (editorHost().itemObject().entryForWidget(edit).dataDefId() == dataDefId)
                return edit;
        return nullptr;
    }

    // The database refuses every update of the article's row.
    QString refuseUpdateOf(const QUuid &id)
    {
        // The trigger recognises the article by its EAN, so another article row with the same EAN
        // is refused as well while the trigger exists. The id has to belong to the pool, otherwise
        // the EAN stays empty and the condition misses the article.
        QString ean;
        for (const ArticleGenerator::Article &article : data.pool)
            if (article.id == id)
                ean = article.ean;
        // The EAN is written into the statement because a trigger definition cannot hold bound
        // parameters.
        const QString condition = QStringLiteral("NEW.EAN = '%1'").arg(ean);
        // RAISE(ABORT) in SQLite takes back the failing statement and leaves the surrounding
        // transaction open. Writes made before it therefore disappear only if the code under test
        // rolls back, which is what the all-or-nothing tests check. The trigger has one fixed
        // name, so dropRefusal() must run before it can be created again.
        const QString sql = fixture.backend() == BackendFixture::Sqlite
            ? QStringLiteral("CREATE TRIGGER ivEditorHostRefuse BEFORE UPDATE ON Article WHEN %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                  .arg(condition)
            : QStringLiteral("CREATE TRIGGER ivEditorHostRefuse BEFORE UPDATE ON Article FOR EACH ROW BEGIN "
                             "IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END")
                  .arg(condition);
        return BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(), sql);
    }
    // One class with one attribute holding one value, stored for the article.
    QString seedClassification(const QUuid &article)
    {
        // The ids are kept in members so that copyClassToMarked can tell a copy from the original
        // rows.
        m_classId = QUuid::createUuid();
        m_attributeId = QUuid::createUuid();
        return seedClass(article, QStringLiteral("27141104"), m_classId,
                         {{QStringLiteral("AAA123"), m_attributeId, {{QStringLiteral("de"), QStringLiteral("Edelstahl Ø ✓")}}}});
    }

    // One attribute for seedClass. The code is the attribute's id within the class system, the
    // QUuid is the key of the database row; an attribute may have no values at all.
    struct SeedAttribute
    {
        QString code;
        QUuid id;
        QList<std::pair<QString, QString>> values; // language, value
    };

    // A classification row of system "ECLASS-13.0" for the article, with
    // its attributes and their values; an error text or empty.
    QString seedClass(const QUuid &article, const QString &groupId, const QUuid &classId,
                      const QList<SeedAttribute> &attributes)
    {
        // Writes straight into the tables, past the application, so the caller has to reload the
        // article list before the window can show the rows. The first error is kept and the
        // remaining inserts are skipped; its text is the return value.
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Ids are bound as the 16 raw bytes of toRfc4122(), the form used for ids throughout the
        // SQL of these tests. A textual id would not match them.
        QString error = BackendFixture::exec(
            db, QStringLiteral("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)"),
            {classId.toRfc4122(), article.toRfc4122(), QStringLiteral("ECLASS-13.0"), groupId});
        // Attributes are numbered from 1 in the order given.
        int sequence = 0;
        for (const SeedAttribute &attribute : attributes) {
            if (error.isEmpty())
                error = BackendFixture::exec(
                    db,
                    QStringLiteral("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, Sequence, "
                                   "Multivalent) VALUES (?, ?, ?, ?, ?)"),
                    {attribute.id.toRfc4122(), classId.toRfc4122(), attribute.code, ++sequence, 0});
            // Starts again at 1 for each attribute and runs on across languages. The values {DE,
            // Holz} and {EN, wood} get the numbers 1 and 2, not 1 in both languages.
            int valueSequence = 0;
            for (const auto &[language, value] : attribute.values) {
                if (error.isEmpty())
                    error = BackendFixture::exec(
                        db,
                        QStringLiteral("INSERT INTO AttributesValues (Id, InternalAttrId, Language, Sequence, Value) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {QUuid::createUuid().toRfc4122(), attribute.id.toRfc4122(), language, ++valueSequence, value});
            }
        }
        return error;
    }

    // Null when the editor has no view for the attributes or it is no tree; the cast accepts a
    // null view.
    QTreeView *attributeTree() const
    {
        return qobject_cast<QTreeView *>(editorHost().viewForDataDef(QStringLiteral("ClassifiAttribs")));
    }

    // The attribute model the tree shows through its sorting proxy.
    static OV_ClassificationAttributeModel_2 *attributeModelOf(const QTreeView *tree)
    {
        // Gives the model behind the sorting proxy, where parentValue() and languageOfColumn()
        // live. Its row order can differ from the tree's, so an index used for selecting or
        // editing in the tree must come from tree->model() instead.
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(tree->model());
        return qobject_cast<OV_ClassificationAttributeModel_2 *>(proxy ? proxy->sourceModel() : tree->model());
    }

    // The tree's row of an attribute code, or an invalid index.
    static QModelIndex attributeRow(const QAbstractItemModel *model, const QString &code)
    {
        // Works on the tree's model and on the source model alike, and the index returned belongs
        // to the model passed in. Where an attribute has a row per value this is the first of
        // them.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(OV_ClassificationAttributeModel_2::attributeIdField()).toString() == code)
                return index;
        }
        return QModelIndex();
    }

    // The stored attributes of the article's first classification row:
    // "code|language=value,..." sorted; "no class" without a row.
    QStringList storedAttributes(const QUuid &article)
    {
        // Reads the database and not the tree, so it shows what was really written. Further
        // classification rows of the article are not looked at.
        const QList<OrveloItem> rows = editorHostStored({article}).value(article).list(QStringLiteral("Classification"));
        // Keeps an article without a class apart from one whose class has no attributes, which
        // gives an empty list.
        if (rows.isEmpty())
            return {QStringLiteral("no class")};
        QStringList lines;
        for (const OrveloItem &attribute : rows.first().list(QStringLiteral("ClassifiAttribs"))) {
            QStringList values;
            for (const OrveloItem &value : attribute.list(QStringLiteral("ClassAttribValues")))
                values << value.value(QStringLiteral("Language")).toString() + QLatin1Char('=')
                        + value.value(QStringLiteral("Value")).toString();
            // Sorted inside the line too, so "DE=Holz,EN=wood" comes out the same however the
            // value rows are read.
            values.sort();
            lines << attribute.value(QStringLiteral("AttributeId")).toString() + QLatin1Char('|')
                    + values.join(QLatin1Char(','));
        }
        lines.sort();
        return lines;
    }

    // Makes the article's classification row current, shows the attribute
    // tree's page and waits until the tree shows the row's attributes.
    bool showClassification(const QUuid &article, const QUuid &classId)
    {
        // The class was usually stored with SQL a moment ago, so the list is read again before the
        // article is shown.
        window->reloadArticleList();
        OV_TableView *classes = tableFor(QStringLiteral("Classification"));
        QTreeView *tree = attributeTree();
        if (!classes || !tree)
            return false;
        // The tree is filled while its page is current, as the user sees it.
        const QList<std::pair<QTabWidget *, QWidget *>> pages = tabPagesOf(tree);
        // tabPagesOf lists the innermost page first. Going backwards opens the outer tab before
        // the one inside it.
        for (auto it = pages.crbegin(); it != pages.crend(); ++it)
            it->first->setCurrentWidget(it->second);
        if (!showArticle(article))
            return false;
        auto *model = attributeModelOf(tree);
        // The model's parent value is the id of the classification row its attributes belong to.
        // Waiting for this id avoids taking the attributes of the article shown before for the new
        // ones. It says nothing about how many attribute rows are there, so callers that need one
        // wait for it themselves.
        return model && QTest::qWaitFor([model, classId] { return model->parentValue().toUuid() == classId; }, 5000);
    }

    // Does nothing when the trigger does not exist, so it can run without knowing whether a
    // refusal is active.
    QString dropRefusal()
    {
        return BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(),
                                    QStringLiteral("DROP TRIGGER IF EXISTS ivEditorHostRefuse"));
    }

    // The id names a whole list, such as "Medien" or "Classification". Null when the editor has no
    // such view or it is another kind of widget.
    OV_TableView *tableFor(const QString &dataDefId) const
    {
        return qobject_cast<OV_TableView *>(editorHost().viewForDataDef(dataDefId));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database comes first: its connection text and schema name are needed below. The
        // fixture's problem text is handed on when it could not be set up.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mweditor")) ? QString() : fixture.problem());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        // The class-system tables of this run's own schema (dropped with the
        // test database): the tests write a class dictionary.
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        // The window connects on its own from the connection text, and it does so asynchronously,
        // hence the wait that follows.
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = MainController::instance();
        // A finished attempt and a working connection are checked apart: the wait covers a slow
        // attempt, isConnected() the outcome.
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); }, 20000));
        QVERIFY(controller->isConnected());
        ArticleGenerator::Profile profile;
        // A fixed seed gives the same articles in each run, and the tests below address them by
        // position. Positions go up to 28 from the front and 12 from the back, so a smaller pool
        // would give null ids.
        profile.poolArticles = 40;
        profile.seed = 31;
        profile.sparePartPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        // The pool was written after the window had connected and read its list, so the list is
        // read again.
        window->reloadArticleList();
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        QVERIFY(shownArticles().size() >= 25);
        // The editor comes in portions after the connect.
        QVERIFY(QTest::qWaitFor([this] { return !window->editorBuildPending(); }, 20000));
    }
    void cleanupTestCase()
    {
        // The window goes first, while the database it is connected to still exists.
        window.reset();
        fixture.tearDown();
    }

    // The editor is built once the database is there: one page per top-level
    // entry of the description, in its order.
    void editorBuiltIntoArticleTab()
    {
        QTabWidget *tabs = window->form()->ArtikelTab;
        // The count and the titles are those of the UI description. Adding a page there means
        // changing the 12 here, in designerEditRebuildsEditor and in rebuildKeepsPageAndArticle.
        QCOMPARE(tabs->count(), 12);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Artikel Basisdaten"));
        QCOMPARE(tabs->tabText(5), QStringLiteral("Klassifikation"));
        QVERIFY(lineEditFor(QStringLiteral("articleARTIKELNAME")));
        QVERIFY(tableFor(QStringLiteral("Medien")));
    }

    // Each row made current is shown: the binding's article, the name field
    // and the media list hold that article's stored values.
    void currentRowShownInEditor_data()
    {
        // The row is a position in shownArticles(). The first article comes up twice, so that
        // showing it again after another one is covered as well.
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 0;
        QTest::newRow("third") << 2;
        QTest::newRow("back to first") << 0;
        QTest::newRow("fourth") << 3;
    }
    void currentRowShownInEditor()
    {
        QFETCH(int, row);
        const QUuid id = shownArticles().value(row);
        QVERIFY(!id.isNull());
        QVERIFY(showArticle(id));
        // The window's current article and the editor's contents are checked separately, since the
        // editor could lag behind the list.
        QCOMPARE(window->currentArticleId(), id);
        const Orvelo_Artikel stored = editorHostStored({id}).value(id);
        OV_LineEdit *name = lineEditFor(QStringLiteral("articleARTIKELNAME"));
        QVERIFY(name);
        // Compared with retries, since the text may reach the field a little later than the
        // article becomes current.
        QTRY_COMPARE(name->text(), stored.value(QStringLiteral("ARTIKELNAME")).toString());
        OV_TableView *media = tableFor(QStringLiteral("Medien"));
        QVERIFY(media && media->model());
        QCOMPARE(media->model()->rowCount(), stored.list(QStringLiteral("Medien")).size());
    }

    // A name typed into the editor is stored for the current article only.
    void editReachesDatabase_data()
    {
        // The texts hold characters beyond Latin-1, one of them outside the 16-bit range of
        // Unicode, so a lossy conversion on the way to the database shows in the comparison.
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts and emoji") << QStringLiteral("Schraube Ø4 ✓ 🔩");
        QTest::newRow("right to left") << QStringLiteral("برغي فولاذ");
        QTest::newRow("CJK") << QStringLiteral("螺丝 ねじ");
    }
    void editReachesDatabase()
    {
        QFETCH(QString, text);
        const QList<QUuid> ids = shownArticles();
        const QUuid id = ids.value(1);
        // A neighbour that must keep its name. It is read before the edit and again after it.
        const QUuid other = ids.value(2);
        QVERIFY(showArticle(id));
        const QString otherName = editorHostStored({other}).value(other).value(QStringLiteral("ARTIKELNAME")).toString();
        OV_LineEdit *name = lineEditFor(QStringLiteral("articleARTIKELNAME"));
        QVERIFY(name);
        // No box is expected. One that appeared would still be answered, so the test ends with a
        // failed comparison instead of hanging.
        EditorHostAnswers answers({});
        name->setFocus();
        name->setText(text);
        // QLineEdit::setText clears the modified flag, so it is set again to make the text look
        // typed by the user.
        name->setModified(true);
        // Raised by hand, because setText does not send it; it stands for leaving the field or
        // pressing Return.
        emit name->editingFinished();
        QCOMPARE(answers.boxes, QStringList());
        // Read without waiting: the save has to be complete when the signal returns.
        QCOMPARE(editorHostStored({id}).value(id).value(QStringLiteral("ARTIKELNAME")).toString(), text);
        QCOMPARE(editorHostStored({other}).value(other).value(QStringLiteral("ARTIKELNAME")).toString(), otherName);
    }

    // "Copy selected Items" on the media list: every marked article gets the
    // selected media row, in one save; a refusal or a No writes nothing.
    void copyMediaItemsToMarked_data()
    {
        // firstTarget and marked cut a block out of the article list. The first row writes to
        // positions 1 to 3, so the rows after it that must not write use 4 to 6, which still hold
        // their generated media.
        QTest::addColumn<int>("firstTarget");
        QTest::addColumn<int>("marked");
        QTest::addColumn<bool>("selectRow");
        QTest::addColumn<QStringList>("answers");
        // Compared as beginnings of "title|text", because the error box ends with a message from
        // the database.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("refuseLast");
        QTest::addColumn<bool>("written");
        const QString question = QStringLiteral("Copy data|Copy 1 selected item(s) to 3 products?");
        // This row writes; the ones below leave the database as it was and are checked against a
        // snapshot.
        QTest::newRow("three marked, yes")
            << 1 << 3 << true << QStringList{QStringLiteral("Yes")} << QStringList{question} << false << true;
        QTest::newRow("three marked, no")
            << 4 << 3 << true << QStringList{QStringLiteral("No")} << QStringList{question} << false << false;
        // The database refuses the last target: the others are not written
        // either.
        QTest::newRow("three marked, last refused")
            << 4 << 3 << true << QStringList{QStringLiteral("Yes")}
            << QStringList{question, QStringLiteral("Error|Error: ")} << true << false;
        QTest::newRow("none marked")
            << 1 << 0 << true << QStringList()
            << QStringList{QStringLiteral("No product(s) selected|No product(s) were selected!")} << false << false;
        QTest::newRow("no row selected")
            << 4 << 3 << false << QStringList()
            << QStringList{QStringLiteral("No items selected|There are no items selected!")} << false << false;
    }
    void copyMediaItemsToMarked()
    {
        QFETCH(int, firstTarget);
        QFETCH(int, marked);
        QFETCH(bool, selectRow);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, boxes);
        QFETCH(bool, refuseLast);
        QFETCH(bool, written);
        const QList<QUuid> ids = shownArticles();
        const QUuid source = ids.value(0);
        // With marked at 0 this is an empty list, and mark() then just clears the marks.
        const QList<QUuid> targets = ids.mid(firstTarget, marked);
        QVERIFY(showArticle(source));
        OV_TableView *media = tableFor(QStringLiteral("Medien"));
        QVERIFY(media && media->model() && media->model()->rowCount() > 0);
        // Showing an article may leave a row selected, which would defeat the case without a
        // selection.
        media->clearSelection();
        if (selectRow)
            media->selectionModel()->select(media->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The stored row 0 stands for the table row 0 selected above. Its QUELLE is later searched
        // in the targets, so it must not be empty.
        const QString copied = editorHostStored({source})
                                   .value(source)
                                   .list(QStringLiteral("Medien"))
                                   .value(0)
                                   .value(QStringLiteral("QUELLE"))
                                   .toString();
        QVERIFY(!copied.isEmpty());
        // Eight articles: the source, the targets and some that are not marked, so a write to the
        // wrong article shows as well.
        const QList<QUuid> all = ids.mid(0, 8);
        // Taken before the action and before the refusing trigger, so it holds the state that a
        // cancelled or failed save has to leave.
        const QStringList before = editorHostMediaSnapshot(all);
        mark(targets);
        // The refusal is on the last target, so that writes already made for the targets before it
        // have to be taken back.
        if (refuseLast)
            QCOMPARE(refuseUpdateOf(targets.last()), QString());
        {
            // The scope ends the answering before the waits below, so a box appearing later would
            // not be clicked away unnoticed.
            EditorHostAnswers answering(answers);
            // Sends the signal the list's context menu would send. The emit returns after the
            // action has run, message boxes included.
            emit media->localActionEvent(media->dataDefId(), QString(), nullptr, OV_Actions::CopyListItems, media);
            // Dropped before the checks: a failed check returns from the test, and the trigger
            // would go on refusing updates in the tests that follow.
            if (refuseLast)
                QCOMPARE(dropRefusal(), QString());
            // The number of boxes is checked first, which keeps the index in the loop below within
            // both lists.
            QVERIFY2(answering.boxes.size() == boxes.size(), qPrintable(answering.boxes.join(u'\n')));
            for (int i = 0; i < boxes.size(); ++i)
                QVERIFY2(answering.boxes.at(i).startsWith(boxes.at(i)), qPrintable(answering.boxes.join(u'\n')));
        }
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        const QStringList after = editorHostMediaSnapshot(all);
        // An action that wrote nothing leaves the snapshot equal to the last character,
        // LastChanged included.
        if (!written) {
            QCOMPARE(after, before);
            return;
        }
        // The source and the unmarked article stay; each target holds the
        // copied source once more.
        const QHash<QUuid, Orvelo_Artikel> stored = editorHostStored(all);
        for (const QUuid &id : all) {
            int count = 0;
            for (const OrveloItem &medium : stored.value(id).list(QStringLiteral("Medien")))
                count += medium.value(QStringLiteral("QUELLE")).toString() == copied ? 1 : 0;
            // The source and each target hold the picture exactly once, the others not at all. A
            // count of 2 would mean the row was added twice.
            QCOMPARE(count, id == source || targets.contains(id) ? 1 : 0);
        }
        // What was stored before must still be there, apart from the targets' LastChanged lines.
        // For a target the line "{id}|changed|..." is gone while "{id}|picture|1" remains: its own
        // media are kept and the copy is added to them.
        for (const QString &line : before) {
            const bool targetLine = std::any_of(targets.cbegin(), targets.cend(), [&line](const QUuid &id) {
                return line.startsWith(id.toString() + QStringLiteral("|changed|"));
            });
            QCOMPARE(after.contains(line), !targetLine);
        }
    }

    // "Copy class" (without attributes) and "Copy class with attribute
    // values" from the classification table: every marked article gets the
    // class; the attributes and their values only with the second.
    void copyClassToMarked_data()
    {
        // The cases work on positions from 12 up, apart from the media tests. The two writing
        // cases take 12 to 13 and 14 to 15, and the refused ones start at 16, so a target has no
        // class before its case runs.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("firstTarget");
        QTest::addColumn<int>("marked");
        QTest::addColumn<bool>("selectRow");
        QTest::addColumn<QStringList>("boxes");
        // 0 and -1 differ: 0 means the class was copied without attributes, -1 that no class row
        // may exist.
        QTest::addColumn<int>("attributes"); // in each target; -1: nothing written
        QTest::newRow("class only") << int(OV_Actions::CopyEClassClass) << 12 << 2 << true << QStringList() << 0;
        QTest::newRow("class with values")
            << int(OV_Actions::CopyEClassClassWithValues) << 14 << 2 << true << QStringList() << 1;
        QTest::newRow("none marked")
            << int(OV_Actions::CopyEClassClass) << 16 << 0 << true
            << QStringList{QStringLiteral("No product(s) selected|No product(s) were selected!")} << -1;
        QTest::newRow("no class selected")
            << int(OV_Actions::CopyEClassClassWithValues) << 16 << 2 << false
            << QStringList{QStringLiteral("No classes selected|There are no classes selected!")} << -1;
    }
    void copyClassToMarked()
    {
        QFETCH(int, action);
        QFETCH(int, firstTarget);
        QFETCH(int, marked);
        QFETCH(bool, selectRow);
        QFETCH(QStringList, boxes);
        QFETCH(int, attributes);
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        const QList<QUuid> ids = shownArticles();
        const QUuid source = ids.value(0);
        // Done on the first data row. The list is read again because the class was stored past the
        // application.
        if (!m_classSeeded) {
            QCOMPARE(seedClassification(source), QString());
            m_classSeeded = true;
            window->reloadArticleList();
        }
        const QList<QUuid> targets = ids.mid(firstTarget, marked);
        QVERIFY(showArticle(source));
        OV_TableView *classes = tableFor(QStringLiteral("Classification"));
        QVERIFY(classes && classes->model());
        // One row shows both that the class has arrived in the editor and that it was seeded once.
        QTRY_COMPARE(classes->model()->rowCount(), 1);
        classes->clearSelection();
        if (selectRow)
            classes->selectionModel()->select(classes->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The article right behind the marked block. With nothing marked it is the block's first
        // position, so the refused case checks an article too.
        const QList<QUuid> unmarked{ids.value(firstTarget + marked)};
        mark(targets);
        {
            EditorHostAnswers answering({});
            emit classes->localActionEvent(classes->dataDefId(), QString(), nullptr, action, classes);
            QCOMPARE(answering.boxes, boxes);
        }
        // One article more than marked, so that the unmarked one is read as well.
        const QHash<QUuid, Orvelo_Artikel> stored = editorHostStored(ids.mid(firstTarget, marked + 1));
        for (const QUuid &id : targets + unmarked) {
            const QList<OrveloItem> rows = stored.value(id).list(QStringLiteral("Classification"));
            // Covers the refused cases and the unmarked article, which must have no classification
            // row at all.
            if (attributes < 0 || unmarked.contains(id)) {
                QCOMPARE(rows.size(), 0);
                continue;
            }
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().value(QStringLiteral("GroupId")).toString(), QStringLiteral("27141104"));
            QCOMPARE(rows.first().value(QStringLiteral("System")).toString(), QStringLiteral("ECLASS-13.0"));
            // The copy is a row of its own. Sharing the id would tie it to the source article's
            // class.
            QVERIFY(rows.first().value(QStringLiteral("Id")).toUuid() != m_classId);
            const QList<OrveloItem> attributeRows = rows.first().list(QStringLiteral("ClassifiAttribs"));
            QCOMPARE(attributeRows.size(), attributes);
            if (attributes > 0) {
                const QList<OrveloItem> values = attributeRows.first().list(QStringLiteral("ClassAttribValues"));
                QCOMPARE(values.size(), 1);
                QCOMPARE(values.first().value(QStringLiteral("Value")).toString(), QStringLiteral("Edelstahl Ø ✓"));
                // The attribute row needs a new id for the same reason, since the values refer to
                // it.
                QVERIFY(attributeRows.first().value(QStringLiteral("Id")).toUuid() != m_attributeId);
            }
        }
    }

    // "Mass data change" of the name field: the current article's name goes
    // to every marked article after Yes; No, no marked article and a
    // partially checked box write nothing.
    void massDataChangeOfName_data()
    {
        // The case that writes uses positions 20 and 21; the others use 22 and 23, whose names
        // stay as generated.
        QTest::addColumn<int>("firstTarget");
        QTest::addColumn<int>("marked");
        // Chooses between the binding's two signals, one for ordinary fields and one for check
        // boxes.
        QTest::addColumn<bool>("checkBox");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("written");
        const QString question = QStringLiteral("Copy data|Copy \"ARTIKELNAME\" to 2 product(s)?");
        QTest::newRow("yes") << 20 << 2 << false << QStringLiteral("x") << QStringList{QStringLiteral("Yes")}
                             << QStringList{question} << true;
        QTest::newRow("no") << 22 << 2 << false << QStringLiteral("x") << QStringList{QStringLiteral("No")}
                            << QStringList{question} << false;
        QTest::newRow("none marked")
            << 22 << 0 << false << QStringLiteral("x") << QStringList()
            << QStringList{QStringLiteral("No product(s) selected|No product(s) were selected!")} << false;
        // The question is still asked and answered with Yes, but nothing is written for this
        // input.
        QTest::newRow("partially checked box")
            << 22 << 2 << true << QStringLiteral("2") << QStringList{QStringLiteral("Yes")} << QStringList{question}
            << false;
    }
    void massDataChangeOfName()
    {
        QFETCH(int, firstTarget);
        QFETCH(int, marked);
        QFETCH(bool, checkBox);
        QFETCH(QString, input);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, boxes);
        QFETCH(bool, written);
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        const QList<QUuid> ids = shownArticles();
        const QUuid source = ids.value(0);
        const QList<QUuid> targets = ids.mid(firstTarget, marked);
        // The two targets and the article behind them, or three untouched articles when none is
        // marked.
        const QList<QUuid> watched = ids.mid(firstTarget, 3);
        QVERIFY(showArticle(source));
        const QString name = editorHostStored({source}).value(source).value(QStringLiteral("ARTIKELNAME")).toString();
        QHash<QUuid, QString> before;
        const QHash<QUuid, Orvelo_Artikel> stored = editorHostStored(watched);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            before.insert(it.key(), it.value().value(QStringLiteral("ARTIKELNAME")).toString());
        // Makes sure all watched articles were read. A missing one would compare as an empty name
        // before and after.
        QCOMPARE(before.size(), watched.size());
        // A target that already had the source's name could not show whether it was written.
        for (const QUuid &id : targets)
            QVERIFY(before.value(id) != name);
        mark(targets);
        {
            EditorHostAnswers answering(answers);
            // The signal carries the field and its data definition but no control, so the value
            // comes from the current article.
            OV_ItemObject &binding = editorHost().itemObject();
            if (checkBox)
                emit binding.massDataChangeCheckBox(QStringLiteral("ARTIKELNAME"), QStringLiteral("article"), nullptr, input);
            else
                emit binding.massDataChange(QStringLiteral("ARTIKELNAME"), QStringLiteral("article"), nullptr, input);
            QCOMPARE(answering.boxes, boxes);
        }
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        const QHash<QUuid, Orvelo_Artikel> after = editorHostStored(watched);
        for (const QUuid &id : watched) {
            const QString stored = after.value(id).value(QStringLiteral("ARTIKELNAME")).toString();
            // A target of a writing case gets the source's name. In the other cases, and for the
            // article behind the targets, the name from before has to be there.
            QCOMPARE(stored, written && targets.contains(id) ? name : before.value(id));
        }
    }

    // The attribute tree shows the attributes of the current classification
    // row and follows the article: an article without classification shows
    // none.
    void attributeTreeFollowsClassificationRow()
    {
        const QList<QUuid> ids = shownArticles();
        // This classification row stays in the database: selectEclassWithoutClassSystem later
        // works on it.
        const QUuid article = ids.value(20);
        const QUuid classId = QUuid::createUuid();
        QCOMPARE(seedClass(article, QStringLiteral("27141104"), classId,
                           {{QStringLiteral("AAC987"), QUuid::createUuid(),
                             {{QStringLiteral("DE"), QStringLiteral("Grün ✓ 緑")}}}}),
                 QString());
        QVERIFY(showClassification(article, classId));
        QTreeView *tree = attributeTree();
        const QModelIndex row = attributeRow(tree->model(), QStringLiteral("AAC987"));
        QVERIFY(row.isValid());
        auto *model = attributeModelOf(tree);
        // languageOfColumn counts one ahead of the tree's columns: argument 9 names the language
        // whose values are in column 8. shownLanguages() adds 1 for the same reason.
        QCOMPARE(model->languageOfColumn(9), QStringLiteral("DE"));
        QCOMPARE(row.siblingAtColumn(8).data().toString(), QStringLiteral("Grün ✓ 緑"));
        // The next article has no class, so the tree has to empty itself and not keep the rows of
        // the article before.
        QVERIFY(showArticle(ids.value(21)));
        QTRY_VERIFY(!attributeRow(tree->model(), QStringLiteral("AAC987")).isValid());
        // A null parent value means that the model belongs to no classification row.
        QCOMPARE(model->parentValue().toUuid(), QUuid());
    }

    // The tab pages holding the widget, innermost first.
    static QList<std::pair<QTabWidget *, QWidget *>> tabPagesOf(QWidget *widget)
    {
        QList<std::pair<QTabWidget *, QWidget *>> pages;
        // Climbs from the widget to the top-level window and collects each tab page on the way.
        // Callers that open the pages go through the result backwards.
        for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget()) {
            // A QTabWidget keeps its pages in an inner stacked widget, so it is the page's
            // grandparent and not its parent. indexOf then confirms that the widget reached is the
            // page itself and not some other child.
            auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            if (tabs && tabs->indexOf(w) >= 0)
                pages.append({tabs, w});
        }
        return pages;
    }

    // Articles switched while the attribute tree's page is hidden: once the
    // page is shown the tree holds the attributes of the article last shown,
    // and it follows further switches while shown.
    void attributeTreeCurrentWhenPageShown_data()
    {
        // The switches alternate between two articles starting with the first, so an odd number
        // ends on the first and an even one on the second. The second is also the article the tree
        // showed before it was hidden, so the even case ends where the tree already was.
        QTest::addColumn<int>("switches");
        // The pairs are 5 and 6, 7 and 8, 18 and 19. They do not overlap, since a second class on
        // an article would leave open which one the tree shows.
        QTest::addColumn<int>("firstArticle"); // row in the article list
        QTest::newRow("one switch") << 1 << 5;
        QTest::newRow("ends on the second article") << 4 << 7;
        QTest::newRow("ends on the first article") << 5 << 18;
    }
    void attributeTreeCurrentWhenPageShown()
    {
        QFETCH(int, switches);
        QFETCH(int, firstArticle);
        const QList<QUuid> ids = shownArticles();
        const int base = firstArticle;
        const QList<QUuid> articles{ids.value(base), ids.value(base + 1)};
        const QList<QUuid> classes{QUuid::createUuid(), QUuid::createUuid()};
        // The codes hold the position, for example AAH5 and AAJ5, so the attributes of one data
        // row cannot be taken for those of another.
        const QStringList codes{QStringLiteral("AAH%1").arg(base), QStringLiteral("AAJ%1").arg(base)};
        const QStringList values{QStringLiteral("Weiß ✓ 白"), QStringLiteral("Größe 🙂 \t大")};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!articles.at(i).isNull());
            QCOMPARE(seedClass(articles.at(i), QStringLiteral("2714110%1").arg(i), classes.at(i),
                               {{codes.at(i), QUuid::createUuid(), {{QStringLiteral("DE"), values.at(i)}}}}),
                     QString());
        }
        // Starts with the second article in the tree, so the first switch while hidden really
        // changes what it has to show.
        QVERIFY(showClassification(articles.at(1), classes.at(1)));
        // Shown on screen: the page change reaches the tree.
        window->show();
        // Declared before the checks below, so the window is hidden again after a failed one too.
        const auto hideAgain = qScopeGuard([this] { window->hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTreeView *tree = attributeTree();
        QVERIFY(tree);
        const QList<std::pair<QTabWidget *, QWidget *>> pages = tabPagesOf(tree);
        QVERIFY(!pages.isEmpty());
        QTabWidget *inner = pages.first().first;
        // Another page is needed on the same tab widget to hide the tree.
        QVERIFY2(inner->count() > 1, "the tree's page is the only page");
        for (auto it = pages.crbegin(); it != pages.crend(); ++it)
            it->first->setCurrentWidget(it->second);
        QTRY_VERIFY(tree->isVisible());
        // Moves to a neighbouring page: the second when the tree is on the first, otherwise the
        // first.
        inner->setCurrentIndex(inner->indexOf(pages.first().second) == 0 ? 1 : 0);
        QTRY_VERIFY(!tree->isVisible());

        // The article shown before the loop, in case no switch follows.
        int last = 1;
        for (int i = 0; i < switches; ++i) {
            last = i % 2;
            QVERIFY(showArticle(articles.at(last)));
        }
        inner->setCurrentWidget(pages.first().second);
        QTRY_VERIFY(tree->isVisible());
        auto *model = attributeModelOf(tree);
        QVERIFY(model);
        // Compared without waiting: the tree has to hold the right attributes by the time it is
        // visible, not a moment later.
        QCOMPARE(model->parentValue().toUuid(), classes.at(last));
        const QModelIndex row = attributeRow(model, codes.at(last));
        QVERIFY(row.isValid());
        QCOMPARE(row.siblingAtColumn(8).data().toString(), values.at(last));
        // The other article's attribute must be gone, so rows of both articles mixed together fail
        // here.
        QVERIFY(!attributeRow(model, codes.at(1 - last)).isValid());

        // Shown: the next switch reaches the tree at once.
        QVERIFY(showArticle(articles.at(1 - last)));
        QCOMPARE(model->parentValue().toUuid(), classes.at(1 - last));
        QVERIFY(attributeRow(model, codes.at(1 - last)).isValid());
        QVERIFY(!attributeRow(model, codes.at(last)).isValid());
    }

    // "Remove Classification Value" on the tree deletes the stored values of
    // the selected attribute; nothing selected or another control changes
    // nothing.
    void removeClassificationValue_data()
    {
        // The case that deletes comes last, because the data rows share the stored class and the
        // first two expect both attributes.
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("fromTree");
        QTest::addColumn<QStringList>("left");
        const QStringList both{QStringLiteral("AAE001|DE=Messing ½\"/°"), QStringLiteral("AAE002|DE=Ölbeständig")};
        QTest::newRow("nothing selected") << false << true << both;
        QTest::newRow("from the class table") << true << false << both;
        QTest::newRow("selected attribute") << true << true << QStringList{both.at(1)};
    }
    void removeClassificationValue()
    {
        QFETCH(bool, select);
        QFETCH(bool, fromTree);
        QFETCH(QStringList, left);
        const QList<QUuid> ids = shownArticles();
        const QUuid article = ids.value(22);
        // Static, since the function runs anew for each data row while the class is stored once.
        static const QUuid classId = QUuid::createUuid();
        static bool seeded = false;
        if (!seeded) {
            QCOMPARE(seedClass(article, QStringLiteral("27141104"), classId,
                               {{QStringLiteral("AAE001"), QUuid::createUuid(),
                                 {{QStringLiteral("DE"), QStringLiteral("Messing ½\"/°")}}},
                                {QStringLiteral("AAE002"), QUuid::createUuid(),
                                 {{QStringLiteral("DE"), QStringLiteral("Ölbeständig")}}}}),
                     QString());
            seeded = true;
        }
        QVERIFY(showClassification(article, classId));
        QTreeView *tree = attributeTree();
        tree->clearSelection();
        if (select) {
            const QModelIndex row = attributeRow(tree->model(), QStringLiteral("AAE001"));
            QVERIFY(row.isValid());
            // Selects a cell in a value column, as the user would by clicking the value.
            tree->selectionModel()->select(row.siblingAtColumn(8), QItemSelectionModel::ClearAndSelect);
        }
        // The second case passes the class table as the sender. An action for the attributes that
        // does not come from the tree is to be ignored, although a row is selected there.
        QWidget *control = fromTree ? static_cast<QWidget *>(tree) : tableFor(QStringLiteral("Classification"));
        {
            EditorHostAnswers answering({});
            emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                            OV_Actions::RemoveClassValue, control);
            QCOMPARE(answering.boxes, QStringList());
        }
        // The removed attribute is gone from the list altogether, not left behind with an empty
        // value.
        QCOMPARE(storedAttributes(article), left);
    }

    // The attribute tree sorts like the other lists: a value removed or
    // typed lands in the row the user sees first, in either order, whether
    // it comes from the editor action, the cell's removal request or the
    // cell editor.
    void editInSortedTree_data()
    {
        // The order decides which stored attribute is in the tree's first row, so the expected
        // result is worked out from what is shown and not fixed here.
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("how");
        QTest::newRow("ascending, remove action") << Qt::AscendingOrder << QStringLiteral("action");
        QTest::newRow("descending, remove action") << Qt::DescendingOrder << QStringLiteral("action");
        QTest::newRow("descending, removal request") << Qt::DescendingOrder << QStringLiteral("request");
        QTest::newRow("descending, typed value") << Qt::DescendingOrder << QStringLiteral("edit");
    }
    void editInSortedTree()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, how);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 13);
        // The cases share this article, so its class is deleted and stored anew each time.
        const QUuid article = plain.at(12);
        const QUuid classId = QUuid::createUuid();
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM Classification WHERE ArticleId = ?"),
                                      {article.toRfc4122()}),
                 QString());
        // The values are in the tree's first language column.
        QVERIFY(showArticle(article));
        // The language is asked from the tree because the seeded values must be in a column it
        // really shows.
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const QStringList both{QStringLiteral("AAF001|") + languages.first + QStringLiteral("=Kupfer"),
                               QStringLiteral("AAF002|") + languages.first + QStringLiteral("=Zinn")};
        QCOMPARE(seedClass(article, QStringLiteral("27141104"), classId,
                           {{QStringLiteral("AAF001"), QUuid::createUuid(), {{languages.first, QStringLiteral("Kupfer")}}},
                            {QStringLiteral("AAF002"), QUuid::createUuid(), {{languages.first, QStringLiteral("Zinn")}}}}),
                 QString());
        QVERIFY(showClassification(article, classId));
        QTreeView *tree = attributeTree();
        QTRY_COMPARE(tree->model()->rowCount(), 2);
        // Reads row 0 of the sorted model, the row the user sees first.
        const auto firstShown = [tree] {
            return tree->model()->index(0, 0).data(OV_ClassificationAttributeModel_2::attributeIdField()).toString();
        };
        // Both directions are tried to prove that sorting changes the first row. Otherwise row 0
        // of the tree and row 0 of the source model would be the same attribute, and an edit in
        // the wrong one could not show.
        tree->sortByColumn(0, Qt::AscendingOrder);
        const QString ascendingFirst = firstShown();
        tree->sortByColumn(0, Qt::DescendingOrder);
        QVERIFY2(firstShown() != ascendingFirst, "the tree does not sort");
        tree->sortByColumn(0, order);
        const QString shown = firstShown();
        QStringList left = both;
        // Takes out the line of the attribute shown first. If that is AAF002, the Kupfer line of
        // AAF001 is left; for a typed value the AAF002 line comes back with the new text.
        left.removeIf([&shown](const QString &line) { return line.startsWith(shown + QLatin1Char('|')); });
        QCOMPARE(left.size(), 1);
        if (how == QLatin1String("edit")) {
            left << shown + QLatin1Char('|') + languages.first + QStringLiteral("=Blei ⚒");
            left.sort();
        }

        // A written value gives the article a new "LastChanged".
        const QDateTime longAgo(QDate(2020, 1, 2), QTime(3, 4, 5));
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE Article SET LastChanged = ? WHERE Id = ?"),
                                      {longAgo, article.toRfc4122()}),
                 QString());
        // An index of the sorted model, taken after the last sort. Whoever handles it has to map
        // it to the source row.
        const QModelIndex cell = tree->model()->index(0, languages.column);
        EditorHostAnswers answering({});
        auto *delegate = qobject_cast<OV_ItemDelegate *>(tree->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        if (how == QLatin1String("request")) {
            // The request a cell makes through its delegate, with nothing selected in the tree.
            emit delegate->removeClassificationValue(cell);
        } else if (how == QLatin1String("edit")) {
            // A line edit of its own stands in for the cell's editor, so setModelData takes the
            // text without an editor being opened in the view.
            QLineEdit typed;
            typed.setText(QStringLiteral("Blei ⚒"));
            delegate->setModelData(&typed, tree->model(), cell);
        } else {
            tree->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
            emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                            OV_Actions::RemoveClassValue, tree);
        }
        // Waits for the database, since the write may follow the signal or the edit a little
        // later.
        QTRY_COMPARE(storedAttributes(article), left);
        QCOMPARE(answering.boxes, QStringList());
        const QDateTime changed = BackendFixture::scalar(db, QStringLiteral("SELECT LastChanged FROM Article WHERE Id = ?"),
                                                         {article.toRfc4122()})
                                      .toDateTime();
        QVERIFY2(changed > longAgo, qPrintable(changed.toString(Qt::ISODate)));
    }

    // Auto create text on the short-text editor: the chosen types are made
    // from the article's classification by the rules of its class; the
    // heading goes into the heading control first and leads the others.
    void autoTextFillsHeadingShortAndLong_data()
    {
        QTest::addColumn<QStringList>("tick"); // boxes ticked besides the preselected one; "cancel": Cancel
        // The texts follow from the rules in seedTextRules. With a length of 12 the heading rule
        // gives "Drill 12 mm", and the short and long rules put it where they say [HEADLINE].
        QTest::addColumn<QStringList>("expected"); // heading, short, long
        QTest::newRow("heading and long text besides the short text")
            << QStringList{"headline_cb", "longtext_cb"}
            << QStringList{"Drill 12 mm", "Drill 12 mm short", "Drill 12 mm long, Length: 12 mm"};
        // Without the heading ticked [HEADLINE] becomes empty, and the rule "[HEADLINE] short"
        // leaves " short" with its leading space.
        QTest::newRow("the short text alone: no heading passed")
            << QStringList{} << QStringList{"", " short", ""};
        QTest::newRow("cancelled") << QStringList{"cancel"} << QStringList{"", "", ""};
    }
    void autoTextFillsHeadingShortAndLong()
    {
        QFETCH(QStringList, tick);
        QFETCH(QStringList, expected);
        // Seeds on the first call and gives the same article afterwards, so the data rows share
        // the rules.
        const QUuid article = seedTextRules();
        QVERIFY(!article.isNull());
        const int german = KQ_LaguageListModel::instance()->idForIso(QStringLiteral("de"));
        window->reloadArticleList();
        QVERIFY(showArticle(article));
        QTabWidget *tabs = window->form()->ArtikelTab;
        // Finds a control by its data definition id alone, whatever its class. Several controls
        // may carry one id for different languages; this takes the first.
        const auto control = [tabs](const QString &dataDefId) -> QWidget * {
            for (QWidget *widget : tabs->findChildren<QWidget *>())
                if (editorHost().itemObject().entryForWidget(widget).dataDefId() == dataDefId)
                    return widget;
            return nullptr;
        };
        auto *shortText = qobject_cast<OV_TextEdit *>(control(QStringLiteral("MedienTextGroupKURZTEXT")));
        QVERIFY(shortText);
        QVERIFY(shortText->paramList() && shortText->paramList()->parameter(0));
        // The text groups are kept by language, and the control's first parameter chooses which
        // one it shows. The rules exist for German, so the control is set to it.
        shortText->paramList()->parameter(0)->setValue(german);
        // Looks the control up together with the language parameter, so the heading and the long
        // text are read from the group the short text belongs to. A missing control gives a text
        // of its own, which fails the comparison instead of crashing.
        const auto shown = [&](const char *field) {
            QWidget *widget = editorHost().itemObject().widgetForDataDefId(QStringLiteral("MedienTextGroup") + QLatin1String(field),
                                                                            shortText->paramList()->parameter(0)->id());
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                return line->text();
            if (auto *text = qobject_cast<QTextEdit *>(widget))
                return text->toPlainText();
            return QStringLiteral("<no control>");
        };
        // The fields must be empty to begin with, or text left from an earlier case would pass for
        // this case's result.
        for (const char *field : {"UEBERSCHRIFT", "KURZTEXT", "LANGTEXT"})
            QCOMPARE(shown(field), QString());

        QStringList seen;
        // The dialog runs its own event loop inside the emit below, so a timer has to operate it.
        // Its lambda uses local variables by reference and is stopped once the emit returns.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<creatingTextChoiceDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Notes what is ticked before anything is changed. A box the user cannot untick gets "
            // fixed" added to its name.
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                if (box->isChecked())
                    seen << box->objectName() + (box->isEnabled() ? QString() : QStringLiteral(" fixed"));
            if (tick == QStringList{QStringLiteral("cancel")}) {
                dialog->findChild<QPushButton *>(QStringLiteral("cancel_btn"))->click();
                return;
            }
            for (const QString &name : tick)
                dialog->findChild<QCheckBox *>(name)->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
        });
        answer.start(10);
        emit editorHost().itemObject().localActionEvent(shortText->dataDefId(), QStringLiteral("MedienTextGroup"),
                                                        shortText->paramList(), OV_Actions::AutoCreateText, shortText);
        answer.stop();
        // One entry shows that the short text alone was preselected, and also that the dialog was
        // handled in a single pass.
        QCOMPARE(seen, QStringList{QStringLiteral("shortText_cb fixed")});
        QCOMPARE((QStringList{shown("UEBERSCHRIFT"), shown("KURZTEXT"), shown("LANGTEXT")}), expected);
        if (!expected.at(1).isEmpty())
            QCOMPARE(shortText->textCreationState(), 0);
    }

    // Bulk text on the marked articles: the classified one gets the text of
    // its rule unless a user wrote it and overriding was declined; the other
    // gets none.
    void bulkTextForMarkedArticles_data()
    {
        QTest::addColumn<bool>("userText");
        QTest::addColumn<QString>("answer");
        // The rule for the separated long text gives "Sep 12 mm" for a length of 12.
        QTest::addColumn<QString>("expected");
        // The question about overriding comes up here too, although no user text exists; its
        // answer then makes no difference.
        QTest::newRow("no text yet") << false << "No" << "Sep 12 mm";
        QTest::newRow("user text kept") << true << "No" << "mine";
        QTest::newRow("user text overridden") << true << "Yes" << "Sep 12 mm";
    }
    void bulkTextForMarkedArticles()
    {
        QFETCH(bool, userText);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        const QUuid article = seedTextRules();
        QVERIFY(!article.isNull());
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        // This article has no class of the dictionary's system. The class copyClassToMarked gave
        // it belongs to ECLASS-13.0, for which no text rule is stored.
        const QUuid unclassified = shownArticles().value(13);
        QVERIFY(!unclassified.isNull() && unclassified != article);
        const int german = KQ_LaguageListModel::instance()->idForIso(QStringLiteral("de"));
        // The type's number is looked up by name in the database, with -1 when it is unknown.
        const int separated = OV_KeyValue_Db_Object::keysByValue(QStringLiteral("TextTypes"))
                                  .value(QStringLiteral("LANGTEXTGETRENNT"), -1);
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Removes the text of the case before, so each one starts from the state its name
        // describes.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM Texts WHERE ArticleId = ? AND TextTypeId = ?"),
                                      {article.toRfc4122(), separated}),
                 QString());
        // The creation state UserCreated is what marks the text as the user's own and makes the
        // answer count.
        if (userText)
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO Texts (ArticleId, LanguageId, TextGroupId, "
                                                             "TextTypeId, Text, TextCreationState) VALUES (?, ?, 20, ?, "
                                                             "'mine', 'UserCreated')"),
                                          {article.toRfc4122(), german, separated}),
                     QString());
        window->reloadArticleList();
        QVERIFY(showArticle(article));
        mark({article, unclassified});
        QStringList boxes;
        bool started = false;
        QString result;
        QTimer answering;
        // One timer serves the generating dialog and the question it opens. The message box is
        // looked for first, because it is the active one while it is open.
        connect(&answering, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)->click();
                return;
            }
            // The dialog is recognised by its object name.
            if (!modal || modal->objectName() != QLatin1String("OV_Text_Generating_Dialog"))
                return;
            auto *close = modal->findChild<QPushButton *>(QStringLiteral("pB_Cancel"));
            // Start is pressed once. Afterwards the ticks just wait for the end of the run.
            if (!started) {
                auto *languages = modal->findChild<QComboBox *>(QStringLiteral("cbLanguage"));
                const int row = languages->findData(german, KQ_LaguageListModel::RoleLanguageId);
                QVERIFY(row >= 0);
                languages->setCurrentIndex(row);
                modal->findChild<QPushButton *>(QStringLiteral("pB_Start"))->click();
                started = true;
            } else if (close->text() == QLatin1String("Close")) {
                // Read before the dialog is closed.
                result = modal->findChild<QLabel *>(QStringLiteral("resultLabel"))->text();
                close->click();
            }
        });
        answering.start(10);
        emit editorHost().itemObject().localActionEvent(QStringLiteral("MedienTextGroupLANGTEXTGETRENNT"),
                                                        QStringLiteral("MedienTextGroup"), nullptr,
                                                        OV_Actions::BulkAutoCreateText, nullptr);
        answering.stop();
        QVERIFY(started);
        QCOMPARE(result, QStringLiteral("The texts were generated."));
        // Asked once for the whole run and not for each article.
        QCOMPARE(boxes, QStringList{QStringLiteral("Override all manual edited|Do you want to override all manual "
                                                   "edited texts?")});
        // Reads the text from the table itself, so it does not depend on what the editor shows.
        const auto stored = [&](const QUuid &id) {
            return BackendFixture::scalar(ORV_Db_Controller::instance()->connection().database(),
                                          QStringLiteral("SELECT Text FROM Texts WHERE ArticleId = ? AND LanguageId = ? "
                                                         "AND TextTypeId = ?"),
                                          {id.toRfc4122(), german, separated})
                .toString();
        };
        QCOMPARE(stored(article), expected);
        QCOMPARE(stored(unclassified), QString());
        // The action read the list again (keeping the marks): the next test
        // starts on a loaded list without marks.
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        MainController::instance()->articleListProxyModel().clearChecked();
    }

    // "Copy attribute values": the selected attributes go to the marked
    // articles classified in the same class of the same system, with new
    // ids; other marked articles stay as they are.
    void copyAttributeValuesToMarked_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("sameClass");
        const QStringList none;
        // Comes first, since the next case fills the class that has to be empty here.
        QTest::newRow("nothing selected") << false << none;
        QTest::newRow("selected attribute")
            << true << QStringList{QStringLiteral("AAD111|DE=Holz 🌲,EN=wood \t tab")};
    }
    void copyAttributeValuesToMarked()
    {
        QFETCH(bool, select);
        QFETCH(QStringList, sameClass);
        const QList<QUuid> ids = shownArticles();
        // Four neighbours: the source, one with the same class, one with another class of the same
        // system, and one without a class.
        const QUuid source = ids.value(24);
        const QUuid same = ids.value(25);
        const QUuid otherClass = ids.value(26);
        const QUuid unclassified = ids.value(27);
        // Kept over the data rows, because the classes are stored once and checked in both.
        static const QUuid sourceClass = QUuid::createUuid();
        static const QUuid sourceAttribute = QUuid::createUuid();
        static const QUuid sameClassId = QUuid::createUuid();
        static bool seeded = false;
        if (!seeded) {
            QCOMPARE(seedClass(source, QStringLiteral("27141104"), sourceClass,
                               {{QStringLiteral("AAD111"), sourceAttribute,
                                 {{QStringLiteral("DE"), QStringLiteral("Holz 🌲")},
                                  {QStringLiteral("EN"), QStringLiteral("wood \t tab")}}}}),
                     QString());
            // The target has the class but none of its attributes, so the ones found later were
            // copied.
            QCOMPARE(seedClass(same, QStringLiteral("27141104"), sameClassId, {}), QString());
            QCOMPARE(seedClass(otherClass, QStringLiteral("27000000"), QUuid::createUuid(), {}), QString());
            seeded = true;
        }
        QVERIFY(showClassification(source, sourceClass));
        QTreeView *tree = attributeTree();
        tree->clearSelection();
        if (select) {
            const QModelIndex row = attributeRow(tree->model(), QStringLiteral("AAD111"));
            QVERIFY(row.isValid());
            // Two cells of one row: the attribute is copied once.
            tree->selectionModel()->select(row.siblingAtColumn(8), QItemSelectionModel::ClearAndSelect);
            tree->selectionModel()->select(row.siblingAtColumn(0), QItemSelectionModel::Select);
        }
        mark({same, otherClass, unclassified});
        // The article of the other class is compared with its own earlier state.
        const QStringList otherBefore = storedAttributes(otherClass);
        {
            EditorHostAnswers answering({});
            emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                            OV_Actions::CopyEClassValues, tree);
            QCOMPARE(answering.boxes, QStringList());
        }
        // Both languages arrive although a single language cell was selected: the attribute is
        // copied with its values, not the cell.
        QCOMPARE(storedAttributes(same), sameClass);
        QCOMPARE(storedAttributes(otherClass), otherBefore);
        QCOMPARE(storedAttributes(unclassified), QStringList{QStringLiteral("no class")});
        const QList<OrveloItem> copied = editorHostStored({same}).value(same).list(QStringLiteral("Classification"));
        QCOMPARE(copied.size(), 1);
        // The attribute is added to the class row the target already has; that row is not
        // replaced.
        QCOMPARE(copied.first().value(QStringLiteral("Id")).toUuid(), sameClassId);
        for (const OrveloItem &attribute : copied.first().list(QStringLiteral("ClassifiAttribs")))
            QVERIFY(attribute.value(QStringLiteral("Id")).toUuid() != sourceAttribute);
    }

    // "Insert multivalent values": an attribute without any stored value is
    // refused with "First single entry"; a value in another language is
    // enough; other controls are ignored.
    void multivalentValuesRefusals_data()
    {
        // The seeded value is English, while the cell selected below is in the tree's column 8. So
        // the dialog of the second case opens with an empty table, since it lists the values of
        // the column's language.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fromTree");
        QTest::addColumn<bool>("dropValues");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("opened"); // dialogs shown, each with no row
        QTest::newRow("no value in any language")
            << QStringLiteral("AAF001") << true << true
            << QStringList{QStringLiteral("First single entry|Please set first a unique entry.")} << 0;
        QTest::newRow("value only in English") << QStringLiteral("AAF002") << true << false << QStringList() << 1;
        QTest::newRow("from the class table") << QStringLiteral("AAF001") << false << true << QStringList() << 0;
    }
    void multivalentValuesRefusals()
    {
        QFETCH(QString, code);
        QFETCH(bool, fromTree);
        QFETCH(bool, dropValues);
        QFETCH(QStringList, boxes);
        QFETCH(int, opened);
        const QList<QUuid> ids = shownArticles();
        const QUuid article = ids.value(23);
        const QUuid classId = QUuid::createUuid();
        const QUuid attributeId = QUuid::createUuid();
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Each case stores its class anew, as one of them deletes the values and the codes differ.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM Classification WHERE ArticleId = ?"),
                                      {article.toRfc4122()}),
                 QString());
        QCOMPARE(seedClass(article, QStringLiteral("27141104"), classId,
                           {{code, attributeId, {{QStringLiteral("EN"), QStringLiteral("Stahl — “steel”")}}}}),
                 QString());
        QVERIFY(showClassification(article, classId));
        QTreeView *tree = attributeTree();
        QModelIndex row;
        // The lookup is repeated inside the wait, because the row appears when the model is
        // filled, and an index found too early would stay invalid.
        QTRY_VERIFY((row = attributeRow(tree->model(), code)).isValid());
        // The values go after the tree showed them.
        if (dropValues)
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM AttributesValues WHERE InternalAttrId = ?"),
                                          {attributeId.toRfc4122()}),
                     QString());
        tree->selectionModel()->select(row.siblingAtColumn(8), QItemSelectionModel::ClearAndSelect);
        QWidget *control = fromTree ? static_cast<QWidget *>(tree) : tableFor(QStringLiteral("Classification"));
        // -1 means that no dialog opened, which differs from a dialog with 0 rows.
        int rows = -1;
        DialogDriver<OV_MultivalentValuesDialog> driver({[&rows](OV_MultivalentValuesDialog *dialog) {
            rows = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"))->model()->rowCount();
            dialog->reject();
        }});
        EditorHostAnswers answering({});
        emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                        OV_Actions::InsertMultivalentValues, control);
        QCOMPARE(answering.boxes, boxes);
        QCOMPARE(driver.shown, opened);
        // The dialog that opened showed no row; in the refused cases the step did not run at all.
        QCOMPARE(rows, opened ? 0 : -1);
    }

    // A double click in the attribute tree opens only the values of a
    // multi-valued attribute: on attributes outside the class (one row per
    // value) it leaves the multivalent-values step alone, which would
    // refuse here since the values are gone by then.
    void treeDoubleClickOnMultiValued_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("single value") << QStringList{QStringLiteral("rot")} << QStringList();
        QTest::newRow("two values, one row each")
            << QStringList{QStringLiteral("rot"), QStringLiteral("grün 🟢")} << QStringList();
    }
    void treeDoubleClickOnMultiValued()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, boxes);
        const QList<QUuid> ids = shownArticles();
        const QUuid article = ids.value(28);
        const QUuid classId = QUuid::createUuid();
        const QUuid attributeId = QUuid::createUuid();
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM Classification WHERE ArticleId = ?"),
                                      {article.toRfc4122()}),
                 QString());
        SeedAttribute attribute{QStringLiteral("AAG001"), attributeId, {}};
        // The values share one language and get the numbers 1 and 2 from seedClass.
        for (const QString &value : values)
            attribute.values.append({QStringLiteral("DE"), value});
        QCOMPARE(seedClass(article, QStringLiteral("27141104"), classId, {attribute}), QString());
        QVERIFY(showClassification(article, classId));
        QTreeView *tree = attributeTree();
        QModelIndex row;
        QTRY_VERIFY((row = attributeRow(tree->model(), QStringLiteral("AAG001"))).isValid());
        // Takes the values away behind the tree's back. If the double click went on to the
        // multivalent step, that step would find none and show "First single entry", so an empty
        // list of boxes proves it was left alone.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM AttributesValues WHERE InternalAttrId = ?"),
                                      {attributeId.toRfc4122()}),
                 QString());
        tree->selectionModel()->select(row.siblingAtColumn(8), QItemSelectionModel::ClearAndSelect);
        EditorHostAnswers answering({});
        // Sends the view's own signal; a real double click is tried in
        // multivalentValuesFromEditorWindow.
        emit qobject_cast<OV_TreeView *>(tree)->treeViewDoubleClick(tree);
        QCOMPARE(answering.boxes, boxes);
    }

    // "Select Eclass" on a classification row whose class system is not in
    // the database says so and changes nothing.
    void selectEclassWithoutClassSystem()
    {
        const QList<QUuid> ids = shownArticles();
        // This position has the class stored by attributeTreeFollowsClassificationRow. Its system
        // ECLASS-13.0 has no class system behind it in the database.
        const QUuid article = ids.value(20);
        QVERIFY(showArticle(article));
        OV_TableView *classes = tableFor(QStringLiteral("Classification"));
        QVERIFY(classes);
        QTRY_VERIFY(classes->model()->rowCount() > 0);
        // The row is made current and not just selected, because customAction carries nothing but
        // the action's number and names no row.
        classes->selectionModel()->setCurrentIndex(classes->model()->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QStringList before = storedAttributes(article);
        // The group is compared as well, since choosing a class would change it while
        // storedAttributes() lists the attributes.
        const QString groupBefore = editorHostStored({article})
                                        .value(article)
                                        .list(QStringLiteral("Classification"))
                                        .value(0)
                                        .value(QStringLiteral("GroupId"))
                                        .toString();
        EditorHostAnswers answering({});
        emit editorHost().itemObject().customAction(OV_Actions::SelectEclass);
        QCOMPARE(answering.boxes, QStringList{QStringLiteral("eClasses not imported|E-class version not imported")});
        QCOMPARE(storedAttributes(article), before);
        QCOMPARE(editorHostStored({article})
                     .value(article)
                     .list(QStringLiteral("Classification"))
                     .value(0)
                     .value(QStringLiteral("GroupId"))
                     .toString(),
                 groupBefore);
    }

    // A local action without a current article does nothing at all.
    void actionWithoutArticleDoesNothing()
    {
        const QList<QUuid> ids = shownArticles();
        QVERIFY(showArticle(ids.value(0)));
        OV_TableView *media = tableFor(QStringLiteral("Medien"));
        QVERIFY(media);
        media->selectionModel()->select(media->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Everything else the action needs is in place, a selected row and two marked articles, so
        // the missing article alone has to stop it.
        mark(ids.mid(1, 2));
        const QStringList before = editorHostMediaSnapshot(ids.mid(0, 4));
        // Takes the article away from the binding while the list still has a current row.
        editorHost().itemObject().setArticle(nullptr, Orvelo_Artikel::idFieldId());
        // A Yes is ready: if the question came up after all, the copy would be made and the
        // snapshot would differ.
        EditorHostAnswers answering({QStringLiteral("Yes")});
        // Calls the window's handler directly, so the check is made in the window and not left to
        // the sender of the signal.
        window->localActionEvent(QStringLiteral("Medien"), QString(), nullptr, OV_Actions::CopyListItems, media);
        QCOMPARE(answering.boxes, QStringList());
        QCOMPARE(editorHostMediaSnapshot(ids.mid(0, 4)), before);
    }

    // "Recover Products" on a deleted row of the list: a recoverable one is
    // active again after Yes; a finally deleted one (state 40 outside a
    // wholesale catalogue) and a No change nothing.
    void recoverDeletedProduct_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("state");
        // Name of the filter box that makes the deleted article visible; without it there would be
        // no row to recover.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("restored");
        // The second box of the first case is checked for its title alone, as the comparison takes
        // these texts as beginnings.
        const QString title = QStringLiteral("Orvelo Itemvault - restore products|");
        QTest::newRow("flagged, yes")
            << 9 << 20 << QStringLiteral("rbRestorableArticle") << QStringList{QStringLiteral("Yes")}
            << QStringList{title + QStringLiteral("Restore 1 selected products?"), title} << true;
        QTest::newRow("flagged, no")
            << 10 << 30 << QStringLiteral("rbRestorableArticle") << QStringList{QStringLiteral("No")}
            << QStringList{title + QStringLiteral("Restore 1 selected products?")} << false;
        QTest::newRow("finally deleted")
            << 11 << 40 << QStringLiteral("deletedArticle_rb") << QStringList()
            << QStringList{title + QStringLiteral("There are no products to restore.")} << false;
    }
    void recoverDeletedProduct()
    {
        QFETCH(int, pick);
        QFETCH(int, state);
        QFETCH(QString, filter);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, boxes);
        QFETCH(bool, restored);
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        const QUuid id = shownArticles().value(pick);
        QVERIFY(!id.isNull());
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // By id: an assortment's article shares the EAN of its pool article.
        const QVariantList key{id.toRfc4122()};
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE Article SET Deleted = 1, ArticleState = %1 WHERE Id = ?")
                                              .arg(state),
                                      key),
                 QString());
        // Clicked once more at the end, so the list is filtered for the following tests as it was
        // before.
        auto *box = window->findChild<QCheckBox *>(filter);
        QVERIFY(box);
        box->click();
        window->reloadArticleList();
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        QTreeView *view = articleView();
        // Two mapping steps: from the list model to the controller's proxy and, if the view shows
        // a further proxy, on to that one. An index of the wrong model would select nothing.
        QModelIndex row = MainController::instance()->articleListProxyModel().mapFromSource(
            editorHostListModel().indexOfArticle(id));
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
        if (proxy && proxy != &MainController::instance()->articleListProxyModel())
            row = proxy->mapFromSource(row);
        QVERIFY(row.isValid());
        view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            EditorHostAnswers answering(answers);
            // Runs the menu entry without opening the menu; it works on the selected rows, not on
            // the marks.
            window->runArticleMenuEntry(MainWindow::MenuRecover);
            QVERIFY2(answering.boxes.size() == boxes.size(), qPrintable(answering.boxes.join(u'\n')));
            for (int i = 0; i < boxes.size(); ++i)
                QVERIFY2(answering.boxes.at(i).startsWith(boxes.at(i)), qPrintable(answering.boxes.join(u'\n')));
        }
        const QString select = QStringLiteral("SELECT %1 FROM Article WHERE Id = ?");
        QCOMPARE(BackendFixture::scalar(db, select.arg(QStringLiteral("Deleted")), key).toInt(), restored ? 0 : 1);
        // A restored article gets the state 15. Otherwise the state set above must still be there.
        QCOMPARE(BackendFixture::scalar(db, select.arg(QStringLiteral("ArticleState")), key).toInt(),
                 restored ? 15 : state);
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        box->click();
        window->reloadArticleList();
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
    }

    // The label is found by the data definition id of the media list's QUELLE field. Null when the
    // editor has none.
    OV_ImageLabel *mediaPicture() const
    {
        const QList<OV_ImageLabel *> labels = window->form()->ArtikelTab->findChildren<OV_ImageLabel *>();
        for (OV_ImageLabel *label : labels)
            if (editorHost().itemObject().entryForWidget(label).dataDefId() == QLatin1String("MedienQUELLE"))
                return label;
        return nullptr;
    }

    // The picture label of the media list shows the picture its row's source
    // names in the client's media folder, from a file written here; a
    // missing or broken file shows the placeholder.
    void mediaRowPictureShown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("source");
        // "PNG" and "JPG" write an image in that format, "text" writes a file that is no image,
        // and an empty value writes nothing.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("PNG with alpha") << 20 << QStringLiteral("media/bild.png") << QByteArray("PNG") << true
                                        << QString();
        QTest::newRow("JPEG, emoji name") << 21 << QStringLiteral("media/Schraube 🔩 ✓.jpg") << QByteArray("JPG")
                                          << true << QString();
        QTest::newRow("Windows separator") << 22 << QStringLiteral("media\\winbild.jpg") << QByteArray("JPG") << true
                                           << QString();
        QTest::newRow("missing file") << 23 << QStringLiteral("media/fehlt.png") << QByteArray() << false
                                      << OV_ImageLabel::missingPictureText();
        QTest::newRow("not a picture") << 24 << QStringLiteral("media/kaputt.png") << QByteArray("text") << false
                                       << OV_ImageLabel::unreadablePictureText();
        // The file exists but lies one folder above the media folder, and it has to be reported as
        // missing all the same.
        QTest::newRow("outside the media folder") << 25 << QStringLiteral("../bild.png") << QByteArray("PNG") << false
                                                  << OV_ImageLabel::missingPictureText();
    }
    void mediaRowPictureShown()
    {
        QFETCH(int, row);
        QFETCH(QString, source);
        QFETCH(QByteArray, format);
        QFETCH(bool, shown);
        QFETCH(QString, placeholder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("client"));
        // The backslash is replaced just for the file on disk; the database keeps the source as
        // given. For "../bild.png" the cleaned path lies next to the client folder and not inside
        // it.
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QString(source).replace(u'\\', u'/'));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        MainController *controller = MainController::instance();
        // The temporary folder becomes the client's media folder. It is removed when the test
        // function ends, so each case sets its own.
        controller->importMediaController().setMediaPath(controller->clientId(), folder);
        if (format == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no picture here");
        } else if (!format.isEmpty()) {
            QImage image(64, 48, QImage::Format_ARGB32);
            // The PNG is partly transparent, which the check for the chequered background relies
            // on. JPEG stores no transparency, so its image is opaque.
            image.fill(QColor(200, 40, 40, format == "PNG" ? 120 : 255));
            QVERIFY(image.save(path, format.constData()));
        }
        const QUuid id = shownArticles().value(row);
        QVERIFY(!id.isNull());
        // Gives the same source to the article's media rows and marks them as main image, so it
        // does not matter which of them becomes current.
        QCOMPARE(BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(),
                                      QStringLiteral("UPDATE Medien SET QUELLE = ?, KMZMainImage = ? WHERE ArticleId = ?"),
                                      {source, true, id.toRfc4122()}),
                 QString());
        OV_ImageLabel *picture = mediaPicture();
        QVERIFY(picture);
        // A fixed size, since the expected height below is worked out from it.
        picture->resize(200, 150);
        QVERIFY(showArticle(id));
        // The source is set first and the picture is loaded afterwards, so the two are waited for
        // in turn.
        QTRY_COMPARE(picture->source(), source);
        QTRY_VERIFY(!picture->isLoading());
        QCOMPARE(!picture->pixmap().isNull(), shown);
        // The label's 200 x 150 less 4 in each direction is 196 x 146. The 64 x 48 image is
        // limited by the height: 146 / 48 is smaller than 196 / 64.
        if (shown) {
            // Scaled into the label less its 4 x 4 frame, aspect kept.
            QCOMPARE(picture->pixmap().height(), 146);
            // The chequered background belongs to pictures with transparency, here the PNG.
            QCOMPARE(picture->styleSheet() == OV_ImageLabel::checkerboardStyleSheet(), format == "PNG");
        } else {
            QCOMPARE(picture->text(), placeholder);
        }
    }

    // Ctrl+L opens the maintenance menu, whose "GUI Editor" opens the
    // designer of the UI description; both are made once and kept.
    void guiEditorOpensFromShortcut()
    {
        // The designer is made on first use, so it may not exist yet.
        QVERIFY(!window->guiEditor() || !window->guiEditor()->isVisible());
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(window->maintenanceMenu() && window->maintenanceMenu()->isVisible());
        MaintenanceMenu *menu = window->maintenanceMenu();
        menu->findChild<QPushButton *>(QStringLiteral("pbGUIEditor"))->click();
        QVERIFY(window->guiEditor() && window->guiEditor()->isVisible());
        UIWidgetsDialog *first = window->guiEditor();
        // The designer opens at this width.
        QCOMPARE(first->width(), 1024);
        first->hide();
        menu->hide();
        // With Shift held the key does nothing.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        // Gives the window time to react wrongly before the menu is found still hidden.
        QTest::qWait(50);
        QVERIFY(!menu->isVisible());
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(menu->isVisible());
        // The same object as before: the shortcut shows the existing menu again.
        QCOMPARE(window->maintenanceMenu(), menu);
        menu->findChild<QPushButton *>(QStringLiteral("pbGUIEditor"))->click();
        QVERIFY(first->isVisible());
        QCOMPARE(window->guiEditor(), first);
        menu->hide();
        // Its data types are the controller's one sorted definition tree,
        // filled once connected.
        auto *types = first->findChild<QComboBox *>(QStringLiteral("cbDataTypes"));
        QVERIFY(types);
        QCOMPARE(types->model(),
                 static_cast<QAbstractItemModel *>(&MainController::instance()->dataDefinitionProxyModel()));
        // The definition tree has a single top-level row.
        QCOMPARE(types->model()->rowCount(), 1);
        first->hide();
    }

    // A page renamed in the designer edits the live description; its layout
    // change rebuilds the editor, which then shows the new name, and the
    // editor's translation texts hold it.
    void designerEditRebuildsEditor_data()
    {
        QTest::addColumn<int>("page");
        // The new title of the page. The three cases change different pages, and the changes stay
        // in the live description.
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts and emoji") << 1 << QStringLiteral("Preise € ✓ 🏷️");
        QTest::newRow("right to left") << 4 << QStringLiteral("تخصيصات");
        QTest::newRow("CJK") << 7 << QStringLiteral("モジュール 模块");
    }
    void designerEditRebuildsEditor()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        window->openGuiEditor();
        UIWidgetsDialog *designer = window->guiEditor();
        QVERIFY(designer);
        auto *tree = designer->findChild<QTreeView *>(QStringLiteral("tvUiItems"));
        auto *description = designer->findChild<QLineEdit *>(QStringLiteral("edDescription"));
        auto *column = designer->findChild<QSpinBox *>(QStringLiteral("sbCol"));
        QVERIFY(tree && description && column);
        // The designer works on the editor's own model and not on a copy, so an edit reaches the
        // description before anything is rebuilt.
        QCOMPARE(tree->model(), static_cast<QAbstractItemModel *>(editorHost().uiModel()));
        const QModelIndex element = tree->model()->index(page, 0);
        QVERIFY(element.isValid());
        tree->setCurrentIndex(element);
        QTabWidget *tabs = window->form()->ArtikelTab;
        const QString before = tabs->tabText(page);
        // With an equal title the rebuilt page could not be told from the old one.
        QVERIFY(before != text);
        description->setText(text);
        // Stands for leaving the field. The text alone does not reach the description.
        emit description->editingFinished();
        QCOMPARE(editorHost().uiModel()->entry(element).description(), text);
        // A description alone does not rebuild the editor.
        QCOMPARE(tabs->tabText(page), before);
        // Guarded: the new page may be made at the freed old page's address.
        const QPointer<QWidget> oldPage = tabs->widget(page);
        // The column field is left without a new value. Its signal counts as a layout change and
        // rebuilds the pages.
        emit column->editingFinished();
        QCOMPARE(tabs->count(), 12);
        QVERIFY(oldPage.isNull() || tabs->widget(page) != oldPage.data());
        QCOMPARE(tabs->tabText(page), text);
        // The titles are also source texts for translation and are collected from the live
        // description, so the new title has to be among them.
        OV_TranslationCreator creator;
        editorHost().collectTranslations(creator);
        bool collected = false;
        for (const OV_TranslationCreator::Message &message : creator.contexts().value(QStringLiteral("ORV_Ui")))
            collected = collected || message.source == text;
        QVERIFY(collected);
        designer->hide();
    }

    // Button action 11: the ticked languages of the dialog become the stored
    // eCLASS languages on OK; Cancel stores nothing and puts the ticks back.
    void eclassLanguagesChosen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("stored");
        QTest::newRow("OK") << QStringLiteral("btOk") << true;
        QTest::newRow("Cancel") << QStringLiteral("btCancel") << false;
    }
    void eclassLanguagesChosen()
    {
        QFETCH(QString, button);
        QFETCH(bool, stored);
        MainController *controller = MainController::instance();
        KQ_LaguageListFilterProxyModel &languages = controller->languageFilterModel();
        // The test keeps the first language and ticks the second.
        QVERIFY2(languages.rowCount() >= 2, "the test database holds at least two active languages");
        // The language's code in capitals, or an empty text for a row that has no check box. The
        // code is read from the source model, the check state from the filter.
        const auto code = [&languages](int row) {
            return languages.index(row, 0).data(Qt::CheckStateRole).isValid()
                ? languages.mapToSource(languages.index(row, 0)).data(KQ_LaguageListModel::RoleIso).toString().toUpper()
                : QString();
        };
        const QString kept = code(0);
        const QString ticked = code(1);
        QVERIFY(!kept.isEmpty() && !ticked.isEmpty());
        // A known start, saved to the settings, so the Cancel case has a state to go back to.
        controller->setEclassLanguages({kept});
        controller->setEclassLanguagesAsColumns(false);
        QVERIFY(controller->saveSettings());
        QStringList shownChecked;
        // Queued now and run once the dialog's event loop starts inside the emit. If the dialog is
        // not open by then nothing is noted, and the comparison after the emit fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<OV_SelectLanguagesDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Noted before the tick, to see what the dialog opened with.
            shownChecked = languages.checkedLanguages();
            // Ticks the language in the model the dialog shares with the controller. That is why
            // Cancel has to put the ticks back: they are already in the model.
            languages.setData(languages.index(1, 0), Qt::Checked, Qt::CheckStateRole);
            if (auto *press = dialog->findChild<QAbstractButton *>(button))
                press->click();
        });
        emit editorHost().itemObject().customAction(OV_Actions::SelectEclassLanguage);
        QCOMPARE(shownChecked, QStringList{kept});
        // A settings object of its own, to see what was saved and not what the controller holds in
        // memory.
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("ORVSync"));
        settings.beginGroup(QStringLiteral("local"));
        QStringList expected{kept};
        if (stored)
            expected << ticked;
        expected.sort();
        // The order of the languages does not matter, so the three lists are sorted before they
        // are compared.
        QStringList now = controller->eclassLanguages();
        now.sort();
        QCOMPARE(now, expected);
        QStringList inSettings = settings.value(QStringLiteral("eclass/languages")).toStringList();
        inSettings.sort();
        QCOMPARE(inSettings, expected);
        QStringList checked = languages.checkedLanguages();
        checked.sort();
        QCOMPARE(checked, expected);
        // OK also turns on languages as columns; after Cancel it keeps the false set above.
        QCOMPARE(settings.value(QStringLiteral("eclass/langAsColumn")).toBool(), stored);
    }

    // Rebuilding the editor keeps the page and shows the current article again.
    void rebuildKeepsPageAndArticle()
    {
        const QList<QUuid> ids = shownArticles();
        QVERIFY(showArticle(ids.value(3)));
        QTabWidget *tabs = window->form()->ArtikelTab;
        // A page other than the first, so that falling back to page 0 after the rebuild would
        // show.
        tabs->setCurrentIndex(3);
        QWidget *oldPage = tabs->widget(0);
        // Builds the pages anew from the description; widgets found before this call are no longer
        // the editor's.
        window->updateUi();
        QCOMPARE(tabs->count(), 12);
        QVERIFY(tabs->widget(0) != oldPage);
        QCOMPARE(tabs->currentIndex(), 3);
        // The article is bound again after the pages are made, so it is waited for before it is
        // used.
        QTRY_VERIFY(editorHost().itemObject().article());
        QCOMPARE(editorHost().itemObject().article()->value(QStringLiteral("Id")).toUuid(), ids.value(3));
        OV_LineEdit *name = lineEditFor(QStringLiteral("articleARTIKELNAME"));
        QVERIFY(name);
        QTRY_COMPARE(name->text(),
                     editorHostStored({ids.value(3)}).value(ids.value(3)).value(QStringLiteral("ARTIKELNAME")).toString());
    }

    // A field of an editor page narrower than its form that gets focus, by
    // a click or by Tab from the field before it, scrolls the page up or
    // down at most: the labels stay left of their fields. Only a field with
    // nothing of it in view scrolls the page sideways, to show it.
    void focusScrollsTheEditorPageOnlyUpAndDown_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::newRow("Tab") << true;
        QTest::newRow("click") << false;
    }
    void focusScrollsTheEditorPageOnlyUpAndDown()
    {
        QFETCH(bool, byTab);
        QVERIFY(showArticle(shownArticles().value(0)));
        OV_LineEdit *name = lineEditFor(QStringLiteral("articleARTIKELNAME"));
        QVERIFY(name);
        QTabWidget *tabs = window->form()->ArtikelTab;
        // The page is found through the name field and not by number, so it survives a change in
        // the page order.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(name))
                tabs->setCurrentIndex(i);
        const QSize size = window->size();
        window->show();
        // Later tests expect the hidden window and its old size, also after a failed check here.
        const auto restore = qScopeGuard([this, size] {
            window->hide();
            window->resize(size);
        });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *area = qobject_cast<QScrollArea *>(tabs->currentWidget());
        QVERIFY(area && area->widget());
        // Narrower than the form, so there is a sideways range to scroll in at all.
        window->resize(760, 560);
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        QScrollBar *sideways = area->horizontalScrollBar();
        const QList<QWidget *> fields = focusableFieldsOf(area->widget());
        QVERIFY(fields.size() >= 5);
        int checked = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QWidget *field = fields.at(i);
            // The first field has no field before it, and Tab is sent from line edits alone: text
            // edits and tables may use the key themselves and keep the focus.
            if (byTab && (i == 0 || !qobject_cast<QLineEdit *>(fields.at(i - 1))))
                continue;
            // Both scroll bars start at 0, so the position afterwards comes from this field's
            // focus and not from the one before.
            sideways->setValue(0);
            area->verticalScrollBar()->setValue(0);
            // Taken relative to the page's contents, so it does not change when the page scrolls.
            const QRect place(field->mapTo(area->widget(), QPoint(0, 0)), field->size());
            // With the page at its left end, a field counts as in view when its left edge is, even
            // if its right end is cut off. Such a field must not move the page sideways.
            const bool inView = place.left() < area->viewport()->width();
            // Focus goes to the active window only.
            if (QApplication::activeWindow() != window.get()) {
                QApplication::setActiveWindow(window.get());
                QVERIFY(QTest::qWaitForWindowActive(window.get()));
            }
            if (byTab) {
                fields.at(i - 1)->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(fields.at(i - 1), Qt::Key_Tab);
                // Also confirms that the list of fields follows the real Tab order.
                QCOMPARE(QApplication::focusWidget(), field);
            } else {
                // Clicks near the left edge, which is in view even for a field that is cut off on
                // the right.
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
                // A combo box's list opened by the click closes again.
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
                // In a composite field such as an editable combo box the focus may be in a child
                // widget.
                QVERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
            }
            const QString what = field->metaObject()->className() + QStringLiteral(" at ")
                                 + QString::number(place.left()) + QLatin1Char(',') + QString::number(place.top());
            if (inView)
                QVERIFY2(sideways->value() == 0, qPrintable(what + QStringLiteral(" scrolled to ")
                                                            + QString::number(sideways->value())));
            else if (byTab)
                QVERIFY2(sideways->value() > 0, qPrintable(what + QStringLiteral(" left out of view")));
            // Up and down the field Tab reached shows.
            const int top = area->verticalScrollBar()->value();
            // A field higher than the visible area cannot be shown whole and is left out.
            // QRect::bottom() is the last row inside the rectangle, so it has to be smaller than
            // the end of the view: with top 0 and height 500, 499 still fits.
            if (byTab && place.height() <= area->viewport()->height())
                QVERIFY2(place.top() >= top && place.bottom() < top + area->viewport()->height(),
                         qPrintable(what + QStringLiteral(" not shown from ") + QString::number(top)));
            ++checked;
        }
        // Makes sure the loop did not skip nearly everything.
        QVERIFY(checked >= 3);
    }

    // A combo box whose field has a code list in the class-system manager
    // offers that list ("<code> - <description>") and stores the chosen code
    // in the current media row.
    void codeListComboStoresCode()
    {
        using L = OV_CodeList_Db_Object;
        using M = OV_CodeListMapping_Db_Object;
        using G = OV_CodeListMappingGroup_Db_Object;
        const QList<QUuid> ids = shownArticles();
        // The loop runs on after a match, so the last article with media is kept.
        QUuid article;
        // The last article with media rows: the other tests look at the first ones.
        for (const QUuid &id : ids)
            if (!editorHostStored({id}).value(id).list(QStringLiteral("Medien")).isEmpty())
                article = id;
        QVERIFY2(!article.isNull(), "no article with media rows");

        // A group, a list and a mapping that names both. The mapping goes in last, since it needs
        // the ids of the other two.
        OrveloItem group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(G::FieldId, groupId);
        group.setValue(G::FieldName, QStringLiteral("Dokumenttypen ✓"));
        group.setValue(G::FieldGroupTypeId, 360);
        QVERIFY2(G::instance()->insertItem(group), qPrintable(G::instance()->lastError()));
        OrveloItem list;
        const QUuid listId = QUuid::createUuid();
        list.setValue(L::FieldId, listId);
        list.setValue(L::FieldName, QStringLiteral("Typen"));
        list.setValue(L::FieldListType, int(L::UserList));
        list.setValue(L::FieldVersionNumber, QStringLiteral("1"));
        Orvelo_CodeList codes;
        codes.setCodes({OV_CodeListEntry(QStringLiteral("PNG"), QStringLiteral("Bild"), 1),
                        OV_CodeListEntry(QStringLiteral("MP4"), QStringLiteral("Vidéo ▶"), 2)});
        // The codes are stored as the value of one field, which Orvelo_CodeList builds from the
        // entries.
        list.setValue(L::FieldJson, codes.value(Orvelo_CodeList::FieldCodes));
        QVERIFY2(L::instance()->insertItem(list), qPrintable(L::instance()->lastError()));
        OrveloItem mapping;
        mapping.setValue(M::FieldId, QUuid::createUuid());
        mapping.setValue(M::FieldGroupId, groupId);
        mapping.setValue(M::FieldCodeListId, listId);
        // The data definition and the field together name the control: "Medien" and "DOKUMENTTYP"
        // give "MedienDOKUMENTTYP".
        mapping.setValue(M::FieldDataDefId, QStringLiteral("Medien"));
        mapping.setValue(M::FieldFieldName, QStringLiteral("DOKUMENTTYP"));
        QVERIFY2(M::instance()->insertItem(mapping), qPrintable(M::instance()->lastError()));
        // The manager keeps the mappings in memory and does not see rows written past it. It has
        // to read them before the editor is rebuilt, as the combo box gets its model while it is
        // built.
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
        window->updateUi();
        // Another article comes first, so that showing the wanted one is a real change and fills
        // the new controls.
        QVERIFY(showArticle(ids.value(1)));
        QVERIFY(showArticle(article));

        OV_UiComboBox *combo = nullptr;
        for (OV_UiComboBox *candidate : window->form()->ArtikelTab->findChildren<OV_UiComboBox *>())
            if (editorHost().itemObject().entryForWidget(candidate).dataDefId() == QLatin1String("MedienDOKUMENTTYP"))
                combo = candidate;
        QVERIFY(combo);
        QVERIFY(qobject_cast<Orvelo_Codelist_Model *>(combo->model()));
        QCOMPARE(combo->count(), 2);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        QCOMPARE(shown, (QStringList{QStringLiteral("PNG - Bild"), QStringLiteral("MP4 - Vidéo ▶")}));

        OV_TableView *media = tableFor(QStringLiteral("Medien"));
        QVERIFY(media && media->model()->rowCount() > 0);
        // Without a main image no row is current: the user picks one.
        if (!media->currentIndex().isValid())
            media->setCurrentIndex(media->model()->index(0, 0));
        const OrveloItem *row = OV_ItemObject::rowItem(media->currentIndex());
        QVERIFY(row);
        // Remembers the row by its source, to find the same media row in the database afterwards.
        const QString source = row->value(QStringLiteral("QUELLE")).toString();
        {
            EditorHostAnswers answering({});
            combo->setCurrentIndex(1);
            // QComboBox sends activated for a choice by the user and not for setCurrentIndex, so
            // it is sent by hand.
            emit combo->activated(1);
            QCOMPARE(answering.boxes, QStringList());
        }
        QString stored;
        for (const OrveloItem &medium : editorHostStored({article}).value(article).list(QStringLiteral("Medien")))
            if (medium.value(QStringLiteral("QUELLE")).toString() == source)
                stored = medium.value(QStringLiteral("DOKUMENTTYP")).toString();
        // The stored value is the code, not the text shown in the box.
        QCOMPARE(stored, QStringLiteral("MP4"));

        // The other tests see no code list.
        QVERIFY2(M::instance()->deleteRecords(mapping, -1), qPrintable(M::instance()->lastError()));
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
    }

    // A line edit whose field has a code list gets a completer over that
    // list once the window has built the editor.
    void codeListLineEditCompletes()
    {
        const SeededCodeList seeded = seedCodeList(QStringLiteral("article"), QStringLiteral("FARBE"), true);
        // The editor is rebuilt after the list is gone, so its line edit does not keep a completer
        // over a removed list.
        const auto drop = qScopeGuard([&] {
            dropCodeList(seeded);
            window->updateUi();
        });
        QVERIFY(!seeded.mappingId.isNull());
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
        window->updateUi();
        // The manager's key is the same joined id the binding uses.
        QAbstractItemModel *codes = OV_ClassSystemManager::instance()->codeListModel(QStringLiteral("articleFARBE"));
        QVERIFY(codes);

        OV_LineEdit *edit = nullptr;
        for (OV_LineEdit *candidate : window->form()->ArtikelTab->findChildren<OV_LineEdit *>())
            if (editorHost().itemObject().entryForWidget(candidate).dataDefId() == QLatin1String("articleFARBE"))
                edit = candidate;
        QVERIFY(edit);
        QCompleter *completer = edit->completer();
        QVERIFY(completer);
        // The completer works on the manager's model itself and not on a copy of the codes.
        QCOMPARE(completer->model(), codes);
        QCOMPARE(completer->completionColumn(), 4);
        QCOMPARE(completer->completionRole(), 360);
        QCOMPARE(completer->filterMode(), Qt::MatchContains);
        // The letters stand in the middle of the entry, so this needs the matching of parts: "ld"
        // is in "GLD - Gold" and not in "SLB - Silber".
        completer->setCompletionPrefix(QStringLiteral("ld"));
        QCOMPARE(completer->currentCompletion(), QStringLiteral("GLD - Gold"));
    }

    // Saving the mappings in the code-list dialog gives the open editor's
    // combo box of a newly mapped field its code list at once.
    void savedMappingReachesOpenEditor()
    {
        // Seeded without a mapping; seedCodeList leaves mappingId null and sets the other two ids.
        SeededCodeList seeded = seedCodeList(QStringLiteral("Medien"), QStringLiteral("DOKUMENTART"), false);
        const auto drop = qScopeGuard([&] {
            dropCodeList(seeded);
            window->updateUi();
        });
        QVERIFY(!seeded.groupId.isNull());
        window->updateUi();
        OV_UiComboBox *combo = nullptr;
        for (OV_UiComboBox *candidate : window->form()->ArtikelTab->findChildren<OV_UiComboBox *>())
            if (editorHost().itemObject().entryForWidget(candidate).dataDefId() == QLatin1String("MedienDOKUMENTART"))
                combo = candidate;
        QVERIFY(combo);
        // Before the dialog saves, the field is an ordinary combo box. The same widget is checked
        // again afterwards, so the change has to reach it without a rebuild.
        QVERIFY(!qobject_cast<Orvelo_Codelist_Model *>(combo->model()));

        // The mapping is stored but not yet known: the dialog's Save of the
        // group's mappings makes it known.
        using M = OV_CodeListMapping_Db_Object;
        OrveloItem mapping;
        seeded.mappingId = QUuid::createUuid();
        mapping.setValue(M::FieldId, seeded.mappingId);
        mapping.setValue(M::FieldGroupId, seeded.groupId);
        mapping.setValue(M::FieldCodeListId, seeded.listId);
        mapping.setValue(M::FieldDataDefId, QStringLiteral("Medien"));
        mapping.setValue(M::FieldFieldName, QStringLiteral("DOKUMENTART"));
        QVERIFY2(M::instance()->insertItem(mapping), qPrintable(M::instance()->lastError()));

        QStringList shownWhileOpen;
        EditorHostAnswers answering({});
        // The steps open the group, press its Save, and read the combo box while the dialog is
        // still open. After the last step the driver closes the dialog.
        DialogDriver<EditCodeListDialog> driver({
            [&](EditCodeListDialog *dialog) { dialog->editCodeListMappingGroup(seeded.groupId); },
            [&](EditCodeListDialog *dialog) {
                auto *save = dialog->mappingPage()->findChild<QPushButton *>(QStringLiteral("btSave"));
                QVERIFY(save && save->isVisible());
                QTest::mouseClick(save, Qt::LeftButton);
            },
            [&](EditCodeListDialog *) {
                for (int i = 0; i < combo->count(); ++i)
                    shownWhileOpen << combo->itemText(i);
            },
        });
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionManage_codes"));
        QVERIFY(action);
        // Returns when the dialog has been closed.
        action->trigger();
        QCOMPARE(driver.shown, 1);
        QCOMPARE(answering.boxes, QStringList());
        QVERIFY(qobject_cast<Orvelo_Codelist_Model *>(combo->model()));
        // Read between Save and the closing of the dialog, which proves that the editor did not
        // have to wait for the dialog to end.
        QCOMPARE(shownWhileOpen, (QStringList{QStringLiteral("Gold"), QStringLiteral("Silber")}));
    }

private:
    // A code list ("GLD" Gold, "SLB" Silber) in a mapping group that comes
    // first by name, mapped to the field when asked.
    struct SeededCodeList
    {
        QUuid groupId;
        QUuid listId;
        QUuid mappingId;
    };
    // The group and list ids are handed out after both rows are stored, so a caller checks
    // groupId, or mappingId when it asked for a mapping.
    SeededCodeList seedCodeList(const QString &dataDefId, const QString &field, bool mapped)
    {
        using L = OV_CodeList_Db_Object;
        using M = OV_CodeListMapping_Db_Object;
        using G = OV_CodeListMappingGroup_Db_Object;
        SeededCodeList seeded;
        OrveloItem group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(G::FieldId, groupId);
        // The leading digit puts the group before the others when they are sorted by name, such as
        // the one of codeListComboStoresCode.
        group.setValue(G::FieldName, QStringLiteral("0 Farben"));
        group.setValue(G::FieldGroupTypeId, 360);
        if (!G::instance()->insertItem(group))
            return seeded;
        OrveloItem list;
        const QUuid listId = QUuid::createUuid();
        list.setValue(L::FieldId, listId);
        list.setValue(L::FieldName, QStringLiteral("Farben"));
        list.setValue(L::FieldListType, int(L::UserList));
        list.setValue(L::FieldVersionNumber, QStringLiteral("1"));
        Orvelo_CodeList codes;
        codes.setCodes({OV_CodeListEntry(QStringLiteral("GLD"), QStringLiteral("Gold"), 1),
                        OV_CodeListEntry(QStringLiteral("SLB"), QStringLiteral("Silber"), 2)});
        list.setValue(L::FieldJson, codes.value(Orvelo_CodeList::FieldCodes));
        if (!L::instance()->insertItem(list))
            return seeded;
        seeded.groupId = groupId;
        seeded.listId = listId;
        if (!mapped)
            return seeded;
        OrveloItem mapping;
        const QUuid mappingId = QUuid::createUuid();
        mapping.setValue(M::FieldId, mappingId);
        mapping.setValue(M::FieldGroupId, groupId);
        mapping.setValue(M::FieldCodeListId, listId);
        mapping.setValue(M::FieldDataDefId, dataDefId);
        mapping.setValue(M::FieldFieldName, field);
        if (M::instance()->insertItem(mapping))
            seeded.mappingId = mappingId;
        return seeded;
    }
    // The other tests see neither group nor list (run on the way out, also
    // after a failed check).
    void dropCodeList(const SeededCodeList &seeded)
    {
        using L = OV_CodeList_Db_Object;
        using M = OV_CodeListMapping_Db_Object;
        using G = OV_CodeListMappingGroup_Db_Object;
        // Every mapping of the group, whatever ids a save gave them.
        OrveloItem mappings;
        // Mappings go first, since they refer to the group and the list.
        mappings.setValue(M::FieldGroupId, seeded.groupId);
        if (!seeded.groupId.isNull() && !M::instance()->deleteRecords(mappings, M::WhereByGroup))
            qWarning() << "mappings not deleted:" << M::instance()->lastError();
        OrveloItem group;
        group.setValue(G::FieldId, seeded.groupId);
        if (!seeded.groupId.isNull() && !G::instance()->deleteRecords(group, G::WhereById))
            qWarning() << "mapping group not deleted:" << G::instance()->lastError();
        OrveloItem list;
        list.setValue(L::FieldId, seeded.listId);
        if (!seeded.listId.isNull() && !L::instance()->deleteRecords(list, L::WhereDeleteById))
            qWarning() << "code list not deleted:" << L::instance()->lastError();
        // The manager still holds the deleted mappings until it reads them again.
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
    }

    // ---- reference-list entries and multivalent values ----

    // The articles without outer packaging (the ones the insert/delete
    // dialog offers in the pool), in list order, from the end of the list:
    // the tests above use the first rows.
    QList<QUuid> plainArticlesFromEnd() const
    {
        // Position 0 of the result is the last suitable article in the list. Tests that use it
        // name their articles by position, so those that write take care to clear what they need.
        // Suitability is judged on the generated data and not on later changes in the database.
        QHash<QUuid, ArticleGenerator::Article> byId;
        for (const ArticleGenerator::Article &article : data.all())
            byId.insert(article.id, article);
        QList<QUuid> plain;
        // The list is loaded asynchronously. When it does not arrive in time the result is empty,
        // and the callers' size checks fail.
        if (!QTest::qWaitFor(mainWindowListLoaded, 20000))
            return plain;
        const QList<QUuid> ids = shownArticles();
        for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
            const ArticleGenerator::Article article = byId.value(*it);
            // A row the generator does not know gives a default article with a null id and is
            // skipped. The EAN is required because reference lists name products by it.
            if (!article.id.isNull() && article.outerEan.isEmpty() && !article.deleted && !article.ean.isEmpty())
                plain.append(*it);
        }
        return plain;
    }

    // The EAN as generated, empty for an unknown id. After a test gave an article another EAN,
    // this is still the original, which the test writes back.
    QString eanOf(const QUuid &id) const
    {
        for (const ArticleGenerator::Article &article : data.all())
            if (article.id == id)
                return article.ean;
        return QString();
    }

    // The four reference lists share the table EANList and are told apart by this number. Another
    // name gives -1, which is none of theirs.
    static int eanTypeOf(const QString &list)
    {
        static const QHash<QString, int> types{{QStringLiteral("Komponenten"), 14},
                                               {QStringLiteral("ZubehoerEAN"), 12},
                                               {QStringLiteral("CrossSelling"), 13},
                                               {QStringLiteral("HauptArtikel"), 10}};
        return types.value(list, -1);
    }

    // The stored entries of a reference list: "EAN" ("EAN x quantity" for
    // components), sorted.
    QStringList storedEntries(const QUuid &article, const QString &list)
    {
        QStringList lines;
        for (const OrveloItem &entry : editorHostStored({article}).value(article).list(list)) {
            QString line = entry.value(QStringLiteral("EAN")).toString();
            // Just the components show a quantity, so for the other lists a changed quantity would
            // not be noticed here.
            if (list == QLatin1String("Komponenten"))
                line += QStringLiteral(" x ") + entry.value(QStringLiteral("Anzahl")).toString();
            lines << line;
        }
        lines.sort();
        return lines;
    }

    // Runs the steps, one per timer tick, on the modal dialog of the type
    // once it is the active modal window; with no step left it rejects the
    // dialog. Message boxes on top of it are left to EditorHostAnswers.
    template<typename Dialog>
    class DialogDriver
    {
    public:
        using Step = std::function<void(Dialog *)>;
        // Create it before the action that opens the dialog. The action blocks in the dialog's
        // event loop, and the steps run from there, 20 ms apart at least. The lambda holds a plain
        // this pointer, which ends with the timer member.
        explicit DialogDriver(QList<Step> steps) : m_steps(std::move(steps))
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
            m_timer.start(20);
        }
        // Counts dialogs and not ticks: 0 when none came up, 1 when one dialog was served by
        // several steps.
        int shown = 0;
        QStringList titles;

    private:
        void tick()
        {
            // While a message box is open above the dialog it is the active modal widget, so the
            // cast fails and the next step waits until the box is answered.
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            // A step may run the event loop itself, for instance with QTRY_COMPARE or by opening a
            // box. The flag keeps a tick from starting the next step in the middle of it.
            if (!dialog || m_busy)
                return;
            // The last dialog is held in a QPointer, which becomes null when the dialog is
            // deleted. A new dialog at the same address is therefore counted as new.
            if (dialog != m_last) {
                m_last = dialog;
                ++shown;
                titles << dialog->windowTitle();
            }
            m_busy = true;
            if (m_steps.isEmpty())
                dialog->reject();
            else
                m_steps.takeFirst()(dialog);
            m_busy = false;
        }
        QList<Step> m_steps;
        QTimer m_timer;
        QPointer<Dialog> m_last;
        bool m_busy = false;
    };

    // Ticks or unticks the dialog's row of the EAN; false when not offered.
    static bool tickInDialog(insertDeleteEntriesDialog *dialog, const QString &ean, bool on)
    {
        // Takes the first row with the EAN. When two offered products share one, use the overload
        // by article id.
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("tvArticles"));
        QAbstractItemModel *model = tree ? tree->model() : nullptr;
        if (!model)
            return false;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            // The result of setData is passed on, so a row that refuses the tick also counts as
            // not ticked.
            if (index.data(OV_ArticleListItem::FieldEan).toString() == ean)
                return model->setData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        return false;
    }

    // The same for the row of the article.
    static bool tickInDialog(insertDeleteEntriesDialog *dialog, const QUuid &article, bool on)
    {
        // Needed when the same EAN appears in two rows, as in the cases of
        // insertDeleteEntriesSetsList that change EANs.
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("tvArticles"));
        QAbstractItemModel *model = tree ? tree->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(OV_ArticleListItem::FieldId).toUuid() == article)
                return model->setData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        return false;
    }

    // The EANs of the ticked rows, sorted for comparison. Two ticked rows with one EAN give it
    // twice.
    static QStringList tickedInDialog(insertDeleteEntriesDialog *dialog)
    {
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("tvArticles"));
        QStringList eans;
        for (int row = 0; tree && row < tree->model()->rowCount(); ++row) {
            const QModelIndex index = tree->model()->index(row, 0);
            if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                eans << index.data(OV_ArticleListItem::FieldEan).toString();
        }
        eans.sort();
        return eans;
    }

private Q_SLOTS:
    // The insert/delete dialog of a reference list, from the list action and
    // from a double click: after Init the existing entries are ticked;
    // ticking adds an entry with the EAN (components with quantity 1),
    // unticking removes it, a product already listed or with the current
    // product's EAN adds nothing, two ticked products of one EAN add one
    // entry; entries of products not offered stay; nothing ticked on an
    // empty list is refused.
    void insertDeleteEntriesSetsList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("doubleClick");
        // The product, and the numbers in the lists below, are positions in
        // plainArticlesFromEnd().
        QTest::addColumn<int>("product");
        QTest::addColumn<QList<int>>("initial");
        // {article} given the product's EAN, {article, other} the other's EAN
        QTest::addColumn<QList<int>>("sameEan");
        // Stored entries of EANs no article has.
        QTest::addColumn<QStringList>("foreign");
        QTest::addColumn<QList<int>>("tick");
        QTest::addColumn<QList<int>>("untick");
        // Positions whose EANs are stored afterwards. Foreign entries are not listed here; they
        // are expected in addition.
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("saved");
        using L = QList<int>;
        QTest::newRow("components: ticked products added with quantity 1")
            << QStringLiteral("Komponenten") << false << 0 << L{} << L{} << QStringList() << L{1, 2} << L{} << L{1, 2} << true;
        QTest::newRow("accessories by double click: unticked entry removed")
            << QStringLiteral("ZubehoerEAN") << true << 3 << L{4, 5} << L{} << QStringList() << L{} << L{4} << L{5} << true;
        // Product 7 is ticked already when the dialog opens. Ticking it again must neither double
        // the entry nor reset its quantity.
        QTest::newRow("cross selling: listed product adds no second entry")
            << QStringLiteral("CrossSelling") << false << 6 << L{7} << L{} << QStringList() << L{7, 8} << L{} << L{7, 8} << true;
        QTest::newRow("main article: all unticked after Init removes every entry")
            << QStringLiteral("HauptArtikel") << true << 9 << L{1, 2} << L{} << QStringList() << L{} << L{1, 2} << L{} << true;
        // Article 11 gets the EAN of product 10 and is ticked together with 4. A product may not
        // be listed under its own EAN, so 4 is left.
        QTest::newRow("components: a product with the own EAN is skipped")
            << QStringLiteral("Komponenten") << false << 10 << L{} << L{11} << QStringList() << L{11, 4} << L{} << L{4} << true;
        // Article 2 gets the EAN of article 1. Both rows are ticked, and the list ends up with
        // that EAN once.
        QTest::newRow("components: two ticked products of one EAN add one entry")
            << QStringLiteral("Komponenten") << false << 0 << L{} << L{2, 1} << QStringList() << L{1, 2} << L{} << L{1}
            << true;
        // The foreign EANs belong to no article, so the dialog has no row for them and the user
        // could not have unticked them. Saving must not drop them.
        QTest::newRow("accessories: entries of products not offered stay")
            << QStringLiteral("ZubehoerEAN") << false << 3 << L{4} << L{} << QStringList{"0000000000017", "0000000000024"}
            << L{5} << L{} << L{4, 5} << true;
        QTest::newRow("components: unticking one keeps the entries not offered")
            << QStringLiteral("Komponenten") << true << 6 << L{7, 8} << L{} << QStringList{"0000000000031"} << L{}
            << L{7} << L{8} << true;
        // Nothing was listed and nothing is ticked, so there is nothing to save and the dialog
        // asks for a product.
        QTest::newRow("nothing ticked on an empty list: refused")
            << QStringLiteral("Komponenten") << true << 8 << L{} << L{} << QStringList() << L{} << L{} << L{} << false;
    }
    void insertDeleteEntriesSetsList()
    {
        QFETCH(QString, list);
        QFETCH(bool, doubleClick);
        QFETCH(int, product);
        QFETCH(QList<int>, initial);
        QFETCH(QList<int>, sameEan);
        QFETCH(QStringList, foreign);
        QFETCH(QList<int>, tick);
        QFETCH(QList<int>, untick);
        QFETCH(QList<int>, expected);
        QFETCH(bool, saved);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY2(plain.size() >= 12, "too few articles without outer packaging");
        const QUuid productId = plain.at(product);
        const QString productEan = eanOf(productId);
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Other cases and tests use the same products, so this list of the product is emptied
        // first. The type keeps its other lists.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM EANList WHERE ArticleId = ? AND EANType = ?"),
                                      {productId.toRfc4122(), eanTypeOf(list)}),
                 QString());
        QStringList initialEans;
        for (int position : initial)
            initialEans << eanOf(plain.at(position));
        // Seeded entries get the quantity 3, while the dialog adds new ones with 1. The number
        // then shows whether an entry was kept or written anew.
        for (const QString &ean : initialEans + foreign)
            QCOMPARE(BackendFixture::exec(
                         db, QStringLiteral("INSERT INTO EANList (ArticleId, EANType, EAN, Anzahl) VALUES (?, ?, ?, ?)"),
                         {productId.toRfc4122(), eanTypeOf(list), ean, 3}),
                     QString());
        initialEans.sort();
        // The EAN each position has right now, which differs from eanOf() once an EAN is changed
        // below.
        QHash<int, QString> eans;
        for (int i = 0; i < plain.size(); ++i)
            eans.insert(i, eanOf(plain.at(i)));
        if (!sameEan.isEmpty()) {
            // With one position the article gets the product's own EAN, with two it gets the EAN
            // of the second.
            const QString given = sameEan.size() > 1 ? eans.value(sameEan.at(1)) : productEan;
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE Article SET EAN = ? WHERE Id = ?"),
                                          {given, plain.at(sameEan.first()).toRfc4122()}),
                     QString());
            eans.insert(sameEan.first(), given);
        }
        // Other tests find these articles by their generated EAN, so it is written back even when
        // a check fails.
        const auto restoreEan = qScopeGuard([&] {
            if (!sameEan.isEmpty())
                QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE Article SET EAN = ? WHERE Id = ?"),
                                              {eanOf(plain.at(sameEan.first())), plain.at(sameEan.first()).toRfc4122()}),
                         QString());
        });
        window->reloadArticleList();
        QVERIFY(showArticle(productId));

        QStringList initiallyTicked;
        QStringList missing;
        using Driver = DialogDriver<insertDeleteEntriesDialog>;
        // Makes a step that presses the named button. The name is a string literal, so keeping its
        // pointer is enough.
        const auto press = [](const char *name) {
            return [name](insertDeleteEntriesDialog *dialog) {
                dialog->findChild<QPushButton *>(QLatin1String(name))->click();
            };
        };
        // Ticks and unticks, then Save, then Cancel. The dialog stays open after Save, and the box
        // Save shows is answered before the next step runs.
        Driver driver({[&](insertDeleteEntriesDialog *dialog) {
                           initiallyTicked = tickedInDialog(dialog);
                           // Addressed by article and not by EAN, because two rows can hold the
                           // same one here.
                           for (int position : tick)
                               if (!tickInDialog(dialog, plain.at(position), true))
                                   missing << eans.value(position);
                           for (int position : untick)
                               if (!tickInDialog(dialog, plain.at(position), false))
                                   missing << eans.value(position);
                       },
                       press("save_btn"), press("cancel_btn")});
        EditorHostAnswers answering({});
        if (doubleClick) {
            OV_TableView *view = tableFor(list);
            QVERIFY2(view, qPrintable(list));
            // Sends the view's signal with the list's name, the second way into the same dialog.
            emit view->tableViewDoubleClicked(list);
        } else {
            emit editorHost().itemObject().localActionEvent(list, QString(), nullptr, OV_Actions::InsertDeleteEntry,
                                                            tableFor(list));
        }
        QCOMPARE(driver.shown, 1);
        QCOMPARE(driver.titles, QStringList{QStringLiteral("Orvelo® Itemvault - Insert/Delete %1").arg(list)});
        // Collected inside the step and compared here, so the dialog is closed properly even when
        // a product was not offered.
        QCOMPARE(missing, QStringList());
        // Foreign entries are not among them, since they have no row to tick.
        QCOMPARE(initiallyTicked, initialEans);
        QCOMPARE(answering.boxes,
                 QStringList{saved ? QStringLiteral("Success Saving %1|Adding/Deleting %1 to article %2 succeeded.")
                                         .arg(list, productEan)
                                   : QStringLiteral("Insert/Delete Entries|Please select at least one product.")});
        QStringList wanted;
        for (const QString &ean : std::as_const(foreign))
            wanted << (list == QLatin1String("Komponenten") ? ean + QStringLiteral(" x 3") : ean);
        for (int position : expected) {
            QString line = eans.value(position);
            // A listed component keeps its 3, a new one gets 1.
            if (list == QLatin1String("Komponenten"))
                line += QStringLiteral(" x ") + (initial.contains(position) ? QStringLiteral("3") : QStringLiteral("1"));
            wanted << line;
        }
        wanted.sort();
        QCOMPARE(storedEntries(productId, list), wanted);
    }

    // A second Save in the same run starts from what the first one wrote:
    // no entry is written twice and a removed one stays removed.
    void insertDeleteEntriesSavedTwice()
    {
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const QUuid productId = plain.at(5);
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM EANList WHERE ArticleId = ? AND EANType = ?"),
                                      {productId.toRfc4122(), eanTypeOf(QStringLiteral("Komponenten"))}),
                 QString());
        window->reloadArticleList();
        QVERIFY(showArticle(productId));
        const QString first = eanOf(plain.at(6));
        const QString second = eanOf(plain.at(7));
        const auto press = [](insertDeleteEntriesDialog *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("save_btn"))->click();
        };
        // Five steps: tick both, save, untick the first, save, save. The last Save has no change
        // before it. If the dialog still compared with the state it opened with, a later save
        // would add the second product again.
        DialogDriver<insertDeleteEntriesDialog> driver(
            {[&](insertDeleteEntriesDialog *dialog) {
                 QVERIFY(tickInDialog(dialog, first, true));
                 QVERIFY(tickInDialog(dialog, second, true));
             },
             press, [&](insertDeleteEntriesDialog *dialog) { QVERIFY(tickInDialog(dialog, first, false)); }, press,
             press});
        EditorHostAnswers answering({});
        window->insertDeleteEntries(QStringLiteral("Komponenten"));
        QCOMPARE(driver.shown, 1);
        const QString success = QStringLiteral("Success Saving Komponenten|Adding/Deleting Komponenten to article %1 "
                                               "succeeded.")
                                    .arg(eanOf(productId));
        // One box for each of the three saves, the one without a change included.
        QCOMPARE(answering.boxes, (QStringList{success, success, success}));
        QCOMPARE(storedEntries(productId, QStringLiteral("Komponenten")), QStringList{second + QStringLiteral(" x 1")});
    }

    // Only the reference lists open the dialog on a double click (in any
    // letter case); without a current article the window says so.
    void referenceListDoubleClick_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("withArticle");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("media list") << QStringLiteral("Medien") << true << 0 << QStringList();
        // The upper-case name opens the dialog too, so names are not compared exactly.
        QTest::newRow("upper-case reference list") << QStringLiteral("ZUBEHOER") << true << 1 << QStringList();
        QTest::newRow("reference list without article")
            << QStringLiteral("Komponenten") << false << 0
            << QStringList{QStringLiteral("No product selected|No Product is selected. Please select a product.")};
    }
    void referenceListDoubleClick()
    {
        QFETCH(QString, list);
        QFETCH(bool, withArticle);
        QFETCH(int, shown);
        QFETCH(QStringList, boxes);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(!plain.isEmpty());
        // Reading the list again leaves no article current, which the case without an article
        // relies on and checks.
        window->reloadArticleList();
        if (withArticle)
            QVERIFY(showArticle(plain.first()));
        else
            QVERIFY(!window->currentArticle());
        // No steps: a dialog that opens is counted and closed at once.
        DialogDriver<insertDeleteEntriesDialog> driver({});
        EditorHostAnswers answering({});
        window->tableViewDoubleClicked(list);
        QCOMPARE(driver.shown, shown);
        QCOMPARE(answering.boxes, boxes);
    }

private:
    // The class-system dictionary of the fixture, named as the seeded
    // classification rows name their system; YN3 holds both yes/no codes
    // and one more value.
    QString seedDictionaryOnce()
    {
        if (m_dictionarySeeded)
            return QString();
        m_dictionarySeeded = true;
        QString error = m_dictionary.seed(dictionarySystem(), QStringLiteral("5.1"));
        // The dictionary knows its rows by short names and gives the id stored for each. The rows
        // added below use these ids to join the same system.
        const QUuid system = m_dictionary.id("S1");
        // Inserts one row given as field numbers and values. After the first error the later calls
        // do nothing, so the error returned is the one that started it.
        const auto add = [&error](Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values) {
            if (error.isEmpty())
                error = ClassDictionary::insert(table, values);
        };
        // V1's text in a second language: the value lists join a row per
        // translation.
        add(OV_ClassSystemTranslations_Db_Object::instance(),
            {{10306, m_dictionary.id("T3")}, {10307, system}, {10308, QStringLiteral("en")}, {10309, QStringLiteral("red")}});
        // A property of its own beside the dictionary's yes/no one. The two differ in the third
        // value, which decides whether multivalent values are allowed.
        add(OV_ClassSystemProperty_Db_Object::instance(),
            {{10306, m_dictionary.id("YN3")},
             {10307, system},
             {10308, QStringLiteral("YN3")},
             {10309, ClassDictionary::code("YN3")},
             {10311, QStringLiteral("Ja/Nein/Vielleicht")},
             {10315, false},
             {10316, m_dictionary.id("BOOL")},
             {10318, 10}});
        // The first two are the values of the yes/no property, the third makes the difference.
        for (const char *value : {"F", "T", "V1"})
            add(OV_ClassSystemPropertiesXValues::instance(), {{10306, QUuid::createUuid()},
                                                              {10307, system},
                                                              {10308, m_dictionary.id("YN3")},
                                                              {10309, m_dictionary.id(value)}});
        // Without this link to the class the property would not belong to the articles classified
        // in it.
        add(OV_ClassSystemClassesXProperties::instance(), {{10306, QUuid::createUuid()},
                                                           {10307, system},
                                                           {10308, m_dictionary.id("K")},
                                                           {10309, m_dictionary.id("YN3")},
                                                           {10310, false},
                                                           {10312, 5}});
        return error;
    }
    // The dictionary with text rules of class K (German: 101 heading, 102
    // short, 100 long, 103 separated long), the client's main version set
    // to it, and an article classified in K with length 12: the article, or
    // none when a step failed.
    QUuid seedTextRules()
    {
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // The starting text marks that nothing was tried yet. The early returns below leave it in
        // place, so a later call can try again; once seeding has begun its outcome is kept, good
        // or bad.
        static QString error = QStringLiteral("not seeded");
        static QUuid article;
        if (error != QLatin1String("not seeded")) // seeded before
            return error.isEmpty() ? article : QUuid();
        if (!QTest::qWaitFor(mainWindowListLoaded, 20000))
            return QUuid();
        // Position 12 from the front. bulkTextForMarkedArticles takes the one behind it as the
        // article without a suitable class.
        article = shownArticles().value(12);
        if (article.isNull())
            return QUuid();
        error = seedDictionaryOnce();
        const auto exec = [&](const char *sql, const QVariantList &values) {
            if (error.isEmpty())
                error = BackendFixture::exec(db, QLatin1String(sql), values);
        };
        const int german = KQ_LaguageListModel::instance()->idForIso(QStringLiteral("de"));
        const QUuid classId = QUuid::createUuid();
        const QUuid attribute = QUuid::createUuid();
        // The system and the class have to be written as the dictionary names them, or the rules
        // of the class are not found for the article.
        exec("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)",
             {classId.toRfc4122(), article.toRfc4122(), dictionarySystem(), drillsClass()});
        exec("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, Sequence, Multivalent) "
             "VALUES (?, ?, ?, 1, 0)",
             {attribute.toRfc4122(), classId.toRfc4122(), ClassDictionary::code("LEN")});
        // The value holds the bare number. The unit in "12 mm" comes from the dictionary when the
        // text is made.
        exec("INSERT INTO AttributesValues (Id, InternalAttrId, Language, Sequence, Value) VALUES (?, ?, 'DE', 1, '12')",
             {QUuid::createUuid().toRfc4122(), attribute.toRfc4122()});
        // The rules name the length by its code and the heading by [HEADLINE]. For 12 the first
        // gives "Drill 12 mm"; the third adds ", Length: 12 mm" to the heading and " long", so the
        // quoted part before the plus is a separator.
        for (const auto &[type, text] : QList<std::pair<int, QString>>{{101, "Drill [0173-1#02-LEN]"},
                                                                       {102, "[HEADLINE] short"},
                                                                       {100, "[HEADLINE] long[\", \"+0173-1#02-LEN]"},
                                                                       {103, "Sep [0173-1#02-LEN]"}})
            if (error.isEmpty())
                error = ClassDictionary::insert(OV_ClassSystemCreateTextRule_Db_Object::instance(),
                                                {{10306, m_dictionary.id("K")}, {10307, type}, {10308, german},
                                                 {10309, text}});
        // Texts are made from the class of the client's main version, so the settings have to name
        // the seeded system. This replaces the client's settings as a whole.
        exec("UPDATE Clients SET clientSettings = ? WHERE Id = ?",
             {QStringLiteral("{\"eClassMainVersion\": \"%1\"}").arg(dictionarySystem()),
              ORV_Db_Controller::instance()->clientId().toRfc4122()});
        if (!error.isEmpty())
            qWarning("text rules: %s", qPrintable(error));
        return error.isEmpty() ? article : QUuid();
    }

    // Used for the dictionary and for the stored classification rows alike; they find each other
    // by this text.
    static QString dictionarySystem() { return QStringLiteral("ECLASS-5.1"); }
    static QString drillsClass() { return QStringLiteral("21010000"); }

    // The attribute of the dictionary's class, stored for the article with
    // the values "language|sequence|value"; the article keeps no other
    // classification. Shows it and returns the tree's row, invalid on failure.
    QModelIndex showDictionaryAttribute(const QUuid &article, const QString &property, const QUuid &attributeId,
                                        const QStringList &values)
    {
        // Stores one class with one attribute and its values and brings them into the tree. The
        // values carry their own numbers, so a test can leave gaps or start above 1, which
        // seedClass cannot do.
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QString error = seedDictionaryOnce();
        if (error.isEmpty())
            error = BackendFixture::exec(db, QStringLiteral("DELETE FROM Classification WHERE ArticleId = ?"),
                                         {article.toRfc4122()});
        const QUuid classId = QUuid::createUuid();
        if (error.isEmpty())
            error = BackendFixture::exec(
                db, QStringLiteral("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)"),
                {classId.toRfc4122(), article.toRfc4122(), dictionarySystem(), drillsClass()});
        if (error.isEmpty())
            error = BackendFixture::exec(
                db,
                QStringLiteral("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, Sequence, "
                               "Multivalent) VALUES (?, ?, ?, ?, ?)"),
                {attributeId.toRfc4122(), classId.toRfc4122(), property, 1, 0});
        for (const QString &value : values) {
            // Language and number come first; the rest is joined again, so a value may itself hold
            // the separator. "DE|1|a|b" stores "a|b" under number 1.
            const QStringList parts = value.split(QLatin1Char('|'));
            if (error.isEmpty())
                error = BackendFixture::exec(
                    db,
                    QStringLiteral("INSERT INTO AttributesValues (Id, InternalAttrId, Language, Sequence, Value) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {QUuid::createUuid().toRfc4122(), attributeId.toRfc4122(), parts.value(0), parts.value(1).toInt(),
                     parts.mid(2).join(QLatin1Char('|'))});
        }
        if (!error.isEmpty()) {
            qWarning() << "seeding failed:" << error;
            return QModelIndex();
        }
        if (!showClassification(article, classId))
            return QModelIndex();
        QModelIndex row;
        // The tree may be filled after the class row became current, so the lookup is repeated.
        // The index belongs to the tree's model and is good until that is filled again.
        if (!QTest::qWaitFor([&] { return (row = attributeRow(attributeTree()->model(), property)).isValid(); }, 5000))
            qWarning() << "attribute not shown:" << property;
        return row;
    }

    // The tree's first language column and its language ({-1, ""} when
    // none), and a second language not shown first; lines written with the
    // placeholders "L1|" and "L2|" take them.
    struct Languages
    {
        int column = -1;
        QString first;
        QString second;
        // With DE as first and EN as second language "L1|1|Stahl" becomes "DE|1|Stahl"; mid(2)
        // keeps the separator. The result is sorted like storedValueLines(), so the two can be
        // compared directly.
        QStringList apply(const QStringList &lines) const
        {
            QStringList result;
            for (QString line : lines) {
                if (line.startsWith(QLatin1String("L1|")))
                    line = first + line.mid(2);
                else if (line.startsWith(QLatin1String("L2|")))
                    line = second + line.mid(2);
                result << line;
            }
            result.sort();
            return result;
        }
    };
    // Needs the tree, but no article in it: the columns are asked from the model behind the proxy.
    Languages shownLanguages() const
    {
        Languages languages;
        QAbstractItemModel *model = attributeTree()->model();
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(model);
        auto *attributes = qobject_cast<OV_ClassificationAttributeModel_2 *>(proxy ? proxy->sourceModel() : model);
        for (int column = 0; attributes && column < model->columnCount(); ++column) {
            // languageOfColumn counts one ahead of the tree's columns. Columns without a language
            // give an empty text and are passed over.
            const QString language = attributes->languageOfColumn(column + 1);
            if (!language.isEmpty()) {
                languages.column = column;
                languages.first = language;
                break;
            }
        }
        // The second language has to differ from the first, so it is French when the first is
        // English.
        languages.second = languages.first == QLatin1String("EN") ? QStringLiteral("FR") : QStringLiteral("EN");
        return languages;
    }

    // The stored values of an attribute: "language|sequence|value", sorted.
    static QStringList storedValueLines(const QUuid &attributeId)
    {
        // Read through the application's table object, found by name. A table of another type
        // gives null, just as an unknown one.
        auto *table = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
            OV_DataObjectManager::instance()->getDbObject(QStringLiteral("AttributesValues")));
        QList<OrveloItem> rows;
        // A failed read gives a line of its own, so it cannot be taken for an attribute without
        // values.
        if (!table
            || !table->selectByValues(rows, {{QStringLiteral("InternalAttrId"), QVariantList{attributeId}}}, 1, -1))
            return {QStringLiteral("not read")};
        QStringList lines;
        for (const OrveloItem &row : rows)
            lines << row.value(QStringLiteral("Language")).toString() + QLatin1Char('|')
                    + row.value(QStringLiteral("Sequence")).toString() + QLatin1Char('|')
                    + row.value(QStringLiteral("Value")).toString();
        lines.sort();
        return lines;
    }

    // The dialog's row showing the text (value-list mode: starting with the
    // code); invalid when none.
    static QModelIndex multivalentRow(OV_MultivalentValuesDialog *dialog, const QString &text, bool listMode)
    {
        // The value-list mode shows "code - text" in column 1 and has the check box in column 0,
        // so column 1 is searched and the index of column 0 returned. In free mode the value
        // itself is in column 0.
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"));
        QAbstractItemModel *model = table->model();
        const int column = listMode ? 1 : 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString shown = model->index(row, column).data().toString();
            // The " - " after the code keeps a code from matching a longer one that begins with
            // it. In free mode an empty text finds the new row that has no value yet.
            if (listMode ? shown.startsWith(text + QStringLiteral(" - ")) : shown == text)
                return model->index(row, listMode ? 0 : column);
        }
        return QModelIndex();
    }

private Q_SLOTS:
    // "Insert multivalent values" on an attribute that has a value: the
    // dialog edits the values of the column's language and writes them on
    // OK. Free mode (no allowed values): typed rows, trimmed, numbered after
    // the highest number of the language. Value-list mode: ticking stores
    // the value's code, unticking deletes it; values outside the list stay.
    void multivalentValuesWritten_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("stored");
        // Edits are "add:text", "set:old:new", "delete:text", "tick:code" and "untick:code". They
        // are made in order within one opening of the dialog, before a single OK.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("listMode");
        QTest::addColumn<QStringList>("expected");
        const QString red = QStringLiteral("0173-1#07-WAA001");
        const QString blue = QStringLiteral("0173-1#07-WAA002");
        const QString mat = ClassDictionary::code("MAT");
        const QString col = ClassDictionary::code("COL");
        // The highest number of the first language is 4, so the new value gets 5. The 9 belongs to
        // the second language and is not counted.
        QTest::newRow("free: typed value trimmed and numbered after the language's highest")
            << mat << QStringList{"L1|1|Stahl", "L1|4|Eisen ✓", "L2|9|steel"}
            << QStringList{QStringLiteral("add: \tKupfer — 銅  ")} << false
            << QStringList{"L1|1|Stahl", "L1|4|Eisen ✓", "L1|5|Kupfer — 銅", "L2|9|steel"};
        QTest::newRow("free: two new values numbered in turn")
            << mat << QStringList{"L1|2|a"} << QStringList{"add:b", "add:c 🙂"} << false
            << QStringList{"L1|2|a", "L1|3|b", "L1|4|c 🙂"};
        QTest::newRow("free: cleared value deleted")
            << mat << QStringList{"L1|1|a", "L1|2|b"} << QStringList{"set:a:"} << false << QStringList{"L1|2|b"};
        QTest::newRow("free: changed value updated")
            << mat << QStringList{"L1|1|alt"} << QStringList{"set:alt:neu ü"} << false << QStringList{"L1|1|neu ü"};
        // The row was never stored, so there is nothing to delete and nothing to insert.
        QTest::newRow("free: added and cleared again leaves the table")
            << mat << QStringList{"L1|1|a"} << QStringList{"add:tmp", "set:tmp:"} << false << QStringList{"L1|1|a"};
        QTest::newRow("free: delete button removes the row")
            << mat << QStringList{"L1|1|a", "L1|2|b"} << QStringList{"delete:a"} << false << QStringList{"L1|2|b"};
        QTest::newRow("list: ticking stores the code")
            << col << QStringList{"L1|1|" + red} << QStringList{"tick:" + blue} << true
            << QStringList{"L1|1|" + red, "L1|2|" + blue};
        QTest::newRow("list: unticking deletes the value")
            << col << QStringList{"L1|1|" + red, "L1|2|" + blue} << QStringList{"untick:" + red} << true
            << QStringList{"L1|2|" + blue};
        QTest::newRow("list: ticked and unticked again leaves the table")
            << col << QStringList{"L1|1|" + red} << QStringList{"tick:" + blue, "untick:" + blue} << true
            << QStringList{"L1|1|" + red};
        // Deleting number 2 leaves a gap that is not filled: the highest left is 3, so the new
        // value gets 4.
        QTest::newRow("free: a middle value deleted, the new value numbered after the highest")
            << mat << QStringList{"L1|1|a", "L1|2|b", "L1|3|c"} << QStringList{"delete:b", "add:d"} << false
            << QStringList{"L1|1|a", "L1|3|c", "L1|4|d"};
        // Deleting the highest number frees it. 1 is left as the highest and the new value gets 2.
        QTest::newRow("free: the last value deleted, the new value takes its number")
            << mat << QStringList{"L1|1|a", "L1|2|b"} << QStringList{"delete:b", "add:c"} << false
            << QStringList{"L1|1|a", "L1|2|c"};
        // The value does not get its old number 1 back, because 2 is still in use; it comes back
        // as 3.
        QTest::newRow("list: a lower value unticked and ticked again, numbered after the highest")
            << col << QStringList{"L1|1|" + red, "L1|2|" + blue} << QStringList{"untick:" + red, "tick:" + red} << true
            << QStringList{"L1|2|" + blue, "L1|3|" + red};
        // The value outside the list is not shown for ticking, but its 7 counts for the numbering,
        // so the new value gets 8.
        QTest::newRow("list: numbered after a value outside the list")
            << col << QStringList{"L1|1|" + red, "L1|7|frei ✎"} << QStringList{"untick:" + red, "tick:" + blue} << true
            << QStringList{"L1|7|frei ✎", "L1|8|" + blue};
        QTest::newRow("list: a value outside the list stays")
            << col << QStringList{"L1|1|frei ✎", "L1|2|" + red} << QStringList{"untick:" + red} << true
            << QStringList{"L1|1|frei ✎"};
    }
    void multivalentValuesWritten()
    {
        QFETCH(QString, property);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, edits);
        QFETCH(bool, listMode);
        QFETCH(QStringList, expected);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const QUuid attributeId = QUuid::createUuid();
        // Asked before the attribute is stored, because the stored lines need the language codes.
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const int column = languages.column;
        const QModelIndex row = showDictionaryAttribute(plain.at(11), property, attributeId, languages.apply(stored));
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        // The column of the selected cell decides which language the dialog edits.
        tree->selectionModel()->select(row.siblingAtColumn(column), QItemSelectionModel::ClearAndSelect);

        QStringList failed;
        bool addShown = false;
        using Dialog = OV_MultivalentValuesDialog;
        QStringList listed;
        DialogDriver<Dialog> driver({[&](Dialog *dialog) {
                                         // New rows can be typed in free mode alone. isHidden()
                                         // tells whether the button itself was hidden.
                                         addShown = !dialog->findChild<QPushButton *>(QStringLiteral("pbAdd"))->isHidden();
                                         auto *table = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"));
                                         for (int r = 0; r < table->model()->rowCount(); ++r)
                                             listed << table->model()->index(r, 1).data().toString();
                                         // Edits that fail are collected and compared after the
                                         // dialog has closed, so the remaining steps still run and
                                         // the dialog is not left open.
                                         for (const QString &edit : edits) {
                                             const QStringList parts = edit.split(QLatin1Char(':'));
                                             const QString verb = parts.first();
                                             bool ok = false;
                                             if (verb == QLatin1String("add")) {
                                                 dialog->findChild<QPushButton *>(QStringLiteral("pbAdd"))->click();
                                                 // The sorted table shows the new, empty row first.
                                                 const QModelIndex fresh = multivalentRow(dialog, QString(), false);
                                                 // The text is joined again after the split, so it
                                                 // may hold a colon.
                                                 ok = fresh.isValid()
                                                     && table->model()->setData(fresh, parts.mid(1).join(QLatin1Char(':')));
                                             } else if (verb == QLatin1String("set")) {
                                                 const QModelIndex cell = multivalentRow(dialog, parts.value(1), false);
                                                 ok = cell.isValid() && table->model()->setData(cell, parts.value(2));
                                             } else if (verb == QLatin1String("delete")) {
                                                 const QModelIndex cell = multivalentRow(dialog, parts.value(1), false);
                                                 // The delete button works on the current row. The
                                                 // row count shows that exactly one row went.
                                                 table->setCurrentIndex(cell);
                                                 const int before = table->model()->rowCount();
                                                 dialog->findChild<QPushButton *>(QStringLiteral("pbDelete"))->click();
                                                 ok = cell.isValid() && table->model()->rowCount() == before - 1;
                                             } else {
                                                 const QModelIndex cell =
                                                     multivalentRow(dialog, parts.mid(1).join(QLatin1Char(':')), true);
                                                 ok = cell.isValid()
                                                     && table->model()->setData(
                                                         cell, verb == QLatin1String("tick") ? Qt::Checked : Qt::Unchecked,
                                                         Qt::CheckStateRole);
                                             }
                                             if (!ok)
                                                 failed << edit;
                                         }
                                     },
                                     [](Dialog *dialog) {
                                         // A step of its own, so the edits are finished and the
                                         // event loop has run before OK writes them.
                                         dialog->findChild<QPushButton *>(QStringLiteral("pbOk"))->click();
                                     }});
        EditorHostAnswers answering({});
        emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                        OV_Actions::InsertMultivalentValues, tree);
        QCOMPARE(answering.boxes, QStringList());
        QCOMPARE(driver.shown, 1);
        QCOMPARE(failed, QStringList());
        QCOMPARE(addShown, !listMode);
        // Each allowed value is listed once.
        if (listMode)
            QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size());
        // The first language holds the edits, and the lines of the second have to be unchanged.
        QCOMPARE(storedValueLines(attributeId), languages.apply(expected));
    }

    // Yes/no attributes (exactly the two yes/no codes) are refused before
    // the dialog opens; an attribute with both codes and one more value is
    // not. Closing the dialog without OK writes nothing.
    void multivalentYesNoRefused_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("boxes");
        // Refused although the attribute has a value, so the reason is the kind of attribute and
        // not a missing entry.
        QTest::newRow("yes/no") << ClassDictionary::code("YN") << 0
                                << QStringList{QStringLiteral("No yes no field|Yes/No attributes cannot be multivalent!")};
        QTest::newRow("yes, no and one more") << ClassDictionary::code("YN3") << 1 << QStringList();
    }
    void multivalentYesNoRefused()
    {
        QFETCH(QString, property);
        QFETCH(int, shown);
        QFETCH(QStringList, boxes);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const QUuid attributeId = QUuid::createUuid();
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const int column = languages.column;
        // The attribute starts with one of the yes/no codes as its value.
        const QStringList stored = languages.apply({QStringLiteral("L1|1|CAA017")});
        const QModelIndex row = showDictionaryAttribute(plain.at(11), property, attributeId, stored);
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        tree->selectionModel()->select(row.siblingAtColumn(column), QItemSelectionModel::ClearAndSelect);
        // A tick the dialog shows is taken away, then the window closed.
        DialogDriver<OV_MultivalentValuesDialog> driver({[](OV_MultivalentValuesDialog *dialog) {
            auto *table = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"));
            const QModelIndex cell = multivalentRow(dialog, QStringLiteral("CAA017"), true);
            if (cell.isValid())
                table->model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
        }});
        EditorHostAnswers answering({});
        emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                        OV_Actions::InsertMultivalentValues, tree);
        QCOMPARE(answering.boxes, boxes);
        QCOMPARE(driver.shown, shown);
        // Holds for both cases: the refused one did not open, the other was closed without OK.
        QCOMPARE(storedValueLines(attributeId), stored);
    }

    // A double click in the attribute tree opens the values of a class
    // attribute with several values in the language, not of one with a
    // single value.
    void treeDoubleClickOpensMultivalentValues_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("shown");
        // A single value is edited in the cell itself, so the double click opens nothing.
        QTest::newRow("single value") << QStringList{"L1|1|Holz"} << 0;
        QTest::newRow("two values") << QStringList{"L1|1|Holz", "L1|2|Glas 🪟"} << 1;
    }
    void treeDoubleClickOpensMultivalentValues()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, shown);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const int column = languages.column;
        const QUuid attributeId = QUuid::createUuid();
        const QModelIndex row =
            showDictionaryAttribute(plain.at(11), ClassDictionary::code("MAT"), attributeId, languages.apply(stored));
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        tree->selectionModel()->select(row.siblingAtColumn(column), QItemSelectionModel::ClearAndSelect);
        DialogDriver<OV_MultivalentValuesDialog> driver({});
        EditorHostAnswers answering({});
        // This attribute is part of the class, unlike the one in treeDoubleClickOnMultiValued, so
        // its two values share a row and the dialog is the way to reach them.
        emit qobject_cast<OV_TreeView *>(tree)->treeViewDoubleClick(tree);
        QCOMPARE(answering.boxes, QStringList());
        QCOMPARE(driver.shown, shown);
        // Opening and closing the dialog does not change the values.
        QCOMPARE(storedValueLines(attributeId), languages.apply(stored));
    }

    // Clearing a value in the tree, through the cell editor or the
    // delegate's removal request: the value row goes, and with the last
    // value the attribute row as well.
    void attributeValueCleared_data()
    {
        QTest::addColumn<bool>("request");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("left");
        // Number of attribute rows left: 0 once the last value is gone, 1 while another language
        // still has one.
        QTest::addColumn<int>("attributes");
        QTest::newRow("cell editor, only value") << false << QStringList{"L1|1|Zink ⚙"} << QStringList() << 0;
        QTest::newRow("cell editor, other language stays")
            << false << QStringList{"L1|1|Zink ⚙", "L2|1|zinc"} << QStringList{"L2|1|zinc"} << 1;
        QTest::newRow("removal request, only value") << true << QStringList{"L1|1|Zink ⚙"} << QStringList() << 0;
    }
    void attributeValueCleared()
    {
        QFETCH(bool, request);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, left);
        QFETCH(int, attributes);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const int column = languages.column;
        const QUuid attributeId = QUuid::createUuid();
        const QModelIndex row = showDictionaryAttribute(plain.at(10), ClassDictionary::code("MAT"), attributeId,
                                                        languages.apply(stored));
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        const QModelIndex cell = row.siblingAtColumn(column);
        // Makes sure the cell cleared below is the one with the value.
        QCOMPARE(cell.data().toString(), QStringLiteral("Zink ⚙"));
        auto *delegate = qobject_cast<OV_ItemDelegate *>(tree->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        EditorHostAnswers answering({});
        if (request) {
            emit delegate->removeClassificationValue(cell);
        } else {
            // An empty editor stands for a text the user deleted.
            QLineEdit cleared;
            delegate->setModelData(&cleared, tree->model(), cell);
        }
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Counts in the table itself, because storedValueLines() is empty in both cases: with an
        // attribute row without values and without the row.
        const auto attributeRows = [&] {
            return BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ClassificationAttributes WHERE Id = ?"),
                                          {attributeId.toRfc4122()})
                .toInt();
        };
        // The values are waited for first. The attribute row is checked right after, so both have
        // to be gone together.
        QTRY_COMPARE(storedValueLines(attributeId), languages.apply(left));
        QCOMPARE(attributeRows(), attributes);
        QCOMPARE(answering.boxes, QStringList());
    }

    // A value typed into the attribute tree is shown again when the user
    // comes back to the article.
    void attributeValueShownAfterSwitch()
    {
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const QUuid article = plain.at(11);
        const QUuid attributeId = QUuid::createUuid();
        const QString property = ClassDictionary::code("MAT");
        QModelIndex row =
            showDictionaryAttribute(article, property, attributeId, languages.apply({QStringLiteral("L1|1|Zink ⚙")}));
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        const QModelIndex cell = row.siblingAtColumn(languages.column);
        auto *delegate = qobject_cast<OV_ItemDelegate *>(tree->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        EditorHostAnswers answering({});
        QLineEdit typed;
        typed.setText(QStringLiteral("Messing ✓ 🔩"));
        delegate->setModelData(&typed, tree->model(), cell);
        // Waits for the write, so the switch below cannot overtake it.
        QTRY_COMPARE(storedValueLines(attributeId), languages.apply({QStringLiteral("L1|1|Messing ✓ 🔩")}));

        // Another article fills the model with its own rows, so the text seen later is read again
        // and not left over.
        QVERIFY(showArticle(plain.at(10)));
        QVERIFY(showArticle(article));
        // The old index went with the switch, so the row is looked up anew.
        QTRY_VERIFY((row = attributeRow(tree->model(), property)).isValid());
        QTRY_COMPARE(row.siblingAtColumn(languages.column).data().toString(), QStringLiteral("Messing ✓ 🔩"));
        QCOMPARE(answering.boxes, QStringList());
    }

private:
    // The database refuses the operation ("INSERT" or "UPDATE") on rows of
    // the table whose condition on NEW holds; dropped by dropInsertRefusal.
    QString refuseInsertInto(const QString &table, const QString &condition,
                             const QString &operation = QStringLiteral("INSERT"))
    {
        // The trigger has a name of its own and can exist beside the one of refuseUpdateOf. The
        // condition is put in together with the table and the operation in one arg() call, so a
        // percent sign in it is not taken for a placeholder.
        const QString sql = fixture.backend() == BackendFixture::Sqlite
            ? QStringLiteral("CREATE TRIGGER ivEditorHostRefuseInsert BEFORE %3 ON %1 WHEN %2 "
                             "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                  .arg(table, condition, operation)
            : QStringLiteral("CREATE TRIGGER ivEditorHostRefuseInsert BEFORE %3 ON %1 FOR EACH ROW BEGIN "
                             "IF %2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END")
                  .arg(table, condition, operation);
        return BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(), sql);
    }
    // Works for a refused INSERT and a refused UPDATE, since both use the same trigger name.
    QString dropInsertRefusal()
    {
        return BackendFixture::exec(ORV_Db_Controller::instance()->connection().database(),
                                    QStringLiteral("DROP TRIGGER IF EXISTS ivEditorHostRefuseInsert"));
    }

private Q_SLOTS:
    // A refused write changes nothing: in the insert/delete dialog the
    // removal of one entry and the insert of another are undone together,
    // and the failure is shown, not the success box.
    void insertDeleteEntriesFailedSaveWritesNothing()
    {
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const QUuid productId = plain.at(1);
        const QString kept = eanOf(plain.at(2));
        const QString refused = eanOf(plain.at(3));
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM EANList WHERE ArticleId = ? AND EANType = ?"),
                                      {productId.toRfc4122(), eanTypeOf(QStringLiteral("Komponenten"))}),
                 QString());
        // The quantity 2 differs from the 1 of a new entry, so an entry that was deleted and
        // inserted again would show.
        QCOMPARE(BackendFixture::exec(
                     db, QStringLiteral("INSERT INTO EANList (ArticleId, EANType, EAN, Anzahl) VALUES (?, ?, ?, ?)"),
                     {productId.toRfc4122(), eanTypeOf(QStringLiteral("Komponenten")), kept, 2}),
                 QString());
        QCOMPARE(refuseInsertInto(QStringLiteral("EANList"), QStringLiteral("NEW.EAN = '%1'").arg(refused)), QString());
        // Runs when the test ends, also after a failed check, so later tests can insert again.
        const auto dropAgain = qScopeGuard([this] { QCOMPARE(dropInsertRefusal(), QString()); });
        window->reloadArticleList();
        QVERIFY(showArticle(productId));
        DialogDriver<insertDeleteEntriesDialog> driver(
            {[&](insertDeleteEntriesDialog *dialog) {
                 // One removal and one insert in the same save. The insert is refused, and the
                 // removal must be taken back with it.
                 QVERIFY(tickInDialog(dialog, kept, false));
                 QVERIFY(tickInDialog(dialog, refused, true));
                 dialog->findChild<QPushButton *>(QStringLiteral("save_btn"))->click();
             }});
        EditorHostAnswers answering({});
        window->insertDeleteEntries(QStringLiteral("Komponenten"));
        QCOMPARE(driver.shown, 1);
        // A single box: the failure, with no success message before or after it.
        QCOMPARE(answering.boxes.size(), 1);
        QVERIFY2(answering.boxes.first().startsWith(QStringLiteral("Error Saving Komponenten|")),
                 qPrintable(answering.boxes.first()));
        QVERIFY2(answering.boxes.first().contains(QStringLiteral("refused by test")), qPrintable(answering.boxes.first()));
        // The removed entry is still there with its old quantity.
        QCOMPARE(storedEntries(productId, QStringLiteral("Komponenten")), QStringList{kept + QStringLiteral(" x 2")});
    }

    // A failed read of the products to offer offers none and says why in a
    // warning over the dialog.
    void insertDeleteEntriesFailedReadSaysSo()
    {
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(!plain.isEmpty());
        window->reloadArticleList();
        QVERIFY(showArticle(plain.first()));
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Renaming the table makes the query for the products fail without touching the
        // connection.
        const QString hide = QStringLiteral("ALTER TABLE Assortments RENAME TO AssortmentsAway");
        const QString unhide = QStringLiteral("ALTER TABLE AssortmentsAway RENAME TO Assortments");
        QCOMPARE(BackendFixture::exec(db, hide), QString());
        bool hidden = true;
        // The flag keeps the table from being renamed back twice; the step below does it first
        // when it runs.
        const auto back = qScopeGuard([&] {
            if (hidden)
                QCOMPARE(BackendFixture::exec(db, unhide), QString());
        });
        EditorHostAnswers answering({});
        int offered = -1;
        DialogDriver<insertDeleteEntriesDialog> driver({[&](insertDeleteEntriesDialog *dialog) {
            // Waits inside the step until the warning has been answered. The rows are counted
            // after it, when the read has surely failed.
            QTRY_COMPARE(answering.boxes.size(), 1);
            offered = dialog->findChild<QTreeView *>(QStringLiteral("tvArticles"))->model()->rowCount();
            // Done while the dialog is still open, so that what follows its closing finds the
            // table again.
            QCOMPARE(BackendFixture::exec(db, unhide), QString());
            hidden = false;
            dialog->reject();
        }});
        window->insertDeleteEntries(QStringLiteral("Komponenten"));
        QCOMPARE(driver.shown, 1);
        QCOMPARE(offered, 0);
        QCOMPARE(answering.boxes.size(), 1);
        const QString box = answering.boxes.first();
        QVERIFY2(box.startsWith(QStringLiteral("Insert/Delete Entries|The products to offer could not be read; "
                                               "none are offered:\n")),
                 qPrintable(box));
        // The message has to pass on the database's reason, which names the table. Servers may
        // report it in lower case.
        QVERIFY2(box.contains(QStringLiteral("Assortments"), Qt::CaseInsensitive), qPrintable(box));
    }

    // The multivalent dialog writes all or nothing: a refused write undoes
    // the writes of the same OK before it (an insert before a refused
    // update, an insert and an update before a refused delete) and says
    // why; the dialog stays open with its edits, and OK once the database
    // takes the writes again stores them.
    void multivalentFailedWriteWritesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("condition"); // empty: every row of the kind
        QTest::addColumn<QString>("box");
        // With the insert refused nothing was written before it; the next two cases refuse a later
        // write, so that earlier ones have to be undone.
        QTest::newRow("insert refused") << QStringLiteral("INSERT") << QStringLiteral("NEW.Value = 'neu ✓'")
                                        << QStringLiteral("Error|Error while insert into db:\n");
        QTest::newRow("update refused after an insert")
            << QStringLiteral("UPDATE") << QStringLiteral("NEW.Value = 'geändert'")
            << QStringLiteral("Error|Error while insert into db:\n");
        // A delete trigger has no NEW row to put a condition on, so the condition is empty and
        // deleting is refused for the whole table.
        QTest::newRow("delete refused after an insert and an update")
            << QStringLiteral("DELETE") << QString() << QStringLiteral("Error|Error while delete from db:\n");
    }
    void multivalentFailedWriteWritesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, condition);
        QFETCH(QString, box);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const QUuid attributeId = QUuid::createUuid();
        const QStringList stored = languages.apply({QStringLiteral("L1|1|alt"), QStringLiteral("L1|2|weg")});
        const QModelIndex row =
            showDictionaryAttribute(plain.at(11), ClassDictionary::code("MAT"), attributeId, stored);
        QVERIFY(row.isValid());
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        // Turns the refusal on or off and picks the kind that fits the case. The empty condition
        // goes through the fixture's own refusal.
        const auto refuse = [&](bool on) {
            if (condition.isEmpty())
                return BackendFixture::refuseWrites(db, QStringLiteral("AttributesValues"), operation, on);
            return on ? refuseInsertInto(QStringLiteral("AttributesValues"), condition, operation) : dropInsertRefusal();
        };
        QCOMPARE(refuse(true), QString());
        bool refused = true;
        const auto dropAgain = qScopeGuard([&] {
            if (refused)
                QCOMPARE(refuse(false), QString());
        });
        QTreeView *tree = attributeTree();
        tree->selectionModel()->select(row.siblingAtColumn(languages.column), QItemSelectionModel::ClearAndSelect);
        bool openAfterFailure = false;
        QStringList storedWhileOpen;
        using Dialog = OV_MultivalentValuesDialog;
        // One change of each kind: "alt" is changed, "weg" is cleared and so deleted, and "neu ✓"
        // is added. Whatever is refused, the other two must not remain.
        DialogDriver<Dialog> driver({[](Dialog *dialog) {
                                         auto *table = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"));
                                         QVERIFY(table->model()->setData(multivalentRow(dialog, QStringLiteral("alt"), false),
                                                                         QStringLiteral("geändert")));
                                         QVERIFY(table->model()->setData(multivalentRow(dialog, QStringLiteral("weg"), false),
                                                                         QString()));
                                         dialog->findChild<QPushButton *>(QStringLiteral("pbAdd"))->click();
                                         QVERIFY(table->model()->setData(multivalentRow(dialog, QString(), false),
                                                                         QStringLiteral("neu ✓")));
                                         dialog->findChild<QPushButton *>(QStringLiteral("pbOk"))->click();
                                     },
                                     [&](Dialog *dialog) {
                                         openAfterFailure = dialog->isVisible();
                                         // Read between the two OKs: the database must be as it
                                         // was before the first one.
                                         storedWhileOpen = storedValueLines(attributeId);
                                         QCOMPARE(refuse(false), QString());
                                         refused = false;
                                         // The same edits are still in the dialog, so a second OK
                                         // is all it takes to store them.
                                         dialog->findChild<QPushButton *>(QStringLiteral("pbOk"))->click();
                                     }});
        EditorHostAnswers answering({});
        emit editorHost().itemObject().localActionEvent(QStringLiteral("ClassifiAttribs"), QString(), nullptr,
                                                        OV_Actions::InsertMultivalentValues, tree);
        QCOMPARE(driver.shown, 1);
        QCOMPARE(answering.boxes.size(), 1);
        QVERIFY2(answering.boxes.first().startsWith(box), qPrintable(answering.boxes.first()));
        QVERIFY(openAfterFailure);
        QCOMPARE(storedWhileOpen, stored);
        // The cleared value's number is free again for the new one.
        QCOMPARE(storedValueLines(attributeId),
                 languages.apply({QStringLiteral("L1|1|geändert"), QStringLiteral("L1|2|neu ✓")}));
    }

    // In an assortment other than the pool (shown with the pool first: base
    // rows with their variants below) the dialog offers the base articles of
    // the assortment's articles, not the pool articles outside it; ticked
    // ones are added by their EAN.
    void insertDeleteEntriesInAssortment()
    {
        QHash<QUuid, ArticleGenerator::Article> byId;
        for (const ArticleGenerator::Article &article : data.all())
            byId.insert(article.id, article);
        // Assortment articles with distinct usable base articles.
        QList<ArticleGenerator::Article> offered;
        QSet<QUuid> bases;
        for (const ArticleGenerator::Article &article : data.assortment) {
            const ArticleGenerator::Article base = byId.value(article.baseArticleId);
            if (!article.deleted && !base.id.isNull() && base.outerEan.isEmpty() && !base.deleted
                && !base.ean.isEmpty() && !bases.contains(base.id))
                offered.append(article);
            // Done for articles that do not qualify as well, so that "outside" below is a pool
            // article no assortment article is based on.
            bases.insert(article.baseArticleId);
        }
        QVERIFY2(offered.size() >= 3, "too few assortment articles");
        QString outside;
        // The first pool article that would be offered if the dialog looked at the whole pool.
        for (const ArticleGenerator::Article &article : data.pool)
            if (!bases.contains(article.id) && article.outerEan.isEmpty() && !article.deleted && outside.isEmpty())
                outside = article.ean;
        QVERIFY2(!outside.isEmpty(), "every pool article is in the assortment");
        const QString firstBase = byId.value(offered.at(1).baseArticleId).ean;
        const QString secondBase = byId.value(offered.at(2).baseArticleId).ean;

        // The assortment list as stored now: the generator wrote the second
        // assortment after the window read it.
        const QUuid shownBefore = window->currentAssortmentId();
        MainController::instance()->updateAssortmentModel();
        QComboBox *assortments = window->form()->cbAssortments;
        // Searches the combo box's model for the id, -1 when it is not listed. Looked up again
        // when switching back, as rows may have moved.
        const auto indexOf = [assortments](const QUuid &id) {
            for (int i = 0; i < assortments->count(); ++i)
                if (assortments->model()->index(i, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid() == id)
                    return i;
            return -1;
        };
        const int index = indexOf(data.assortmentId);
        QVERIFY(index >= 0);
        // The switch loads another list, so the guard also waits until the old one is back.
        const auto back = qScopeGuard([&] {
            assortments->setCurrentIndex(indexOf(shownBefore));
            QVERIFY(QTest::qWaitFor([&] { return window->currentAssortmentId() == shownBefore; }, 20000));
            QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        });
        assortments->setCurrentIndex(index);
        QTRY_COMPARE(window->currentAssortmentId(), data.assortmentId);
        const ArticleGenerator::Article product = offered.at(0);
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM EANList WHERE ArticleId = ? AND EANType = ?"),
                                      {product.id.toRfc4122(), eanTypeOf(QStringLiteral("Komponenten"))}),
                 QString());
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        // The article is a row below its base article, so it is reached by the path of both.
        QVERIFY(showArticlePath({product.baseArticleId, product.id}));
        // Starts as true, so the check fails if the step did not run.
        bool outsideOffered = true;
        QStringList missing;
        DialogDriver<insertDeleteEntriesDialog> driver(
            {[&](insertDeleteEntriesDialog *dialog) {
                 // Tries to tick the outside product; false means that the dialog does not offer
                 // it.
                 outsideOffered = tickInDialog(dialog, outside, true);
                 for (const QString &ean : {firstBase, secondBase})
                     if (!tickInDialog(dialog, ean, true))
                         missing << ean;
                 dialog->findChild<QPushButton *>(QStringLiteral("save_btn"))->click();
             }});
        EditorHostAnswers answering({});
        window->insertDeleteEntries(QStringLiteral("Komponenten"));
        QCOMPARE(driver.shown, 1);
        QVERIFY(!outsideOffered);
        QCOMPARE(missing, QStringList());
        QCOMPARE(answering.boxes,
                 QStringList{QStringLiteral("Success Saving Komponenten|Adding/Deleting Komponenten to article %1 "
                                            "succeeded.")
                                 .arg(product.ean)});
        // The entries hold the EANs of the base articles, with the quantity 1 of new components.
        QStringList wanted{firstBase + QStringLiteral(" x 1"), secondBase + QStringLiteral(" x 1")};
        wanted.sort();
        QCOMPARE(storedEntries(product.id, QStringLiteral("Komponenten")), wanted);
    }

private:
    // The widgets of the page that take focus by Tab, in the order of the
    // focus chain; none inside another (a combo box's line edit, a view's
    // viewport).
    static QList<QWidget *> focusableFieldsOf(QWidget *page)
    {
        QList<QWidget *> fields;
        // Whether Tab really stops at the widget: it is enabled, would be visible when the page
        // is, and does not hand its focus to another widget.
        const auto takesFocus = [page](QWidget *w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) && !w->focusProxy();
        };
        QWidget *w = page->nextInFocusChain();
        // The focus chain is a ring through the whole window, so the walk ends when it comes back
        // to the page. The limit of 2000 stops it should the page not come up again.
        for (int guard = 0; w != page && guard < 2000; ++guard, w = w->nextInFocusChain()) {
            if (!page->isAncestorOf(w) || !takesFocus(w))
                continue;
            // A child that comes after its field in the chain is dropped, because the field itself
            // is already listed.
            const bool inner = std::any_of(fields.cbegin(), fields.cend(),
                                           [w](QWidget *field) { return field->isAncestorOf(w); });
            if (!inner && !fields.contains(w))
                fields.append(w);
        }
        return fields;
    }

    // Shows the window with the editor page of the view current; the
    // returned guard hides it again.
    auto showEditorPageOf(QWidget *view)
    {
        // Keep the returned guard in a variable: when it is thrown away the window is hidden again
        // at once and real mouse events have no visible target.
        QTabWidget *tabs = window->form()->ArtikelTab;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(view))
                tabs->setCurrentIndex(i);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning() << "main window not exposed";
        return qScopeGuard([this] { window->hide(); });
    }

    // A real double click on the view's cell.
    static void doubleClickCell(QAbstractItemView *view, const QModelIndex &index)
    {
        // The cell has to be in view, since the position below is relative to the viewport and a
        // click outside it would miss the row.
        view->scrollTo(index);
        const QPoint centre = view->visualRect(index).center();
        // A click, then the second press of the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }

private Q_SLOTS:
    // In the window's own editor: the reference lists' context menu offers
    // "Insert/Delete Entry" and a real double click on a row opens the
    // dialog (the components only from their first column).
    void referenceListsFromEditorWindow_data()
    {
        QTest::addColumn<QString>("list");
        // For a double click this is the column that is hit.
        QTest::addColumn<int>("column"); // -1: the context menu's list action
        QTest::addColumn<int>("shown");
        QTest::newRow("components: list action") << QStringLiteral("Komponenten") << -1 << 1;
        QTest::newRow("main article: list action") << QStringLiteral("HauptArtikel") << -1 << 1;
        QTest::newRow("components: double click in the first column") << QStringLiteral("Komponenten") << 0 << 1;
        // Another column of the components can be edited in place, so its double click does not
        // open the dialog.
        QTest::newRow("components: double click in another column") << QStringLiteral("Komponenten") << 1 << 0;
        QTest::newRow("accessories: double click") << QStringLiteral("ZubehoerEAN") << 0 << 1;
        QTest::newRow("cross selling: double click") << QStringLiteral("CrossSelling") << 0 << 1;
    }
    void referenceListsFromEditorWindow()
    {
        QFETCH(QString, list);
        QFETCH(int, column);
        QFETCH(int, shown);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const QUuid productId = plain.at(2);
        const QString listed = eanOf(plain.at(3));
        const QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM EANList WHERE ArticleId = ? AND EANType = ?"),
                                      {productId.toRfc4122(), eanTypeOf(list)}),
                 QString());
        // One entry gives the double click a row to hit and the dialog something to show as
        // ticked.
        QCOMPARE(BackendFixture::exec(
                     db, QStringLiteral("INSERT INTO EANList (ArticleId, EANType, EAN, Anzahl) VALUES (?, ?, ?, ?)"),
                     {productId.toRfc4122(), eanTypeOf(list), listed, 1}),
                 QString());
        window->reloadArticleList();
        QVERIFY(showArticle(productId));
        OV_TableView *view = tableFor(list);
        QVERIFY2(view, qPrintable(list));
        const auto hide = showEditorPageOf(view);
        // Waited for, as a double click on a missing row would do nothing and pass for a dialog
        // that did not open.
        QTRY_COMPARE(view->model()->rowCount(), 1);

        QStringList ticked;
        DialogDriver<insertDeleteEntriesDialog> driver({[&](insertDeleteEntriesDialog *dialog) {
            ticked = tickedInDialog(dialog);
            if (list == QLatin1String("Komponenten"))
                IvTest::shoot(dialog, "list-entries.png");
            dialog->reject();
        }});
        EditorHostAnswers answering({});
        if (column < 0) {
            // Gives back the texts the menu offered, so a missing entry is reported together with
            // what was there.
            const QStringList offered = editorChooseFromContextMenu(view, QStringLiteral("Insert/Delete Entry"));
            QVERIFY2(offered.contains(QStringLiteral("Insert/Delete Entry")), qPrintable(offered.join(QLatin1Char(','))));
        } else {
            // A column that does not exist would make the case without a dialog pass for the wrong
            // reason.
            QVERIFY(column < view->model()->columnCount());
            doubleClickCell(view, view->model()->index(0, column));
        }
        QCOMPARE(answering.boxes, QStringList());
        QCOMPARE(driver.shown, shown);
        if (shown) {
            QCOMPARE(driver.titles, QStringList{QStringLiteral("Orvelo® Itemvault - Insert/Delete %1").arg(list)});
            QCOMPARE(ticked, QStringList{listed});
        }
    }

    // In the window's own editor: the attribute tree's context menu offers
    // "Insert multivalent values", and a real double click on the language
    // cell of an attribute with several values opens them.
    void multivalentValuesFromEditorWindow_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("list action") << false;
        QTest::newRow("double click") << true;
    }
    void multivalentValuesFromEditorWindow()
    {
        QFETCH(bool, doubleClick);
        const QList<QUuid> plain = plainArticlesFromEnd();
        QVERIFY(plain.size() >= 12);
        const Languages languages = shownLanguages();
        QVERIFY(languages.column >= 0);
        const QUuid attributeId = QUuid::createUuid();
        const QString property = ClassDictionary::code("MAT");
        // Two values in the first language, so that the double click applies, and one in the
        // second that must not appear in the dialog.
        const QModelIndex row = showDictionaryAttribute(plain.at(11), property, attributeId,
                                                        languages.apply({"L1|1|Holz", "L1|2|Glas 🪟", "L2|1|wood"}));
        QVERIFY(row.isValid());
        QTreeView *tree = attributeTree();
        const auto hide = showEditorPageOf(tree);
        const QModelIndex cell = row.siblingAtColumn(languages.column);
        // The list action needs the selected cell to know the attribute and the language.
        tree->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);

        QStringList labels;
        QStringList values;
        using Dialog = OV_MultivalentValuesDialog;
        DialogDriver<Dialog> driver({[&](Dialog *dialog) {
            // The labels show which attribute and language the dialog took from the cell.
            labels << dialog->findChild<QLabel *>(QStringLiteral("label_AttCode"))->text()
                   << dialog->findChild<QLabel *>(QStringLiteral("label_Language"))->text();
            QAbstractItemModel *model = dialog->findChild<QTableView *>(QStringLiteral("tvMultivalentValues"))->model();
            for (int i = 0; i < model->rowCount(); ++i)
                values << model->index(i, 0).data().toString();
            values.sort();
            IvTest::shoot(dialog, "multivalent-values.png");
            dialog->reject();
        }});
        EditorHostAnswers answering({});
        if (doubleClick) {
            doubleClickCell(tree, cell);
        } else {
            const QStringList offered = editorChooseFromContextMenu(tree, QStringLiteral("Insert multivalent values"));
            QVERIFY2(offered.contains(QStringLiteral("Insert multivalent values")),
                     qPrintable(offered.join(QLatin1Char(','))));
        }
        QCOMPARE(answering.boxes, QStringList());
        QCOMPARE(driver.shown, 1);
        QCOMPARE(driver.titles, QStringList{QStringLiteral("Orvelo® Itemvault - Multivalent values")});
        QCOMPARE(labels.size(), 2);
        QVERIFY2(labels.first().startsWith(property + QStringLiteral(" - ")), qPrintable(labels.first()));
        QCOMPARE(labels.last(), languages.first);
        // Sorted above, so the order in the dialog does not matter. The value of the second
        // language is missing, as it should be.
        QCOMPARE(values, (QStringList{QStringLiteral("Glas 🪟"), QStringLiteral("Holz")}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
IV_TEST_CLASS(MainWindowEditorHostTest)
#include "tst_mainwindow_editor.moc"
