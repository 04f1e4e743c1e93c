/*
 * Checks against a real database that rows inserted, edited and deleted in a bound table view are
 * written at once and together with the article's change stamp, or not at all. One database serves
 * the whole class, while init() empties the plain article's rows and builds a new form, binding
 * and view before each run. Most tests call open() to reset the stamp and hand the article to the
 * binding, then act through the view or its model. Results are compared in the model, in the
 * tables read by SQL and, where it matters, in the article object in memory.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_TableView.h"

#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// The key-value list: rows of a new entry are complete at once (its view
// key has defaults), so every insert, edit and delete is a database write.
const QString kRowsDbList = QStringLiteral("KeyValues");

// A fixed time far in the past. Once it is stored as the article's stamp, any later stamp proves
// that a write took place, without the test knowing the exact time of that write.
QDateTime rowsDbOldStamp()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
}

// Marks every text of the header context, so that a test sees which texts
// went through it.
class RowsDbHeaderTranslator : public QTranslator
{
public:
    // A null string tells Qt that this translator has no text, so other contexts fall back to the
    // next translator or the source text. In the header context "Value1" becomes "«Value1»".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "orvUiTableHeaders") != 0)
            return QString();
        return QStringLiteral("«") + QString::fromUtf8(sourceText) + QStringLiteral("»");
    }
    // QTranslator counts as empty until a file is loaded, and installTranslator() returns false
    // for an empty one, which would fail the check in the header test.
    bool isEmpty() const override { return false; }
};

} // namespace

class EditorRowsDbTest : public QObject
{
    Q_OBJECT

private:
    // Turns the field name into its id and the id into its position among the table view's fields.
    // The result is -1 when the field is not shown, so a test should check it before it builds an
    // index from it.
    int valueColumn() const
    {
        const int fieldId = OV_DataObjectManager::instance()->detailFieldId(kRowsDbList, QStringLiteral("Value1"));
        return int(OV_DataObjectManager::instance()->tableViewFieldIds(kRowsDbList).indexOf(fieldId));
    }
    // Counts in the table itself and not in the model, so that a row present in only one of the
    // two is noticed.
    QVariant count()
    {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM KeyValues WHERE ArticleId = ?"), {m_db.plainId()});
    }
    // The query has no order, so its answer is definite only while the article has at most one
    // row. The tests here never give it more.
    QVariant storedValues()
    {
        return m_db.scalar(QStringLiteral("SELECT Value1 FROM KeyValues WHERE ArticleId = ?"), {m_db.plainId()});
    }
    QDateTime storedStamp() { return m_db.column(m_db.plainId(), QStringLiteral("LastChanged")).toDateTime(); }

    // The plain article, with an old change stamp, in the editor.
    Orvelo_Artikel *open()
    {
        // The stamp has to be set before the load, so that the article in memory starts with the
        // same old stamp as its database row. setColumn() answers with an error text, empty on
        // success; on an error the caller gets null and fails its own check.
        if (!m_db.setColumn(m_db.plainId(), QStringLiteral("LastChanged"), rowsDbOldStamp()).isEmpty())
            return nullptr;
        Orvelo_Artikel *article = m_db.load(m_db.plainId());
        if (article)
            m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
        return article;
    }
    // Writes through the model with the edit role, as a cell's delegate does on commit, but
    // without opening a cell editor. The result of setData() is not looked at; the tests judge by
    // what is stored.
    void editValue(int row, const QString &text)
    {
        m_view->model()->setData(m_view->model()->index(row, valueColumn()), text, Qt::EditRole);
    }

    // Members are destroyed in reverse order: binding, then form, then database. That is the order
    // cleanup() keeps too, so keep the declarations in this sequence.
    EditorDb m_db;
    // Error text of the set-up, empty when the database can be used. It is kept in a member
    // because init() checks it again before every test.
    QString m_problem;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    // Owned by m_form as its child widget, so it is valid only from init() until cleanup() resets
    // the form.
    OV_TableView *m_view = nullptr;

private slots:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edrows"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const SetUpBoxGuard noBoxes;
        // Rows left by an earlier test would spoil the counts, since the tests start from an empty
        // list.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM KeyValues WHERE ArticleId = ?"), {m_db.plainId()}), QString());
        m_form = std::make_unique<QWidget>();
        m_binding = std::make_unique<OV_ItemObject>();
        m_binding->setTableObject(m_db.articles());
        m_view = new OV_TableView(m_form.get());
        OV_UiEntry e = OV_UiEntry::create();
        e.setDataDefId(kRowsDbList);
        e.setListModelId(QStringLiteral("ID_KeyValues"));
        m_binding->connectTableView(e, m_view);
        m_form->show();
    }
    // The binding goes first, while the view it is connected to still exists; the form then
    // deletes the view with its other children.
    void cleanup()
    {
        m_binding.reset();
        m_form.reset();
    }

    void headersAreTranslatedFieldNames_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *name : {"Key", "LanguageId", "Value1", "Value2", "Value3"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void headersAreTranslatedFieldNames()
    {
        QFETCH(QString, field);
        // The header texts are taken when the list's model is made.
        RowsDbHeaderTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // init() has already connected m_view without the translator, so its texts carry no marks.
        // The test needs a binding and a view of its own, made while the translator is installed.
        OV_ItemObject binding;
        auto *view = new OV_TableView(m_form.get());
        OV_UiEntry e = OV_UiEntry::create();
        e.setDataDefId(kRowsDbList);
        e.setListModelId(QStringLiteral("ID_KeyValuesHeaders"));
        binding.connectTableView(e, view);
        // Removed before the header is read, so marks found below can only come from texts fetched
        // while the list was being connected.
        QCoreApplication::removeTranslator(&translator);
        const int fieldId = OV_DataObjectManager::instance()->detailFieldId(kRowsDbList, field);
        const int column = int(OV_DataObjectManager::instance()->tableViewFieldIds(kRowsDbList).indexOf(fieldId));
        QVERIFY(column >= 0);
        QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(),
                 QStringLiteral("«") + field + QStringLiteral("»"));
    }

    void rowsReachDatabase_data()
    {
        // The texts go beyond Latin-1: "🎨" takes two UTF-16 units, and the thumb with its skin
        // tone takes four. The last row also has a tab inside the value.
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts") << QStringLiteral("Größe ä/ö/ü");
        QTest::newRow("emoji") << QStringLiteral("Farbe 🎨 👍🏽");
        QTest::newRow("gurmukhi") << QStringLiteral("ਰੰਗ ਲਾਲ");
        QTest::newRow("tab and cjk") << QStringLiteral("颜色\t红");
    }

    // Inserts, edits and deletes one row and checks model, table and stamp after each step. At the
    // end a new row is read back through a separate select, independent of the article held by the
    // binding.
    void rowsReachDatabase()
    {
        QFETCH(QString, text);
        Orvelo_Artikel *article = open();
        QVERIFY(article);
        QCOMPARE(m_view->model()->rowCount(), 0);
        QVERIFY(valueColumn() >= 0);
        EditorBoxCloser boxes(int(QMessageBox::Yes));

        m_view->insertEntry();
        QCOMPARE(m_view->model()->rowCount(), 1);
        QCOMPARE(count().toInt(), 1);
        QVERIFY(storedStamp() > rowsDbOldStamp());

        // The insert has already moved the stamp. Without putting the old one back, the check
        // after the edit would pass even if the edit left the stamp alone.
        m_db.setColumn(m_db.plainId(), QStringLiteral("LastChanged"), rowsDbOldStamp());
        editorNextSecond();
        editValue(0, text);
        QCOMPARE(storedValues().toString(), text);
        QVERIFY(storedStamp() > rowsDbOldStamp());

        m_db.setColumn(m_db.plainId(), QStringLiteral("LastChanged"), rowsDbOldStamp());
        editorNextSecond();
        // deleteSelectedEntries() works on the selection, so the row has to be selected first.
        m_view->selectRow(0);
        m_view->deleteSelectedEntries();
        QCOMPARE(m_view->model()->rowCount(), 0);
        QCOMPARE(count().toInt(), 0);
        QVERIFY(storedStamp() > rowsDbOldStamp());
        // The whole list is compared, so this also shows that neither the insert nor the edit
        // opened a box.
        QCOMPARE(boxes.boxes, QStringList{QStringLiteral("Delete entries|Delete 1 selected entries?")});

        // Read again, the article brings the rows it has in the database.
        m_view->insertEntry();
        editValue(0, text);
        Orvelo_Artikel_Db_Object::ArticleList again;
        QVERIFY(m_db.articles()->selectByIds({m_db.plainId()}, again, true));
        QCOMPARE(again.size(), 1);
        const int listNo = OV_DataObjectManager::instance()->dataDefNo(kRowsDbList);
        const QList<OrveloItem> rows = again.first().list(listNo);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("Value1")).toString(), text);
    }

    // A cell still being edited when the next article is set from code (a
    // shortcut, the article list) is written for the article it was typed
    // for; the next article's row keeps its value, whether its list has as
    // many rows (refilled in place) or not.
    void openCellEditorWritesItsOwnArticle_data()
    {
        QTest::addColumn<bool>("secondHasRow");
        QTest::newRow("same row count") << true;
        QTest::newRow("other row count") << false;
    }
    // Both articles get their state first, then a cell editor is left open on the plain article
    // while the binding moves to the other one.
    void openCellEditorWritesItsOwnArticle()
    {
        QFETCH(bool, secondHasRow);
        const QUuid second = m_db.baseId();
        // init() clears the plain article only, so the second one is cleared here and again at the
        // end.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM KeyValues WHERE ArticleId = ?"), {second}), QString());
        EditorBoxCloser boxes(int(QMessageBox::Yes));
        Orvelo_Artikel *other = m_db.load(second);
        QVERIFY(other);
        if (secondHasRow) {
            m_binding->setArticle(other, Orvelo_Artikel::idFieldId());
            m_view->insertEntry();
            editValue(0, QStringLiteral("zwei"));
        }
        Orvelo_Artikel *article = open();
        QVERIFY(article);
        m_view->insertEntry();
        editValue(0, QStringLiteral("eins"));

        const QModelIndex cell = m_view->model()->index(0, valueColumn());
        m_view->setCurrentIndex(cell);
        m_view->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(m_view->indexWidget(cell));
        QVERIFY(editor);
        const QString typed = QStringLiteral("neu – 新しい 🖼\tਪੰਜਾਬੀ");
        // setText() changes only the editor widget. Nothing has been committed yet, so the text
        // would be lost if the switch below simply closed the editor.
        editor->setText(typed);
        m_binding->setArticle(other, Orvelo_Artikel::idFieldId());

        QVERIFY(!m_view->indexWidget(m_view->model()->index(0, valueColumn())));
        // The binding already shows the other article here, but storedValues() still reads the
        // plain one, for which the text was typed.
        QCOMPARE(storedValues().toString(), typed);
        const QString otherSql = QStringLiteral("SELECT Value1 FROM KeyValues WHERE ArticleId = ?");
        QCOMPARE(m_db.scalar(otherSql, {second}).toString(), secondHasRow ? QStringLiteral("zwei") : QString());
        QCOMPARE(m_view->model()->rowCount(), secondHasRow ? 1 : 0);
        if (secondHasRow)
            QCOMPARE(m_view->model()->index(0, valueColumn()).data().toString(), QStringLiteral("zwei"));
        // A later focus change writes nothing more.
        m_view->clearFocus();
        QCoreApplication::processEvents();
        QCOMPARE(m_db.scalar(otherSql, {second}).toString(), secondHasRow ? QStringLiteral("zwei") : QString());
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM KeyValues WHERE ArticleId = ?"), {second}), QString());
    }

    void refusedRowWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        // The row's own statement refused, and the article's change stamp
        // refused after the row was written.
        for (const QString &op : {QStringLiteral("insert"), QStringLiteral("edit"), QStringLiteral("delete")}) {
            // Three operations with two refused places make six rows. "delete", for example, gives
            // one row refusing DELETE on KeyValues and one refusing UPDATE on Article.
            const QString rowKind = op == QLatin1String("insert") ? QStringLiteral("INSERT")
                                    : op == QLatin1String("edit") ? QStringLiteral("UPDATE")
                                                                  : QStringLiteral("DELETE");
            QTest::newRow(qPrintable(op + QStringLiteral(" row refused"))) << kRowsDbList << rowKind << op;
            QTest::newRow(qPrintable(op + QStringLiteral(" stamp refused")))
                << QStringLiteral("Article") << QStringLiteral("UPDATE") << op;
        }
    }

    void refusedRowWriteChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        Orvelo_Artikel *article = open();
        QVERIFY(article);
        const QString before = QStringLiteral("vorher ✓");
        {
            EditorBoxCloser setupBoxes;
            // An insert starts from an empty list, while edit and delete need a stored row to work
            // on.
            if (operation != QLatin1String("insert")) {
                m_view->insertEntry();
                editValue(0, before);
                QCOMPARE(storedValues().toString(), before);
            }
        }
        // Taken after the preparation: no rows for an insert, one row for edit and delete. The
        // checks below expect exactly this state again.
        const int rowsBefore = m_view->model()->rowCount();
        const QVariant countBefore = count();
        const QDateTime stampBefore = storedStamp();
        const QVariant memoryStamp = article->value(QStringLiteral("LastChanged"));

        QCOMPARE(m_db.refuseWrites(table, kind, true), QString());
        editorNextSecond();
        EditorBoxCloser boxes(int(QMessageBox::Yes));
        if (operation == QLatin1String("insert")) {
            m_view->insertEntry();
        } else if (operation == QLatin1String("edit")) {
            editValue(0, QStringLiteral("nachher ✗"));
        } else {
            m_view->selectRow(0);
            m_view->deleteSelectedEntries();
        }
        // Lifted before the checks, because a failing QCOMPARE leaves the function and the refusal
        // would stay on for the tests that follow.
        QCOMPARE(m_db.refuseWrites(table, kind, false), QString());

        // At least one error box is required, but others may be there too, such as the question
        // before a delete.
        QVERIFY2(!boxes.boxes.filter(QStringLiteral("Save data error|")).isEmpty(), qPrintable(boxes.boxes.join('\n')));
        QCOMPARE(m_view->model()->rowCount(), rowsBefore);
        // In the "stamp refused" cases the row's own statement had gone through, so an unchanged
        // count shows that it was taken back.
        QCOMPARE(count(), countBefore);
        QCOMPARE(storedStamp(), stampBefore);
        QCOMPARE(article->value(QStringLiteral("LastChanged")), memoryStamp);
        if (rowsBefore > 0) {
            QCOMPARE(storedValues().toString(), before);
            QCOMPARE(m_view->model()->index(0, valueColumn()).data().toString(), before);
        }
        // A later write goes through.
        EditorBoxCloser laterBoxes;
        // The refused step must leave nothing behind that blocks the list, so the same view now
        // has to write without opening a box.
        if (rowsBefore == 0) {
            m_view->insertEntry();
            QCOMPARE(count().toInt(), 1);
        } else {
            editValue(0, QStringLiteral("später"));
            QCOMPARE(storedValues().toString(), QStringLiteral("später"));
        }
        QCOMPARE(laterBoxes.boxes, QStringList());
    }
};

IV_TEST_CLASS(EditorRowsDbTest)

#include "tst_editor_rows_db.moc"
