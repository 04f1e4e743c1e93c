// The editor's media list on the run's back end: the article's main image
// is current, choosing a main image (check box column or the row's check
// box) leaves exactly one, written with the article in one transaction, and
// a refused write leaves database and list as they were.

#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_ListViewSupport.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "models/OV_MediaObjectModel.h"

#include <QTest>

#include <memory>

namespace {

// Sequences run from 1 to this number in storeMedia() and stored(), and the expected lists in the
// data table hold one entry per row, so a change here needs new expected lists too.
const int kMediaRows = 3;

// How the main image is chosen in the editor.
enum class Choice { CheckColumn, RowCheckBox };

} // namespace

// This has to stand at global scope, outside the unnamed namespace. The enum travels through
// QVariant when the data table stores it and QFETCH reads it back.
Q_DECLARE_METATYPE(Choice)

class EditorMediaDbTest : public QObject
{
    Q_OBJECT

private:
    // The rows of the plain article: KMZ pictures, those in `main` marked
    // as main image with order 1.
    QString storeMedia(const QList<int> &main)
    {
        // Rows left by an earlier data row go first, so sequences 1 to 3 exist once. The error
        // text doubles as the loop guard below: empty means success, and the first failure ends
        // the loop and is returned.
        QString error = m_db.exec(QStringLiteral("DELETE FROM Medien WHERE ArticleId = ?"), {m_db.plainId()});
        Orvelo_Medien_DB_Object table;
        table.setConnection(m_db.articles()->connection());
        // `main` holds row indexes from 0, while Sequence counts from 1: {1, 2} marks sequences 2
        // and 3.
        for (int r = 0; r < kMediaRows && error.isEmpty(); ++r) {
            Orvelo_Medien row;
            row.setValue(Orvelo_Medien::FieldArticleId, m_db.plainId());
            row.setValue(Orvelo_Medien::FieldSequence, r + 1);
            row.setValue(Orvelo_Medien::FieldDokumentArt, QStringLiteral("B_KMZ"));
            row.setValue(Orvelo_Medien::FieldDokumentTyp, QStringLiteral("JPG"));
            row.setValue(Orvelo_Medien::FieldQuelle, QStringLiteral("bild-%1.jpg").arg(r));
            row.setValue(QStringLiteral("DownloadedFileName"), QStringLiteral("BILD-%1.JPG").arg(r));
            row.setValue(OV_MediaObjectModel::FieldMainImage, main.contains(r));
            // Rows that are not main images get no order at all, which stored() prints as an empty
            // last part, as in "1:0:".
            if (main.contains(r))
                row.setValue(OV_MediaObjectModel::FieldOrder, 1);
            if (!table.insertItem(row))
                error = table.lastError();
        }
        return error;
    }
    // "Sequence:main:order" of every stored row, by sequence.
    QStringList stored()
    {
        QStringList rows;
        for (int r = 1; r <= kMediaRows; ++r) {
            const QString where = QStringLiteral(" FROM Medien WHERE ArticleId = ? AND Sequence = ?");
            const QVariant main = m_db.scalar(QStringLiteral("SELECT KMZMainImage") + where, {m_db.plainId(), r});
            const QVariant order = m_db.scalar(QStringLiteral("SELECT REIHENFOLGE") + where, {m_db.plainId(), r});
            // A null order becomes an empty string, so it stays distinct from an order of 0.
            rows.append(QStringLiteral("%1:%2:%3").arg(r).arg(main.toInt()).arg(order.isNull() ? QString() : order.toString()));
        }
        return rows;
    }
    // The same of the rows the list shows, by sequence.
    QStringList shown()
    {
        // The map sorts by sequence, so the result does not depend on the order of rows in the
        // view and can be compared directly with stored().
        QMap<int, QString> bySequence;
        for (int r = 0; r < m_view->model()->rowCount(); ++r) {
            const OrveloItem *item = OV_ListViewSupport::rowItem(m_view->model()->index(r, 0));
            // A missing item yields a one-entry list with the row number, which then shows up in
            // the failed comparison.
            if (!item)
                return {QStringLiteral("row %1 without item").arg(r)};
            // The item may hold an unset order as null or as empty text. Both print as empty, to
            // match the null in the database.
            const QVariant order = item->value(OV_MediaObjectModel::FieldOrder);
            bySequence.insert(item->value(Orvelo_Medien::FieldSequence).toInt(),
                              QStringLiteral("%1:%2:%3")
                                  .arg(item->value(Orvelo_Medien::FieldSequence).toInt())
                                  .arg(int(item->value(OV_MediaObjectModel::FieldMainImage).toBool()))
                                  .arg(order.isNull() || order.toString().isEmpty() ? QString() : order.toString()));
        }
        return bySequence.values();
    }
    // Returns -1 when no row is current, the same value the data table uses in currentBefore.
    int sequenceOfCurrent()
    {
        const OrveloItem *item = OV_ListViewSupport::rowItem(m_view->currentIndex());
        return item ? item->value(Orvelo_Medien::FieldSequence).toInt() : -1;
    }
    QModelIndex rowOfSequence(int sequence, int column)
    {
        for (int r = 0; r < m_view->model()->rowCount(); ++r) {
            const QModelIndex index = m_view->model()->index(r, column);
            const OrveloItem *item = OV_ListViewSupport::rowItem(index);
            if (item && item->value(Orvelo_Medien::FieldSequence).toInt() == sequence)
                return index;
        }
        // An invalid index has no item flags, so the test's check for Qt::ItemIsUserCheckable
        // fails if the sequence is not in the list.
        return {};
    }

