/*
 * Checks how lists and the controls that depend on them follow the article set on an editor
 * binding. init() builds a chain for each test: the media list's current row decides the source
 * field and the rows of the usage list, whose current row decides the free text field. The tests
 * load articles from a shared test database, put media rows into them in memory, set them on the
 * binding and compare models, current rows, field texts and column widths. Edits run the other
 * way, from field to list row, and are looked for in the article once another article, or none,
 * has been set.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "classsystem/OV_UiClassSystemClassesModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_ListViewSupport.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TextEdit.h"

#include <QSortFilterProxyModel>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QHeaderView>
#include <QTest>

#include <memory>

namespace {

// The model a list shows, behind its sorting proxy.
const QAbstractItemModel *shownSource(const QAbstractItemView *view)
{
    // Gives null for a view whose model is not a sorting proxy, so a comparison with the binding's
    // model fails instead of passing unnoticed.
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(view->model());
    return proxy ? proxy->sourceModel() : nullptr;
}


// Media rows of a test article: source and the free texts of its usages.
struct EditorMediaRow
{
    QString source;
    // Written to both DOKUMENTART and DOKUMENTTYP by addMediaRows(); some tests also use it as the
    // name of a data row.
    QString kind;
    // One usage row is made for each text; an empty list gives a medium without usages.
    QStringList usages;
};

// The rows have one, two and no usages, so the row count of the usage list alone tells which
// medium it belongs to. Several tests index into this list with fixed numbers and expect exactly
// three rows, and the sorting test relies on how the three sources compare.
const QList<EditorMediaRow> &editorMediaRows()
{
    static const QList<EditorMediaRow> rows{
        {QStringLiteral("https://example.org/bild-ä.png"), QStringLiteral("B_00"), {QStringLiteral("Hauptbild 🖼")}},
        {QStringLiteral("C:\\Daten\\Datenblatt.pdf"), QStringLiteral("D_01"),
         {QStringLiteral("Datenblatt"), QStringLiteral("ਪੰਜਾਬੀ ਵਰਤੋਂ")}},
        {QStringLiteral("video.mp4"), QStringLiteral("V_02"), {}},
    };
    return rows;
}

int editorFieldId(const QString &dataDefId, const QString &field)
{
    // Looks the id up by name at each call, so the tests carry no field numbers of their own.
    return OV_DataObjectManager::instance()->detailFieldId(dataDefId, field);
}

// Hands a drop to the view as the drag manager does once the view took it.
class EditorDropTableView : public OV_TableView
{
public:
    using OV_TableView::OV_TableView;
    using OV_TableView::dropEvent;
};

} // namespace

class EditorListsTest : public QObject
{
    Q_OBJECT

private:
    // Builds the record that ties a widget to its data definition. A parent id makes the widget
    // depend on the list with that id; an empty one leaves it directly under the article.
    OV_UiEntry entry(const QString &dataDefId, const QString &listModelId, const QString &parentListModelId)
    {
        OV_UiEntry e = OV_UiEntry::create();
        e.setDataDefId(dataDefId);
        // The serial number keeps list ids apart, also between tests, as it is not reset: the
        // first init() makes ID_Medien0 and ID_Medienverwendung1, the second ends in 2 and 3.
        // Whoever needs a list's id has to take it from the entry. Controls pass an empty id and
        // use up no number.
        if (!listModelId.isEmpty())
            e.setListModelId(listModelId + QString::number(m_entrySerial++));
        e.setParentListModelId(parentListModelId);
        return e;
    }

    // Gives the article its media rows, each with its usage rows.
    void addMedia(Orvelo_Artikel *article, const QList<int> &mainImageRows = {})
    {
        addMediaRows(article, editorMediaRows(), mainImageRows);
    }
    // Turns the plain rows into nested items: the article holds the media list, and each medium
    // holds its usage list. mainImageRows are positions in mediaRows; their order does not matter,
    // and a position without a row marks nothing.
    void addMediaRows(Orvelo_Artikel *article, const QList<EditorMediaRow> &mediaRows,
                      const QList<int> &mainImageRows = {})
    {
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const int mediaNo = manager->dataDefNo(QStringLiteral("Medien"));
        const int usageNo = manager->dataDefNo(QStringLiteral("MedienVerwendung"));
        QList<OrveloItem> media;
        for (const EditorMediaRow &r : mediaRows) {
            OrveloItem row(QStringLiteral("Medien"));
            row.setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("QUELLE")), r.source);
            row.setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("DOKUMENTART")), r.kind);
            row.setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP")), r.kind);
            // The size before the append is the position of the row being built, so the first row
            // is asked for as 0.
            if (mainImageRows.contains(int(media.size())))
                row.setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("KMZMainImage")), true);
            QList<OrveloItem> usages;
            for (const QString &text : r.usages) {
                OrveloItem usage(QStringLiteral("MedienVerwendung"));
                usage.setValue(editorFieldId(QStringLiteral("MedienVerwendung"), QStringLiteral("FREITEXT")), text);
                usages.append(usage);
            }
            // Has to come before the append, which copies the row as it stands; usages set
            // afterwards would miss the article.
            row.setList(usageNo, usages);
            media.append(row);
        }
        // Also runs for no rows at all, so the article then gets an empty list.
        article->setList(mediaNo, media);
    }

    EditorDb m_db;
    QString m_problem;
    // Counts on over the whole run of the class, see entry().
    int m_entrySerial = 0;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    // The four widgets belong to m_form as their parent. The pointers hold from one init() to the
    // following cleanup().
    OV_TableView *m_media = nullptr;
    OV_TableView *m_usage = nullptr;
    OV_LineEdit *m_source = nullptr;
    OV_LineEdit *m_freeText = nullptr;

private slots:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edlist"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const SetUpBoxGuard noBoxes;
        m_form = std::make_unique<QWidget>();
        m_binding = std::make_unique<OV_ItemObject>();
        m_media = new OV_TableView(m_form.get());
        m_usage = new OV_TableView(m_form.get());
        m_source = new OV_LineEdit(m_form.get());
        m_freeText = new OV_LineEdit(m_form.get());
        // Made before the dependent entries, which need its numbered list id as their parent.
        const OV_UiEntry mediaEntry = entry(QStringLiteral("Medien"), QStringLiteral("ID_Medien"), QString());
        const OV_UiEntry usageEntry = entry(QStringLiteral("MedienVerwendung"), QStringLiteral("ID_Medienverwendung"),
                                            mediaEntry.listModelId());
        m_binding->connectTableView(mediaEntry, m_media);
        m_binding->connectTableView(usageEntry, m_usage);
        // Both fields use a list's id as parent: the source field follows the media list, the free
        // text field the usage list. Choosing a medium therefore reaches the free text in two
        // steps.
        m_binding->connectLineEdit(entry(QStringLiteral("MedienQUELLE"), QString(), mediaEntry.listModelId()), m_source);
        m_binding->connectLineEdit(
            entry(QStringLiteral("MedienVerwendungFREITEXT"), QString(), usageEntry.listModelId()), m_freeText);
        m_form->show();
    }
    void cleanup()
    {
        // Destroyed before the form, so that the views and fields it is connected to still exist
        // at that moment.
        m_binding.reset();
        m_form.reset();
    }

    void listsBindByDefinition()
    {
        QVERIFY(m_binding->viewForDataDefId(QStringLiteral("Medien")) == m_media);
        const int mediaNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
        QVERIFY(mediaNo > 0);
        QVERIFY(m_binding->modelForDataDefNo(mediaNo));
        // The view itself holds the sorting proxy, so the binding's model has to be looked for
        // behind it.
        QCOMPARE(shownSource(m_media), m_binding->modelForDataDefNo(mediaNo));
        QCOMPARE(m_usage->parentListModelId(), m_binding->entryForWidget(m_media).listModelId());
        QCOMPARE(m_source->dataDefId(), QStringLiteral("MedienQUELLE"));
        QCOMPARE(m_source->parentDataDefId(), QStringLiteral("Medien"));
    }

    // An article without media: the empty lists show their whole header
    // texts, also after an article with media.
    void emptyListsShowTheirHeaders_data()
    {
        QTest::addColumn<bool>("mediaBefore");
        QTest::newRow("first article") << false;
        QTest::newRow("after an article with media") << true;
    }
    void emptyListsShowTheirHeaders()
    {
        QFETCH(bool, mediaBefore);
        // Widths are read from the real header, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        if (mediaBefore) {
            Orvelo_Artikel *withMedia = m_db.load(m_db.plainId());
            QVERIFY(withMedia);
            addMedia(withMedia);
            m_binding->setArticle(withMedia, Orvelo_Artikel::idFieldId());
        }
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        // Set explicitly, so the test does not depend on what media the loaded article brings
        // along.
        article->setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien")), {});
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        for (OV_TableView *view : {m_media, m_usage}) {
            // Holds for the usage list as well: without a medium there is no parent row that could
            // give it rows.
            QCOMPARE(view->model()->rowCount(), 0);
            const QHeaderView *header = view->horizontalHeader();
            QVERIFY(header->count() > 0);
            for (int c = 0; c < header->count(); ++c) {
                const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
                // Compares the section with the text's width in the header's own font, and names
                // the header text that is cut when it fails.
                QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(text), qPrintable(text));
            }
        }
    }

    void childFollowsParentRow_data()
    {
        QTest::addColumn<int>("mediaRow");
        for (int i = 0; i < editorMediaRows().size(); ++i)
            QTest::newRow(qPrintable(editorMediaRows().at(i).kind)) << i;
    }

    void childFollowsParentRow()
    {
        QFETCH(int, mediaRow);
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        // Marking row 0 gives a known start: this row is current before the test chooses another.
        // For the data row 0 the choice that follows changes nothing, and the values still have to
        // be right.
        addMedia(article, {0});
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->model()->rowCount(), editorMediaRows().size());
        // The main image is current after the article change.
        QCOMPARE(m_media->currentIndex().row(), 0);
        QCOMPARE(m_source->text(), editorMediaRows().at(0).source);

        m_media->setCurrentIndex(m_media->model()->index(mediaRow, 0));
        const EditorMediaRow &expected = editorMediaRows().at(mediaRow);
        QCOMPARE(m_source->text(), expected.source);
        QCOMPARE(m_usage->model()->rowCount(), expected.usages.size());
        // value(0) gives an empty text for the video, which has no usages, and so expects an empty
        // field rather than the text of the medium before.
        QCOMPARE(m_freeText->text(), expected.usages.value(0));
        // Applies to the document row, the one with two usages. Moving within the child list has
        // to change the field below it while the medium stays the same.
        if (expected.usages.size() > 1) {
            m_usage->setCurrentIndex(m_usage->model()->index(1, 0));
            QCOMPARE(m_freeText->text(), expected.usages.at(1));
        }
    }

    void mainImageRowIsCurrent_data()
    {
        QTest::addColumn<QList<int>>("mainImageRows");
        QTest::addColumn<int>("currentRow");

        // -1 is the row of an invalid index and stands for no current row.
        QTest::newRow("no main image") << QList<int>{} << -1;
        QTest::newRow("main image in the middle") << QList<int>{1} << 1;
        QTest::newRow("main image last") << QList<int>{2} << 2;
        // Rows 1 and 2 are marked, whatever the order of the numbers, so "first" means the upper
        // row in the list, not the first number given here.
        QTest::newRow("two marked: the first") << QList<int>{2, 1} << 1;
    }
    void mainImageRowIsCurrent()
    {
        QFETCH(QList<int>, mainImageRows);
        QFETCH(int, currentRow);
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        addMedia(article, mainImageRows);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->currentIndex().row(), currentRow);
        if (currentRow < 0) {
            // No current row also means no selected one, and everything below the list is empty:
            // the field has no text and the usage list no rows.
            QVERIFY(!m_media->selectionModel()->hasSelection());
            QCOMPARE(m_source->text(), QString());
            QCOMPARE(m_usage->model()->rowCount(), 0);
            return;
        }
        // The current row is selected too, and alone; a current index without selection would not
        // pass.
        QCOMPARE(m_media->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(m_source->text(), editorMediaRows().at(currentRow).source);
        QCOMPARE(m_usage->model()->rowCount(), editorMediaRows().at(currentRow).usages.size());
    }

    // A downloaded file is shown instead of its source, unless the medium
    // is a text or a link.
    void downloadedFileShownForFiles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<bool>("showsDownloaded");

        QTest::newRow("picture downloaded") << "JPG" << "B_00/bild-ä.jpg" << true;
        QTest::newRow("document downloaded") << "PDF" << "D_01/datenblatt.pdf" << true;
        // An empty type counts as a file here, so the downloaded name is shown.
        QTest::newRow("no type, downloaded") << "" << "x/bild.png" << true;
        QTest::newRow("link") << "URL" << "l/bild.png" << false;
        QTest::newRow("text") << "STR" << "s/text.txt" << false;
        // With nothing downloaded the field falls back to the source even for a picture.
        QTest::newRow("not downloaded") << "JPG" << "" << false;
    }
    void downloadedFileShownForFiles()
    {
        QFETCH(QString, type);
        QFETCH(QString, downloaded);
        QFETCH(bool, showsDownloaded);
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        addMedia(article, {0});
        const int mediaNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
        // The list is changed outside the article and handed back with setList() before the
        // article is set on the binding, which therefore sees the finished rows.
        QList<OrveloItem> media = article->list(mediaNo);
        // Replaces the type that addMedia() took from the row's kind.
        media[0].setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("DOKUMENTTYP")), type);
        media[0].setValue(editorFieldId(QStringLiteral("Medien"), QStringLiteral("DownloadedFileName")), downloaded);
        article->setList(mediaNo, media);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->currentIndex().row(), 0);
        // The source expected here is the one from editorMediaRows(), which the download does not
        // overwrite.
        const QString expected = showsDownloaded ? downloaded : editorMediaRows().at(0).source;
        QCOMPARE(m_source->text(), expected);
        // Another row shows its own source, the first one its file again.
        m_media->setCurrentIndex(m_media->model()->index(1, 0));
        QCOMPARE(m_source->text(), editorMediaRows().at(1).source);
        m_media->setCurrentIndex(m_media->model()->index(0, 0));
        QCOMPARE(m_source->text(), expected);
    }

    void selectionRememberedAcrossArticles()
    {
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        // No row is marked as main image, so the row found current at the end can only be the
        // remembered one.
        addMedia(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        m_media->setCurrentIndex(m_media->model()->index(2, 0));
        // No article empties the lists and the field, but must not wipe the remembered row: the
        // article set after it gets row 2 again.
        m_binding->setArticle(nullptr, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->model()->rowCount(), 0);
        QCOMPARE(m_source->text(), QString());
        QCOMPARE(m_usage->model()->rowCount(), 0);

        article = m_db.load(m_db.plainId());
        addMedia(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->currentIndex().row(), 2);
        QCOMPARE(m_source->text(), editorMediaRows().at(2).source);
    }

    // Two articles in turn: the list, its current row, the row's control and
    // the child list always show the article just set, whether the row
    // count stays or changes.
    void listsFollowEachArticle_data()
    {
        QTest::addColumn<int>("firstRows");
        QTest::addColumn<int>("secondRows");
        QTest::addColumn<int>("chosenInFirst");
        QTest::addColumn<int>("currentInSecond");

        // Neither article has a main image, so the second one's current row depends on the row
        // chosen in the first. Rows 0 to 2 are remembered by position: 2 chosen out of three stays
        // 2 in a list of three, but has no counterpart in a list of two.
        QTest::newRow("same count, first row") << 3 << 3 << 0 << 0;
        QTest::newRow("same count, remembered row") << 3 << 3 << 2 << 2;
        QTest::newRow("more rows") << 2 << 3 << 1 << 1;
        // Without a main image and a remembered row no row is current.
        QTest::newRow("fewer rows, remembered row gone") << 3 << 2 << 2 << -1;
        // -1 as chosen row means that the test chooses none, as there is no row to choose.
        QTest::newRow("none, then rows") << 0 << 3 << -1 << -1;
        QTest::newRow("rows, then none") << 3 << 0 << 1 << -1;
    }
    void listsFollowEachArticle()
    {
        QFETCH(int, firstRows);
        QFETCH(int, secondRows);
        QFETCH(int, chosenInFirst);
        QFETCH(int, currentInSecond);

        // The second article's rows differ from the first's in every text.
        auto rowsOf = [](int count, const QString &mark) {
            // Puts the mark before each text and adds one usage per medium. The added usage gives
            // even the video a child row, "Verwendung 2", so the usage list is never empty for a
            // current medium. The count must not exceed the three template rows.
            QList<EditorMediaRow> rows;
            for (int i = 0; i < count; ++i) {
                EditorMediaRow row = editorMediaRows().at(i);
                row.source = mark + row.source;
                for (QString &usage : row.usages)
                    usage = mark + usage;
                row.usages.append(mark + QStringLiteral("Verwendung %1").arg(i));
                rows.append(row);
            }
            return rows;
        };
        const QList<EditorMediaRow> first = rowsOf(firstRows, QStringLiteral("eins/"));
        const QList<EditorMediaRow> second = rowsOf(secondRows, QStringLiteral("zwei – 二/"));
        Orvelo_Artikel *one = m_db.load(m_db.plainId());
        Orvelo_Artikel *two = m_db.load(m_db.plainId());
        // Two loads of the same id have to give two objects; with a single one the second set of
        // rows would replace the first and the change of article would test nothing.
        QVERIFY(one && two && one != two);
        addMediaRows(one, first);
        addMediaRows(two, second);

        m_binding->setArticle(one, Orvelo_Artikel::idFieldId());
        if (chosenInFirst >= 0)
            m_media->setCurrentIndex(m_media->model()->index(chosenInFirst, 0));
        m_binding->setArticle(two, Orvelo_Artikel::idFieldId());

        QCOMPARE(m_media->model()->rowCount(), secondRows);
        QCOMPARE(m_media->currentIndex().row(), currentInSecond);
        const int sourceId = editorFieldId(QStringLiteral("Medien"), QStringLiteral("QUELLE"));
        // Reads the items behind the rows and not just the fields, so rows left from the first
        // article are found even when they are not current.
        for (int row = 0; row < secondRows; ++row) {
            auto *item = OV_ListViewSupport::rowItem(m_media->model()->index(row, 0));
            QVERIFY(item);
            QCOMPARE(item->value(sourceId).toString(), second.at(row).source);
        }
        // Without a current medium its field and its usage list have to be empty, also when the
        // first article had filled them.
        if (currentInSecond < 0) {
            QCOMPARE(m_source->text(), QString());
            QCOMPARE(m_usage->model()->rowCount(), 0);
            return;
        }
        const EditorMediaRow &shown = second.at(currentInSecond);
        QCOMPARE(m_source->text(), shown.source);
        QCOMPARE(m_usage->model()->rowCount(), shown.usages.size());
        // The child list makes its first row current by itself, while the media list without a
        // main image or a remembered row stays without one.
        QCOMPARE(m_usage->currentIndex().row(), 0);
        QCOMPARE(m_freeText->text(), shown.usages.first());
        QCOMPARE(m_media->selectionModel()->selectedRows().size(), 1);
        // Selection and current row have to agree; a selection left on the first article's row
        // would show up here.
        QCOMPARE(m_media->selectionModel()->selectedRows().first().row(), currentInSecond);
    }

    // A list scrolled away from its current first row shows that row again
    // after the next article, as the row becomes current once more.
    void nextArticleScrollsToCurrentRow()
    {
        QList<EditorMediaRow> rows;
        // Forty rows are far more than fit into the height of 120 set below, so there is something
        // to scroll.
        for (int i = 0; i < 40; ++i)
            rows.append({QStringLiteral("bild-%1-ö.png").arg(i), QStringLiteral("B_00"), {}});
        Orvelo_Artikel *one = m_db.load(m_db.plainId());
        Orvelo_Artikel *two = m_db.load(m_db.plainId());
        QVERIFY(one && two);
        // Both articles mark row 0, so the current row number is the same before and after the
        // change. The list must scroll even though the number does not move.
        addMediaRows(one, rows, {0});
        addMediaRows(two, rows, {0});
        m_media->resize(300, 120);
        m_binding->setArticle(one, Orvelo_Artikel::idFieldId());
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QScrollBar *bar = m_media->verticalScrollBar();
        // A list that fits completely would make the last check pass without any scrolling.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Scrolling by the bar moves the view but leaves the current row where it was.
        QCOMPARE(m_media->currentIndex().row(), 0);
        m_binding->setArticle(two, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_media->currentIndex().row(), 0);
        QCOMPARE(bar->value(), 0);
    }

    // Sorted by a column the user clicked: the current row, an edit and the
    // detail list of the current row are those of the row the user sees.
    void sortedListWorksOnTheShownRow()
    {
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        // Row 0 of the view must still be the article's row 0 when the column is looked for, so
        // this comes before the sorting.
        addMedia(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QAbstractItemModel *shown = m_media->model();
        QCOMPARE(shown->rowCount(), editorMediaRows().size());
        // The rows keep the article's order until a column is clicked.
        int sourceColumn = -1;
        for (int c = 0; c < shown->columnCount(); ++c)
            if (shown->index(0, c).data().toString() == editorMediaRows().at(0).source)
                sourceColumn = c;
        QVERIFY(sourceColumn >= 0);
        QVERIFY(m_media->isSortingEnabled());
        m_media->sortByColumn(sourceColumn, Qt::DescendingOrder);
        // "video.mp4", "https://…", "C:\…": the article's rows 2, 0, 1.
        const QList<int> articleRowOfShown{2, 0, 1};
        for (int r = 0; r < shown->rowCount(); ++r)
            QCOMPARE(shown->index(r, sourceColumn).data().toString(),
                     editorMediaRows().at(articleRowOfShown.at(r)).source);

        // The detail list and the field follow the shown row.
        m_media->setCurrentIndex(shown->index(2, sourceColumn));
        QCOMPARE(m_source->text(), editorMediaRows().at(1).source);
        QCOMPARE(m_usage->model()->rowCount(), editorMediaRows().at(1).usages.size());
        m_media->setCurrentIndex(shown->index(0, sourceColumn));
        QCOMPARE(m_source->text(), editorMediaRows().at(2).source);
        QCOMPARE(m_usage->model()->rowCount(), 0);

        // An edit of the first shown row changes the list's row 2.
        QVERIFY(shown->setData(shown->index(0, sourceColumn), QStringLiteral("zuletzt 🎬.mp4"), Qt::EditRole));
        // Behind the proxy the rows keep the article's order, so the edit made in shown row 0 has
        // to turn up in the last place and the other two sources unchanged.
        const QAbstractItemModel *list = shownSource(m_media);
        QStringList stored;
        for (int r = 0; r < list->rowCount(); ++r)
            stored << list->index(r, sourceColumn).data().toString();
        QCOMPARE(stored, (QStringList{editorMediaRows().at(0).source, editorMediaRows().at(1).source,
                                      QStringLiteral("zuletzt 🎬.mp4")}));
    }

    // A field shown by controls of two kinds (one binding record): both show
    // the current row's value, for each row and after the next article.
    void controlsOfOneFieldShowTheRow_data()
    {
        QTest::addColumn<int>("mediaRow");
        for (int i = 0; i < editorMediaRows().size(); ++i)
            QTest::newRow(qPrintable(editorMediaRows().at(i).source)) << i;
    }
    void controlsOfOneFieldShowTheRow()
    {
        QFETCH(int, mediaRow);
        auto *sourceText = new OV_TextEdit(m_form.get());
        // The list id carries a serial number, so it is read back from the binding's entry for the
        // media list. With this parent the second control depends on the same current row as
        // m_source.
        m_binding->connectTextEdit(
            entry(QStringLiteral("MedienQUELLE"), QString(), m_binding->entryForWidget(m_media).listModelId()),
            sourceText);
        Orvelo_Artikel *one = m_db.load(m_db.plainId());
        Orvelo_Artikel *two = m_db.load(m_db.plainId());
        QVERIFY(one && two);
        addMedia(one);
        // Changed copies of the same rows: the count stays at three and each source differs, so a
        // control that missed the change of article still shows a text without "zwei/".
        QList<EditorMediaRow> others = editorMediaRows();
        for (EditorMediaRow &row : others)
            row.source = QStringLiteral("zwei/") + row.source;
        addMediaRows(two, others);

        m_binding->setArticle(one, Orvelo_Artikel::idFieldId());
        m_media->setCurrentIndex(m_media->model()->index(mediaRow, 0));
        QCOMPARE(m_source->text(), editorMediaRows().at(mediaRow).source);
        QCOMPARE(sourceText->toPlainText(), editorMediaRows().at(mediaRow).source);
        // No row is chosen for the second article. It has no main image either, so the row chosen
        // before stays current, and both controls have to show its new text.
        m_binding->setArticle(two, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_source->text(), others.at(mediaRow).source);
        QCOMPARE(sourceText->toPlainText(), others.at(mediaRow).source);
    }

    // The classification list for two articles in turn: refilled in place
    // when its row count stays, else reset. It shows the second article's
    // records, its first row is current and announced (what follows the
    // current class, the attribute tree, follows the article), and the rows
    // are the second article's records.
    void classificationListFollowsEachArticle_data()
    {
        QTest::addColumn<QStringList>("firstCodes");
        QTest::addColumn<QStringList>("secondCodes");
        QTest::addColumn<int>("chosenInFirst");

        QTest::newRow("same count, first row") << QStringList{QStringLiteral("27-01"), QStringLiteral("27-02")}
                                               << QStringList{QStringLiteral("AA-ä"), QStringLiteral("BB-二")} << 0;
        QTest::newRow("same count, second row chosen")
            << QStringList{QStringLiteral("27-01"), QStringLiteral("27-02")}
            << QStringList{QStringLiteral("AA-ä"), QStringLiteral("BB-二")} << 1;
        QTest::newRow("more rows") << QStringList{QStringLiteral("27-01")}
                                   << QStringList{QStringLiteral("AA-ä"), QStringLiteral("BB-🙂")} << 0;
        QTest::newRow("fewer rows, chosen row gone")
            << QStringList{QStringLiteral("27-01"), QStringLiteral("27-02")} << QStringList{QStringLiteral("AA-ä")}
            << 1;
        QTest::newRow("rows, then none") << QStringList{QStringLiteral("27-01")} << QStringList{} << 0;
    }
    void classificationListFollowsEachArticle()
    {
        QFETCH(QStringList, firstCodes);
        QFETCH(QStringList, secondCodes);
        QFETCH(int, chosenInFirst);

        // Made after the form was shown, and a child added to a visible parent stays hidden until
        // it is shown itself.
        auto *classes = new OV_TableView(m_form.get());
        m_binding->connectTableView(entry(QStringLiteral("Classification"), QStringLiteral("classification"), QString()),
                                    classes);
        classes->show();
        const int classificationNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Classification"));
        QVERIFY(classificationNo > 0);
        // Builds one record per code, each with a new id. The system names are the same for both
        // articles, so the codes and ids are what tells the records apart.
        auto recordsOf = [](const QUuid &article, const QStringList &codes) {
            QList<OrveloItem> records;
            for (int i = 0; i < codes.size(); ++i) {
                OrveloItem record(QStringLiteral("Classification"));
                record.setValue(QStringLiteral("Id"), QUuid::createUuid());
                record.setValue(QStringLiteral("ArticleId"), article);
                record.setValue(QStringLiteral("System"), QStringLiteral("System %1 – Ü").arg(i));
                record.setValue(QStringLiteral("GroupId"), codes.at(i));
                record.setState(OrveloItem::StateUnchanged);
                records.append(record);
            }
            return records;
        };
        // Two separate objects of one article, as the lists are set on both before either reaches
        // the binding.
        Orvelo_Artikel *one = m_db.load(m_db.plainId());
        Orvelo_Artikel *two = m_db.load(m_db.plainId());
        QVERIFY(one && two && one != two);
        one->setList(classificationNo, recordsOf(one->value(Orvelo_Artikel::idFieldId()).toUuid(), firstCodes));
        // Kept aside because the ids are random; the rows shown later are compared with these
        // records.
        const QList<OrveloItem> second = recordsOf(two->value(Orvelo_Artikel::idFieldId()).toUuid(), secondCodes);
        two->setList(classificationNo, second);

        m_binding->setArticle(one, Orvelo_Artikel::idFieldId());
        QAbstractItemModel *model = classes->model();
        QVERIFY(model);
        // At least as many rows as codes, since the list may hold further rows behind the
        // article's own.
        QVERIFY(model->rowCount() >= firstCodes.size());
        classes->setCurrentIndex(model->index(chosenInFirst, 0));
        // Starts after the row was chosen, so what it collects comes from the change of article
        // alone.
        QSignalSpy announced(m_binding.get(), &OV_ItemObject::currentClassificationChanged);
        m_binding->setArticle(two, Orvelo_Artikel::idFieldId());

        // The article's records first (class systems of the database follow
        // as empty rows).
        QVERIFY(model->rowCount() >= second.size());
        for (int row = 0; row < second.size(); ++row) {
            // Column 2 is where the list shows the GroupId.
            QCOMPARE(model->index(row, 2).data().toString(), secondCodes.at(row));
            // The row gives a pointer to its record. Comparing the id shows that the row refers to
            // the second article's record and not merely displays its code.
            auto *record = model->index(row, 0).data(OV_UiClassSystemClass::FieldRecord).value<OrveloItem *>();
            QVERIFY(record);
            QCOMPARE(record->value(QStringLiteral("Id")).toUuid(), second.at(row).value(QStringLiteral("Id")).toUuid());
        }
        // Possible when the second article has no records and no empty system rows follow either;
        // then there is nothing to be current or announced.
        if (model->rowCount() == 0) {
            QVERIFY(!classes->currentIndex().isValid());
            return;
        }
        QCOMPARE(classes->currentIndex().row(), 0);
        // Needed even where row 0 was current before: the number stays the same but the class
        // behind it is another.
        QVERIFY(!announced.isEmpty());
        // The last announcement counts, as earlier ones may belong to a state during the refill.
        const QModelIndex last = announced.last().at(0).value<QModelIndex>();
        QCOMPARE(last.row(), 0);
        // value(0) gives an empty code when the second article has no records; the first row is
        // then one of the empty system rows.
        QCOMPARE(last.data(OV_UiClassSystemClass::FieldClassCode).toString(), secondCodes.value(0));
    }

    // Column widths follow the rows' contents. A list on a hidden page takes
    // them when it is shown: the same widths a list shown all along has, also
    // when the article it was hidden for had no rows after one that had.
    void hiddenListTakesContentWidthsWhenShown_data()
    {
        // One article is set for each number, with that many media rows: {3, 0, 1} sets three
        // articles in turn.
        QTest::addColumn<QList<int>>("rowCounts");
        QTest::addColumn<bool>("shownBetween");
        QTest::addColumn<bool>("lastIsMainImage");

        // Without a main image no row is current; with one, it is.
        for (const bool main : {false, true}) {
            // Each case runs twice, and the suffix keeps the names of the data rows apart.
            const char *suffix = main ? ", main image" : "";
            QTest::addRow("one article%s", suffix) << QList<int>{3} << false << main;
            QTest::addRow("rows, then none%s", suffix) << QList<int>{3, 0} << false << main;
            QTest::addRow("rows, none, fewer rows%s", suffix) << QList<int>{3, 0, 1} << false << main;
            QTest::addRow("none, then rows%s", suffix) << QList<int>{0, 2} << false << main;
            QTest::addRow("shown, hidden, rows then none%s", suffix) << QList<int>{1, 3, 0} << true << main;
            QTest::addRow("long rows, then short ones%s", suffix) << QList<int>{3, 1} << false << main;
        }
    }
    void hiddenListTakesContentWidthsWhenShown()
    {
        QFETCH(QList<int>, rowCounts);
        QFETCH(bool, shownBetween);
        QFETCH(bool, lastIsMainImage);

        // A second media list on a page of its own, hidden, and the
        // reference list, shown all along.
        auto *page = new QWidget(m_form.get());
        // Its parent is the page, so hiding the page hides the list without touching the list's
        // own state.
        auto *hidden = new OV_TableView(page);
        m_binding->connectTableView(entry(QStringLiteral("Medien"), QStringLiteral("ID_MedienSeite"), QString()),
                                    hidden);
        page->hide();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The reference must be visible, else two hidden lists would be compared with each other.
        QVERIFY(m_media->isVisible());

        auto widths = [](const QTableView *view) {
            QList<int> result;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                result.append(view->columnWidth(c));
            return result;
        };
        // The first cell text its column cuts, empty when all fit.
        auto cutText = [](const QTableView *view) {
            const QAbstractItemModel *model = view->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QString text = model->index(r, c).data().toString();
                    if (view->columnWidth(c) < view->fontMetrics().horizontalAdvance(text))
                        return text;
                }
            }
            return QString();
        };
        for (qsizetype step = 0; step < rowCounts.size(); ++step) {
            // Each article's texts are longer than the next one's.
            QList<EditorMediaRow> rows;
            // The filler shrinks by 12 characters per article: 36, 24 and 12 for three of them.
            // Widths kept from an earlier article would be too wide for the later one, which the
            // comparison with the visible list brings out.
            const QString filler(int(rowCounts.size() - step) * 12, QChar(0x00C4));
            for (int i = 0; i < rowCounts.at(step); ++i) {
                EditorMediaRow row = editorMediaRows().at(i);
                row.source = filler + row.source;
                row.kind = filler + row.kind;
                rows.append(row);
            }
            Orvelo_Artikel *article = m_db.load(m_db.plainId());
            QVERIFY(article);
            // Marks the last row. For an article without rows this gives -1, which matches no row.
            addMediaRows(article, rows, lastIsMainImage ? QList<int>{int(rows.size()) - 1} : QList<int>());
            m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
            // The visible list has to fit its texts after each article, otherwise it would be no
            // measure for the hidden one.
            QCOMPARE(cutText(m_media), QString());
            // Shows the list once with the first article and hides it again, so the later articles
            // meet a list that already has widths to outgrow.
            if (shownBetween && step == 0) {
                page->show();
                QCOMPARE(widths(hidden), widths(m_media));
                page->hide();
            }
        }
        page->show();
        QVERIFY(hidden->isVisible());
        // Both lists stand on the same model, so different widths can't come from different rows.
        QCOMPARE(shownSource(hidden), shownSource(m_media));
        QCOMPARE(widths(hidden), widths(m_media));
        QCOMPARE(cutText(hidden), QString());
    }

    void insertDeleteAskForAlternativeItems_data()
    {
        QTest::addColumn<bool>("variant");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("ownRowsStored");

        const QString question = QStringLiteral("Edit alternative data|You are creating alternative items. Continue?");
        // Passed as numbers, as the closer of the boxes takes the answer as an int.
        const int yes = int(QMessageBox::Yes);
        const int no = int(QMessageBox::No);
        // Three media rows: the plain article's own, the variant's inherited from its base.
        QTest::newRow("plain insert") << false << false << yes << QStringList() << 4 << 4;
        QTest::newRow("plain delete") << false << true << yes
                                      << QStringList{QStringLiteral("Delete entries|Delete 1 selected entries?")} << 2
                                      << 2;
        QTest::newRow("variant insert declined") << true << false << no << QStringList{question} << 3 << -1;
        // Accepting starts a list of the variant's own that holds just the new row: 1 row shown
        // and 1 stored, not the three inherited ones plus one.
        QTest::newRow("variant insert accepted") << true << false << yes << QStringList{question} << 1 << 1;
        // -1 for the stored rows means that the article must have no list of its own; the three
        // rows still shown are the inherited ones.
        QTest::newRow("variant delete declined") << true << true << no << QStringList{question} << 3 << -1;
    }

    void insertDeleteAskForAlternativeItems()
    {
        QFETCH(bool, variant);
        QFETCH(bool, deleting);
        QFETCH(int, answer);
        QFETCH(QStringList, expectedBoxes);
        QFETCH(int, rowsAfter);
        QFETCH(int, ownRowsStored);

        const int mediaNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
        Orvelo_Artikel *article = m_db.load(variant ? m_db.variantId() : m_db.plainId());
        QVERIFY(article);
        if (variant) {
            // The base has to be loaded along with the variant, as its rows are what the variant
            // shows.
            QVERIFY(m_db.loaded(m_db.baseId()));
            // The rows go into the base and not into the variant, which makes them inherited ones
            // for the test.
            addMedia(m_db.loaded(m_db.baseId()));
        } else {
            addMedia(article);
        }
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_binding->isAlternativeMode(), variant);
        // Own or inherited, the list shows three rows before the action, which is the start for
        // the expected counts.
        QCOMPARE(m_media->model()->rowCount(), editorMediaRows().size());

        // Has to exist before the action, because a message box would otherwise wait for an answer
        // and block the test.
        EditorBoxCloser boxes(answer);
        // Gives the deletion its one entry, as named in the text of the expected box.
        m_media->selectRow(1);
        if (deleting)
            m_media->deleteSelectedEntries();
        else
            m_media->insertEntry();
        QCOMPARE(boxes.boxes, expectedBoxes);
        QCOMPARE(m_media->model()->rowCount(), rowsAfter);

        // Leaving the article stores what became its own rows; a declined
        // question leaves it without a list of its own.
        m_binding->setArticle(nullptr, Orvelo_Artikel::idFieldId());
        bool own = false;
        const QList<OrveloItem> rows = article->list(mediaNo, &own);
        if (ownRowsStored < 0) {
            // The number of rows alone can't tell the cases apart, as list() also gives the
            // inherited rows; the missing entry in dynamicLists() shows that none became the
            // variant's own.
            QVERIFY(!article->dynamicLists().contains(mediaNo));
            QCOMPARE(rows.size(), editorMediaRows().size()); // still the base's
        } else {
            QCOMPARE(rows.size(), ownRowsStored);
        }
    }

    void massChangeFromRowControlNamesTheRow()
    {
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        addMedia(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        m_media->setCurrentIndex(m_media->model()->index(1, 0));
        // Taken before the menu is used, so the item the signal reports can be compared with it as
        // the same object, not just by value.
        OrveloItem *current = OV_ListViewSupport::rowItem(m_media->currentIndex());
        QVERIFY(current);

        QList<OrveloItem *> seen;
        QStringList inputs;
        connect(m_binding.get(), &OV_ItemObject::massDataChange, this,
                [&](const QString &, const QString &, OV_DataDefinitionParameterList *, const QString &input) {
                    // Asked inside the handler, because the row item is there only while the
                    // signal is being handled; after it the binding gives null, as the last check
                    // shows.
                    seen.append(m_binding->massChangeRowItem());
                    inputs.append(input);
                });
        editorChooseFromContextMenu(m_source, QStringLiteral("Mass data change"));
        QCOMPARE(seen, QList<OrveloItem *>{current});
        // The input offered for the mass change is the current row's source, taken from the field
        // the menu was opened on.
        QCOMPARE(inputs, QStringList{editorMediaRows().at(1).source});
        QCOMPARE(m_binding->massChangeRowItem(), nullptr);
    }

    void modelErrorsAreShown()
    {
        const int mediaNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
        auto *model = qobject_cast<OV_ItemModelBase *>(m_binding->modelForDataDefNo(mediaNo));
        QVERIFY(model);
        EditorBoxCloser boxes;
        // Raised directly on the model, without a failing write. The recorded box holds a title
        // and the message; the details and the number are not in it.
        emit model->error(QStringLiteral("Zeile nicht gespeichert"), QStringLiteral("Details"), 7);
        QCOMPARE(boxes.boxes, QStringList{QStringLiteral("Model error|Zeile nicht gespeichert")});
    }

    void rowControlWithoutCurrentRowWritesNothing()
    {
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        // Nothing is chosen and there is no row to choose, so the field has no item to write to.
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId()); // no media rows
        QCOMPARE(m_media->model()->rowCount(), 0);
        EditorBoxCloser boxes;
        m_source->setText(QStringLiteral("neu.png"));
        // setText() leaves a line edit unmodified. The flag is set by hand and the signal emitted,
        // so the binding sees what it would see after typing and leaving the field.
        m_source->setModified(true);
        emit m_source->editingFinished();
        QCOMPARE(boxes.boxes.size(), 1);
        // The quoted name that follows is left open and not part of the comparison.
        QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("No entry selected|Please select an entry from '")),
                 qPrintable(boxes.boxes.first()));
        // The refused text must not stay in the field, where it would look like a stored value,
        // and no row may be made for it either.
        QCOMPARE(m_source->text(), QString());
        QCOMPARE(article->list(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"))).size(), 0);
    }

    void rowControlEditsCurrentRow()
    {
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        QVERIFY(article);
        addMedia(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        m_media->setCurrentIndex(m_media->model()->index(1, 0));
        m_source->setText(QStringLiteral("D:/neu/Datenblatt 2.pdf"));
        m_source->setModified(true);
        // The binding takes the text over when editing is finished, so the checks below come after
        // this signal.
        emit m_source->editingFinished();
        const int sourceId = editorFieldId(QStringLiteral("Medien"), QStringLiteral("QUELLE"));
        // The edit is first looked for in the list's row; the article itself is checked further
        // down, after it was left.
        QCOMPARE(OV_ListViewSupport::rowItem(m_media->currentIndex())->value(sourceId).toString(),
                 QStringLiteral("D:/neu/Datenblatt 2.pdf"));
        // The other rows keep their values.
        QCOMPARE(OV_ListViewSupport::rowItem(m_media->model()->index(0, 0))->value(sourceId).toString(),
                 editorMediaRows().at(0).source);

        // Leaving the article writes the edited rows into it.
        m_binding->setArticle(nullptr, Orvelo_Artikel::idFieldId());
        const QList<OrveloItem> rows =
            article->list(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien")));
        // Same number of rows, with the new source in row 1 and the neighbour untouched: the edit
        // replaced a value and added no row.
        QCOMPARE(rows.size(), editorMediaRows().size());
        QCOMPARE(rows.at(1).value(sourceId).toString(), QStringLiteral("D:/neu/Datenblatt 2.pdf"));
        QCOMPARE(rows.at(2).value(sourceId).toString(), editorMediaRows().at(2).source);
    }

    void doubleClickAndDropRelays_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<bool>("acceptDrops");
        QTest::addColumn<bool>("doubleClickRelayed");

        // The two switches are independent: the definition decides whether a double click is
        // passed on, the entry whether drops are taken, so both values of the second are tried
        // with each definition.
        QTest::newRow("reference list taking drops") << "ZubehoerEAN" << true << true;
        QTest::newRow("reference list without drops") << "ZubehoerEAN" << false << true;
        QTest::newRow("media list taking drops") << "Medien" << true << false;
        QTest::newRow("media list without drops") << "Medien" << false << false;
    }
    void doubleClickAndDropRelays()
    {
        QFETCH(QString, dataDefId);
        QFETCH(bool, acceptDrops);
        QFETCH(bool, doubleClickRelayed);

        auto *view = new EditorDropTableView(m_form.get());
        OV_UiEntry e = entry(dataDefId, QStringLiteral("ID_Relay"), QString());
        e.setValue(OV_UiEntry::UiAcceptDropsRole, acceptDrops);
        view->setAcceptDrops(!acceptDrops); // the binding decides, whatever was set before
        m_binding->connectTableView(e, view);
        QCOMPARE(view->dataDefId(), dataDefId);

        QSignalSpy clicks(m_binding.get(), &OV_ItemObject::tableViewDoubleClicked);
        QSignalSpy drops(m_binding.get(), &OV_ItemObject::mimeDataDroped);
        // An invalid index is enough, as the relay passes on the list's definition id and needs no
        // row.
        Q_EMIT view->doubleClicked(QModelIndex());
        QCOMPARE(clicks.count(), doubleClickRelayed ? 1 : 0);
        if (doubleClickRelayed)
            QCOMPARE(clicks.at(0).at(0).toString(), dataDefId);

        QCOMPARE(view->acceptDrops(), acceptDrops);
        // Checked on the viewport too, as that is the widget inside a scroll area that receives
        // the drops.
        QCOMPARE(view->viewport()->acceptDrops(), acceptDrops);
        QCOMPARE(view->dragDropMode(),
                 acceptDrops ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop);
        QMimeData mime;
        mime.setText(QStringLiteral("4006381333931"));
        // Lives on the stack with its mime data; both last until the end of the test, so the
        // pointer kept by the spy stays valid for the comparison.
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Called directly, past the check Qt makes before it delivers a drop. A list without drops
        // therefore has to keep quiet by itself.
        view->dropEvent(&drop);
        QCOMPARE(drops.count(), acceptDrops ? 1 : 0);
        if (acceptDrops) {
            QCOMPARE(drops.at(0).at(0).toString(), dataDefId);
            // Compares addresses: the signal hands on the very mime data of the event, and the
            // model beside it is the one the view shows, not the one behind the proxy.
            QCOMPARE(drops.at(0).at(1).value<const QMimeData *>(), &mime);
            QCOMPARE(drops.at(0).at(2).value<QAbstractItemModel *>(), view->model());
        }
    }
};

IV_TEST_CLASS(EditorListsTest)

#include "tst_editor_lists.moc"
