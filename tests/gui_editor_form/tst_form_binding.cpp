/*
 * Builds the editor form from the shipped description, binds it to articles of a test database and
 * checks what the controls show and what an edit stores. The tests share one order: write columns
 * straight to the database, load the description into a tab widget, hand over the table object,
 * then set the loaded article. The database lives for the whole run, so a test first writes the
 * columns it relies on and must not count on values left by another.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "TestMain.h"

#include "gui/editor/ORVUi.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"

#include <QSortFilterProxyModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

namespace {

// The model a list shows, behind its sorting proxy.
const QAbstractItemModel *shownSource(const QAbstractItemView *view)
{
    // A view without a model, or with one that is not a sorting proxy, gives null, so callers have
    // to rule out null before comparing.
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(view->model());
    return proxy ? proxy->sourceModel() : nullptr;
}


OV_LineEdit *formLineEdit(QWidget *form, const QString &dataDefId)
{
    for (OV_LineEdit *edit : form->findChildren<OV_LineEdit *>())
        if (edit->dataDefId() == dataDefId)
            return edit;
    return nullptr;
}

QColor formTextColour(QWidget *w)
{
    return w->palette().color(QPalette::Text);
}

// Replaces the text as a user would and ends the edit with Return.
void formType(OV_LineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // insert() replaces the selection, so an empty text deletes the old one; the "emptied" row
    // relies on that.
    edit->insert(text);
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// The shipped description built and bound to generated articles on the
// run's back end.
class FormBindingTest : public QObject
{
    Q_OBJECT

private:
    EditorDb m_db;
    QString m_problem;

    // Records a failure when nothing was loaded but still returns, so the caller receives null.
    // QFAIL does not fit here, because its bare return cannot leave a function that has a result.
    Orvelo_Artikel *loaded(const QUuid &id)
    {
        Orvelo_Artikel *article = m_db.load(id);
        if (!article)
            QTest::qFail("the article did not load", __FILE__, __LINE__);
        return article;
    }

private slots:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edform"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }

    void variantShownInTheBuiltForm();
    void editInTheBuiltFormIsSaved_data();
    void editInTheBuiltFormIsSaved();
    void rebuiltFormBindsAgain();
};

void FormBindingTest::variantShownInTheBuiltForm()
{
    const QUuid variant = m_db.variantId();
    // The variant gets no brand name of its own while the base has one, so the form must show the
    // inherited value, in black. TEXT1 is the opposite case: the variant's own value, in blue.
    QVERIFY(m_db.setColumn(variant, QStringLiteral("MARKENNAME"), QVariant()).isEmpty());
    QVERIFY(m_db.setColumn(m_db.baseId(), QStringLiteral("MARKENNAME"), QStringLiteral("Basis-Marke")).isEmpty());
    QVERIFY(m_db.setColumn(variant, QStringLiteral("TEXT1"), QStringLiteral("eigener Text 🙂")).isEmpty());

    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    ui.itemObject().setTableObject(m_db.articles());
    OV_LineEdit *brand = formLineEdit(&tabs, QStringLiteral("articleMARKENNAME"));
    OV_LineEdit *text = formLineEdit(&tabs, QStringLiteral("articleTEXT1"));
    QVERIFY(brand && text);

    ui.itemObject().setArticle(loaded(variant), Orvelo_Artikel::idFieldId());
    QVERIFY(ui.itemObject().isAlternativeMode());
    QCOMPARE(brand->text(), QStringLiteral("Basis-Marke"));
    QCOMPARE(formTextColour(brand), QColor(Qt::black));
    QCOMPARE(text->text(), QStringLiteral("eigener Text 🙂"));
    QCOMPARE(formTextColour(text), QColor(Qt::blue));
    // The counters the builder made follow the shown text.
    QCOMPARE(ui.lineEditCounters().value(brand)->text(), QStringLiteral("11 of 35"));

    // Detail lists of the form show the binding's list models.
    for (const QString &list : {QStringLiteral("VK_PREIS"), QStringLiteral("EK_PREIS")}) {
        QAbstractItemView *view = ui.viewForDataDef(list);
        QVERIFY2(view, qPrintable(list));
        // Without this check a view lacking a proxy and a missing list model would compare as null
        // against null below and pass.
        QVERIFY2(ui.modelForDataDef(list), qPrintable(list));
        QCOMPARE(shownSource(view), ui.modelForDataDef(list));
    }
    QVERIFY(!ui.modelForDataDef(QStringLiteral("noSuchList")));

    // The base article itself shows the same value as its own, in black.
    ui.itemObject().setArticle(loaded(m_db.baseId()), Orvelo_Artikel::idFieldId());
    QVERIFY(!ui.itemObject().isAlternativeMode());
    QCOMPARE(brand->text(), QStringLiteral("Basis-Marke"));
    QCOMPARE(formTextColour(brand), QColor(Qt::black));
}

void FormBindingTest::editInTheBuiltFormIsSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // Nine code points, so the counter has to read "9 of 35"; QString::size() would give 10,
    // because the emoji takes two UTF-16 units.
    QTest::newRow("umlauts and emoji") << "Größe 🙂 €" << "Größe 🙂 €";
    QTest::newRow("Gurmukhi") << "ਪੰਜਾਬੀ" << "ਪੰਜਾਬੀ";
    QTest::newRow("emptied") << "" << "<null>";
}

void FormBindingTest::editInTheBuiltFormIsSaved()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    const QUuid id = m_db.plainId();
    // The rows edit the same article, so the starting value is written anew for each; otherwise a
    // row would begin with the text of the row before.
    QVERIFY(m_db.setColumn(id, QStringLiteral("MARKENNAME"), QStringLiteral("vorher")).isEmpty());
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    ui.itemObject().setTableObject(m_db.articles());
    OV_LineEdit *brand = formLineEdit(&tabs, QStringLiteral("articleMARKENNAME"));
    QVERIFY(brand);
    ui.itemObject().setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    QCOMPARE(brand->text(), QStringLiteral("vorher"));

    EditorBoxCloser boxes;
    formType(brand, typed);
    QCOMPARE(boxes.boxes, QStringList());
    const QVariant column = m_db.column(id, QStringLiteral("MARKENNAME"));
    // toString() of a NULL column is an empty text, so NULL is spelled out to keep it apart from a
    // stored empty string.
    QCOMPARE(column.isNull() ? QStringLiteral("<null>") : column.toString(), stored);
    // The counter counts characters (code points): the emoji is one.
    QCOMPARE(ui.lineEditCounters().value(brand)->text(), QStringLiteral("%1 of 35").arg(typed.toUcs4().size()));
}

// After a rebuild the old controls are gone and the new ones show the
// article once it is set again.
void FormBindingTest::rebuiltFormBindsAgain()
{
    const QUuid id = m_db.plainId();
    QVERIFY(m_db.setColumn(id, QStringLiteral("MARKENNAME"), QStringLiteral("Zweimal")).isEmpty());
    ORVUi ui;
    QTabWidget tabs;
    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    ui.itemObject().setTableObject(m_db.articles());
    ui.itemObject().setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    // The guarded pointer turns null when the edit is deleted. No event loop runs between the
    // reload and the check, so the old controls must be gone by the time loadUi returns.
    QPointer<OV_LineEdit> old = formLineEdit(&tabs, QStringLiteral("articleMARKENNAME"));
    QVERIFY(old);
    const int edits = int(tabs.findChildren<OV_LineEdit *>().size());

    QVERIFY(ui.loadUi(&tabs, QStringLiteral(":/files/ui.json")));
    QVERIFY(!old);
    // The reload also drops the article, which is why it has to be set again; the table object is
    // not handed over a second time.
    QVERIFY(!ui.itemObject().article());
    OV_LineEdit *brand = formLineEdit(&tabs, QStringLiteral("articleMARKENNAME"));
    QVERIFY(brand);
    ui.itemObject().setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    QCOMPARE(brand->text(), QStringLiteral("Zweimal"));
    QCOMPARE(int(tabs.findChildren<OV_LineEdit *>().size()), edits);
}

IV_TEST_CLASS(FormBindingTest)
#include "tst_form_binding.moc"