    EditorDb m_db;
    QString m_problem;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    // Both widgets are children of m_form and are deleted with it. The pointers are valid only
    // between init() and cleanup().
    OV_TableView *m_view = nullptr;
    OV_CheckBox *m_mainBox = nullptr;
    int m_entrySerial = 0;

private slots:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edmedia"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }
    // Form, binding and widgets are built anew for each test and each data row; only the database
    // and the serial number live on.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const SetUpBoxGuard noBoxes;
        m_form = std::make_unique<QWidget>();
        m_binding = std::make_unique<OV_ItemObject>();
        m_binding->setTableObject(m_db.articles());
        m_view = new OV_TableView(m_form.get());
        m_mainBox = new OV_CheckBox(m_form.get());
        OV_UiEntry list = OV_UiEntry::create();
        list.setDataDefId(QStringLiteral("Medien"));
        // A list id is taken once per process.
        list.setListModelId(QStringLiteral("ID_Medien%1").arg(m_entrySerial++));
        m_binding->connectTableView(list, m_view);
        OV_UiEntry box = OV_UiEntry::create();
        box.setDataDefId(QStringLiteral("MedienKMZMainImage"));
        // This ties the check box to the list connected above, so the list needs its id before
        // this line. The box then stands for the list's current row.
        box.setParentListModelId(list.listModelId());
        m_binding->connectCheckBox(box, m_mainBox);
        m_form->show();
    }
    void cleanup()
    {
        // The binding goes first, while the view and check box it was connected to still exist;
        // the form deletes them.
        m_binding.reset();
        m_form.reset();
    }

    void listIsTheMediaModel()
    {
        const int mediaNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
        QVERIFY(dynamic_cast<OV_MediaObjectModel *>(m_binding->modelForDataDefNo(mediaNo)));
    }

    void choosingMainImageLeavesOne_data()
    {
        // mainBefore uses row indexes from 0, but currentBefore and chosen are sequences from 1.
        // With {1, 2} the marked sequences are 2 and 3, and 2 is expected to be current.
        QTest::addColumn<QList<int>>("mainBefore");
        QTest::addColumn<int>("currentBefore");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("after");

        const QStringList twoMarked{QStringLiteral("1:0:"), QStringLiteral("2:1:1"), QStringLiteral("3:1:1")};
        // Choosing sequence 1 gives it order 1 and takes both the mark and the order from 2 and 3.
        const QStringList firstChosen{QStringLiteral("1:1:1"), QStringLiteral("2:0:"), QStringLiteral("3:0:")};
        QTest::newRow("two marked, check column") << QList<int>{1, 2} << 2 << Choice::CheckColumn << 1 << false
                                                  << firstChosen;
        QTest::newRow("two marked, row check box") << QList<int>{1, 2} << 2 << Choice::RowCheckBox << 1 << false
                                                   << firstChosen;
        QTest::newRow("one marked, another chosen")
            << QList<int>{2} << 3 << Choice::CheckColumn << 2 << false
            << QStringList{QStringLiteral("1:0:"), QStringLiteral("2:1:1"), QStringLiteral("3:0:")};
        QTest::newRow("none marked, row check box")
            << QList<int>{} << -1 << Choice::RowCheckBox << 3 << false
            << QStringList{QStringLiteral("1:0:"), QStringLiteral("2:0:"), QStringLiteral("3:1:1")};
        QTest::newRow("write refused") << QList<int>{1, 2} << 2 << Choice::CheckColumn << 1 << true << twoMarked;
    }
    void choosingMainImageLeavesOne()
    {
        QFETCH(QList<int>, mainBefore);
        QFETCH(int, currentBefore);
        QFETCH(Choice, choice);
        QFETCH(int, chosen);
        QFETCH(bool, refused);
        QFETCH(QStringList, after);

        // The rows must be stored before the article is loaded and bound. Comparing with an empty
        // string prints the database error on failure.
        QCOMPARE(storeMedia(mainBefore), QString());
        const QStringList before = stored();
        Orvelo_Artikel *article = m_db.load(m_db.plainId(), true);
        QVERIFY(article);
        m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        QCOMPARE(m_view->model()->rowCount(), kMediaRows);
        // The first main image is current; without one no row is.
        QCOMPARE(sequenceOfCurrent(), currentBefore);
        // Sequences start at 1, so only the -1 case expects no selection.
        QCOMPARE(m_view->selectionModel()->hasSelection(), currentBefore > 0);

        if (refused)
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Medien"), QStringLiteral("UPDATE"), true), QString());
        // Created just before the choice, so the count below covers the boxes this step raises:
        // one for a refused write, none otherwise.
        EditorBoxCloser boxes;
        if (choice == Choice::CheckColumn) {
            const QModelIndex cell = rowOfSequence(chosen, OV_MediaObjectModel::MainImageColumn);
            QVERIFY(cell.flags() & Qt::ItemIsUserCheckable);
            // No separate save follows. The write happens inside setData(), whose result therefore
            // tells whether the database accepted it.
            QCOMPARE(m_view->model()->setData(cell, Qt::Checked, Qt::CheckStateRole), !refused);
        } else {
            // The row must be current before the click, since the box follows the current row. It
            // must also show unchecked, because a click toggles: on a checked box it would remove
            // the mark instead of setting it.
            m_view->setCurrentIndex(rowOfSequence(chosen, 0));
            QVERIFY(m_mainBox->checkState() != Qt::Checked);
            m_mainBox->click();
        }
        if (refused)
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Medien"), QStringLiteral("UPDATE"), false), QString());
        QCOMPARE(boxes.boxes.size(), refused ? 1 : 0);
        // Database and list are compared separately, as either could change alone. After a refusal
        // with {1, 2} marked, both must still read "1:0:", "2:1:1", "3:1:1".
        QCOMPARE(stored(), refused ? before : after);
        QCOMPARE(shown(), refused ? before : after);
    }
};

IV_TEST_CLASS(EditorMediaDbTest)

#include "tst_editor_media_db.moc"
