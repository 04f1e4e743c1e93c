// Numbers typed into the shipped editor form, in the C, German and English
// UI locale, on the run's back end: price and price-tier cells of the editor
// lists through their item delegate (editor made by the delegate, typed key
// by key, committed by setModelData, by the view on Return or by leaving the
// cell), a whole-number cell, a decimal article field and a line edit bound
// to a list row, and a text handed to the list model itself. What the
// database then holds is read back with SQL (typeof on SQLite): a number,
// never text, equal to what the text reads as in the locale; a text that
// does not read is refused with one message and the stored value stays. The
// exchange export writes the stored price as the format wants it.

#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/OV_NumberText.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/uikit/OV_ItemDelegate.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "xml/Orveloxml_TagMap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

constexpr double kBefore = 10.0;
const QString kRefused = QStringLiteral("refused");
const QString kNull = QStringLiteral("null");

QLocale numericLocale(const QString &name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// The columns of every table here.
void numericColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // a number, "refused" or "null"
}

// The rows of the table: each text in each locale, with what it stores.
void numericInputRows()
{
    numericColumns();

    struct Row
    {
        const char *typed;
        const char *inC;
        const char *inGerman;
        const char *inEnglish;
    };
    const Row rows[] = {
        {"62,50", "62.5", "62.5", "62.5"},
        {"62.50", "62.5", "62.5", "62.5"},
        {"1.234,5", "refused", "1234.5", "refused"},
        {"1,234.5", "1234.5", "refused", "1234.5"},
        {"1.234", "1.234", "refused", "1.234"},
        {"1,234", "refused", "1.234", "refused"},
        {"6,275E+03", "6275", "6275", "6275"},
        {"abc", "refused", "refused", "refused"},
        {"", "null", "null", "null"},
        {"  7 ", "7", "7", "7"},
        {"−3", "-3", "-3", "-3"},
        {"1.2.3", "refused", "refused", "refused"},
    };
    for (const Row &row : rows) {
        const std::pair<const char *, const char *> perLocale[] = {
            {"C", row.inC}, {"de_DE", row.inGerman}, {"en_US", row.inEnglish}};
        for (const auto &[locale, stored] : perLocale) {
            QTest::addRow("%s in %s", row.typed, locale)
                << QString::fromLatin1(locale) << QString::fromUtf8(row.typed) << QString::fromLatin1(stored);
        }
    }
}

OV_LineEdit *numericLineEdit(QWidget *form, const QString &dataDefId)
{
    for (OV_LineEdit *edit : form->findChildren<OV_LineEdit *>())
        if (edit->dataDefId() == dataDefId)
            return edit;
    return nullptr;
}

// Types the text key by key: QTest::keyClicks for ASCII, a key event with
// the character as text for the others (the minus sign U+2212), which
// keyClicks does not know.
void numericTypeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Replaces the line edit's text by the one typed key by key.
void numericRetype(QLineEdit *edit, const QString &typed)
{
    edit->selectAll();
    edit->del();
    numericTypeKeys(edit, typed);
}

// The refusal box (title|text) quotes the text typed.
bool numericRefusalQuotes(const QString &box, const QString &typed)
{
    return box.startsWith(QStringLiteral("Orvelo Itemvault - Error|\"") + typed.trimmed() + u'"');
}

// Shows the form with the widget's page in front, so that it takes keys.
bool numericShow(QWidget *form, QWidget *widget)
{
    form->show();
    for (QWidget *w = widget; w && w != form; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            stack->setCurrentWidget(w);
    }
    QApplication::setActiveWindow(form);
    widget->show();
    widget->setFocus();
    return QTest::qWaitForWindowExposed(form) && widget->isVisible();
}

} // namespace

// The shipped form, built after the default locale was set (as the program
// sets it from its language before it builds the editor).
struct NumericForm
{
    QTabWidget tabs;
    ORVUi ui;
};

class NumericInputTest : public QObject
{
    Q_OBJECT

private:
    EditorDb m_db;
    QString m_problem;
    QLocale m_savedDefault;
    std::unique_ptr<NumericForm> m_form;
    std::vector<std::unique_ptr<Orvelo_Artikel>> m_kept;

    bool sqlite() const { return BackendFixture::backend() == BackendFixture::Sqlite; }

    QVariant storedPrice(const QString &column = QStringLiteral("PREIS"))
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM Prices WHERE ArticleId = ?").arg(column),
                           {m_db.plainId()});
    }
    QString storedPriceType()
    {
        return m_db.scalar(QStringLiteral("SELECT typeof(PREIS) FROM Prices WHERE ArticleId = ?"), {m_db.plainId()})
            .toString();
    }

    // One sales price row of 10.00 (price basis 1) for the plain article, the form built in
    // the locale and showing the article.
    bool openWithPrice(const QLocale &locale, bool freshPrice = true)
    {
        QLocale::setDefault(locale);
        m_form.reset();
        if (freshPrice && !insertPrice())
            return false;
        m_form = std::make_unique<NumericForm>();
        if (!m_form->ui.loadUi(&m_form->tabs, QStringLiteral(":/files/ui.json")))
            return false;
        m_form->ui.itemObject().setTableObject(m_db.articles());
        // With its detail lists, as the editor gets its current article.
        Orvelo_Artikel_Db_Object::ArticleList read;
        if (!m_db.articles()->selectByIds({m_db.plainId()}, read, true) || read.size() != 1)
            return false;
        m_kept.push_back(std::make_unique<Orvelo_Artikel>(read.first()));
        Orvelo_Artikel *article = m_kept.back().get();
        m_form->ui.itemObject().setArticle(article, Orvelo_Artikel::idFieldId());
        return true;
    }
    bool insertPrice()
    {
        if (!m_db.exec(QStringLiteral("DELETE FROM PriceStaffel WHERE ArticleId = ?"), {m_db.plainId()}).isEmpty()
            || !m_db.exec(QStringLiteral("DELETE FROM Prices WHERE ArticleId = ?"), {m_db.plainId()}).isEmpty())
            return false;
        const QString inserted = m_db.exec(
            QStringLiteral("INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, PREISBASIS) "
                           "VALUES (?, 1, 1, ?, 1)"),
            {m_db.plainId(), kBefore});
        if (!inserted.isEmpty())
            qWarning("%s", qPrintable(inserted));
        return inserted.isEmpty();
    }
    QAbstractItemView *priceView() const { return m_form->ui.viewForDataDef(QStringLiteral("VK_PREIS")); }
    QModelIndex priceCell(const QString &field = QStringLiteral("PREIS")) const
    {
        const int fieldId = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("VK_PREIS"), field);
        const int column =
            int(OV_DataObjectManager::instance()->tableViewFieldIds(QStringLiteral("VK_PREIS")).indexOf(fieldId));
        QAbstractItemView *view = priceView();
        return view && column >= 0 ? view->model()->index(0, column) : QModelIndex();
    }

    // The view shown (and its window active when asked) and its own editor
    // opened on the cell; nullptr when one of these fails.
    QLineEdit *editPriceCellInView(QAbstractItemView *view, const QModelIndex &cell, bool waitActive)
    {
        if (!numericShow(&m_form->tabs, view) || (waitActive && !QTest::qWaitForWindowActive(&m_form->tabs)))
            return nullptr;
        view->setCurrentIndex(cell);
        view->edit(cell);
        return qobject_cast<QLineEdit *>(view->indexWidget(cell));
    }

    // The delegate's line edit for the cell, shown, emptied and the text
    // typed into it; nullptr when it is no line edit or is not shown.
    std::unique_ptr<QWidget> typedCellEditor(OV_ItemDelegate *delegate, QAbstractItemView *view,
                                             const QModelIndex &cell, const QString &typed)
    {
        std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), cell));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        if (!edit || !numericShow(&m_form->tabs, edit))
            return nullptr;
        edit->clear();
        numericTypeKeys(edit, typed);
        return editor;
    }

    // The database after the commit of `typed`, as the table row expects.
    void verifyStored(const QString &typed, const QString &stored, const QStringList &boxes)
    {
        const QVariant value = storedPrice();
        if (stored == kRefused) {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(numericRefusalQuotes(boxes.first(), typed), qPrintable(boxes.first()));
            QVERIFY2(boxes.first().endsWith(QStringLiteral("The value won't be saved.")), qPrintable(boxes.first()));
            QCOMPARE(value.toDouble(), kBefore);
            if (sqlite())
                QCOMPARE(storedPriceType(), QStringLiteral("real"));
            return;
        }
        QCOMPARE(boxes, QStringList());
        if (stored == kNull) {
            QVERIFY2(value.isNull(), qPrintable(value.toString()));
            if (sqlite())
                QCOMPARE(storedPriceType(), QStringLiteral("null"));
            return;
        }
        // A number in the column, equal to the one typed.
        bool ok = false;
        QCOMPARE(value.toDouble(&ok), stored.toDouble());
        QVERIFY(ok);
        if (sqlite()) {
            QCOMPARE(storedPriceType(), QStringLiteral("real"));
        } else {
            QVERIFY2(value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float,
                     value.metaType().name());
            // The server compares it as a number.
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Prices WHERE ArticleId = ? AND PREIS = ?"),
                                 {m_db.plainId(), stored.toDouble()})
                         .toInt(),
                     1);
        }
    }

private slots:
    void initTestCase()
    {
        m_savedDefault = QLocale();
        m_problem = m_db.setUp(QStringLiteral("ednum"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase()
    {
        m_form.reset();
        m_kept.clear();
        QLocale::setDefault(m_savedDefault);
        m_db.tearDown();
    }
    void init() { IV_REQUIRE_NO_PROBLEM(m_problem); }
    void cleanup()
    {
        m_form.reset();
        QLocale::setDefault(m_savedDefault);
    }

    // The price cell's editor made by the delegate, the text typed into it
    // and committed with setModelData: the model writes the row at once.
    void priceCellThroughTheDelegate_data() { numericInputRows(); }
    void priceCellThroughTheDelegate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QLocale ui = numericLocale(locale);
        QVERIFY(openWithPrice(ui));
        QAbstractItemView *view = priceView();
        QVERIFY(view);
        const QModelIndex cell = priceCell();
        QVERIFY(cell.isValid());
        auto *delegate = qobject_cast<OV_ItemDelegate *>(view->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        QCOMPARE(view->locale(), ui);
        // The stored price is shown in the locale.
        QCOMPARE(delegate->displayText(cell.data(), view->locale()), OV_NumberText::inputText(kBefore, ui));

        QStyleOptionViewItem option;
        option.rect = view->visualRect(cell);
        std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), option, cell));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QCOMPARE(edit->locale(), ui);
        delegate->setEditorData(edit, cell);
        QCOMPARE(edit->text(), OV_NumberText::inputText(kBefore, ui));
        delegate->updateEditorGeometry(edit, option, cell);
        QVERIFY(numericShow(&m_form->tabs, edit));
        numericRetype(edit, typed);
        QCOMPARE(edit->text(), typed); // nothing typed is dropped

        EditorBoxCloser boxes;
        delegate->setModelData(edit, view->model(), cell);
        verifyStored(typed, stored, boxes.boxes);

        // The model holds the number too, and shows it in the locale.
        const QVariant held = cell.data(Qt::EditRole);
        if (stored == kRefused) {
            QCOMPARE(held.toDouble(), kBefore);
        } else if (stored == kNull) {
            QVERIFY(held.isNull() || !held.isValid());
        } else {
            QCOMPARE(held.typeId(), int(QMetaType::Double));
            QCOMPARE(held.toDouble(), stored.toDouble());
            QCOMPARE(delegate->displayText(held, view->locale()), OV_NumberText::inputText(stored.toDouble(), ui));
        }
    }

    // The view's own commit path: edit(), key clicks into its editor, Return.
    void priceCellThroughTheView_data() { numericInputRows(); }
    void priceCellThroughTheView()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QLocale ui = numericLocale(locale);
        QVERIFY(openWithPrice(ui));
        QAbstractItemView *view = priceView();
        QVERIFY(view);
        const QModelIndex cell = priceCell();
        QLineEdit *edit = editPriceCellInView(view, cell, false);
        QVERIFY(edit);
        QCOMPARE(edit->locale(), ui);
        numericRetype(edit, typed);
        QCOMPARE(edit->text(), typed);

        EditorBoxCloser boxes;
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!view->indexWidget(cell));
        verifyStored(typed, stored, boxes.boxes);
    }

    // Leaving the cell (the focus moves on) commits as well: a number is
    // stored, a text that does not read is refused with one message.
    void priceCellLeftByFocus_data()
    {
        numericColumns();
        QTest::newRow("62,50 in German") << "de_DE" << "62,50" << "62.5";
        QTest::newRow("62,50 in C") << "C" << "62,50" << "62.5";
        QTest::newRow("abc in German") << "de_DE" << "abc" << kRefused;
        QTest::newRow("1,234 in English") << "en_US" << "1,234" << kRefused;
    }
    void priceCellLeftByFocus()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(openWithPrice(numericLocale(locale)));
        QAbstractItemView *view = priceView();
        const QModelIndex cell = priceCell();
        QLineEdit *edit = editPriceCellInView(view, cell, true);
        QVERIFY(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        numericRetype(edit, typed);

        EditorBoxCloser boxes;
        OV_LineEdit *elsewhere = numericLineEdit(&m_form->tabs, QStringLiteral("articleGRUNDFUELLMENGE"));
        QVERIFY(elsewhere);
        QVERIFY(numericShow(&m_form->tabs, elsewhere));
        QTRY_VERIFY(!view->indexWidget(cell));
        verifyStored(typed, stored, boxes.boxes);
    }

    // A price tier's cell (the scale's lower bound), a list below the
    // current sales price, through its delegate.
    void priceTierCell_data()
    {
        numericColumns();
        QTest::newRow("1.234,5 in German") << "de_DE" << "1.234,5" << "1234.5";
        QTest::newRow("2.5 in German") << "de_DE" << "2.5" << "2.5";
        QTest::newRow("2,5 in English") << "en_US" << "2,5" << "2.5";
        QTest::newRow("1,000 in English") << "en_US" << "1,000" << kRefused;
        QTest::newRow("abc in C") << "C" << "abc" << kRefused;
    }
    void priceTierCell()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QUuid id = m_db.plainId();
        QVERIFY(insertPrice());
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO PriceStaffel (ArticleId, PriceSeq, PriceType, Seq, KENNZEICHEN, "
                                          "UNTERGRENZE, PROZENTUAL) VALUES (?, 1, 1, 1, 'A', 5, 2)"),
                           {id}),
                 QString());
        QVERIFY(openWithPrice(numericLocale(locale), false));
        // The scale list below the sales price shows the price's one tier.
        const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const int lower = manager->detailFieldId(QStringLiteral("PreisStaffel"), QStringLiteral("UNTERGRENZE"));
        QAbstractItemView *tiers = nullptr;
        // The user picks the sales price; its scale list shows its tier.
        priceView()->setCurrentIndex(priceCell());
        for (OV_TableView *view : m_form->tabs.findChildren<OV_TableView *>()) {
            if (view->dataDefId() == QLatin1String("PreisStaffel") && view->model() && view->model()->rowCount() == 1)
                tiers = view;
        }
        QVERIFY(tiers);
        auto *delegate = qobject_cast<OV_ItemDelegate *>(tiers->itemDelegate());
        const QModelIndex cell = tiers->model()->index(0, int(delegate->fieldIds().indexOf(lower)));
        QVERIFY(cell.isValid());
        QCOMPARE(delegate->displayText(cell.data(), tiers->locale()),
                 OV_NumberText::inputText(5.0, numericLocale(locale)));
        const std::unique_ptr<QWidget> editor = typedCellEditor(delegate, tiers, cell, typed);
        QVERIFY(editor);
        EditorBoxCloser boxes;
        delegate->setModelData(editor.get(), tiers->model(), cell);
        const QVariant value = m_db.scalar(QStringLiteral("SELECT UNTERGRENZE FROM PriceStaffel WHERE ArticleId = ?"), {id});
        if (stored == kRefused) {
            QCOMPARE(boxes.boxes.size(), 1);
            QCOMPARE(value.toDouble(), 5.0);
            return;
        }
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(value.toDouble(), stored.toDouble());
        if (sqlite())
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT typeof(UNTERGRENZE) FROM PriceStaffel WHERE ArticleId = ?"), {id})
                         .toString(),
                     QStringLiteral("real"));
    }

    // A decimal article field (GRUNDFUELLMENGE) in its line edit: typed,
    // Return, the article saved.
    void articleField_data() { numericInputRows(); }
    void articleField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QLocale ui = numericLocale(locale);
        const QUuid id = m_db.plainId();
        const QString field = QStringLiteral("GRUNDFUELLMENGE");
        QVERIFY(m_db.setColumn(id, field, kBefore).isEmpty());
        QVERIFY(openWithPrice(ui));
        OV_LineEdit *edit = numericLineEdit(&m_form->tabs, QStringLiteral("article") + field);
        QVERIFY(edit);
        QCOMPARE(edit->locale(), ui);
        QCOMPARE(edit->text(), OV_NumberText::inputText(kBefore, ui));

        EditorBoxCloser boxes;
        QVERIFY(numericShow(&m_form->tabs, edit));
        numericRetype(edit, typed);
        QCOMPARE(edit->text(), typed);
        QTest::keyClick(edit, Qt::Key_Return);

        const QVariant value = m_db.column(id, field);
        const QString type =
            sqlite() ? m_db.scalar(QStringLiteral("SELECT typeof(%1) FROM Article WHERE Id = ?").arg(field), {id})
                           .toString()
                     : QString();
        if (stored == kRefused) {
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY2(numericRefusalQuotes(boxes.boxes.first(), typed), qPrintable(boxes.boxes.first()));
            QCOMPARE(value.toDouble(), kBefore);
            QCOMPARE(edit->text(), typed); // kept for correcting
            return;
        }
        QCOMPARE(boxes.boxes, QStringList());
        if (stored == kNull) {
            QVERIFY(value.isNull());
            QCOMPARE(edit->text(), QString());
            return;
        }
        bool ok = false;
        QCOMPARE(value.toDouble(&ok), stored.toDouble());
        QVERIFY(ok);
        if (sqlite())
            QCOMPARE(type, QStringLiteral("real"));
        else
            QVERIFY2(value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float,
                     value.metaType().name());
        // Shown again as the number in the locale.
        QCOMPARE(edit->text(), OV_NumberText::inputText(stored.toDouble(), ui));
    }

    // A whole-number cell (the price basis) takes whole numbers only.
    void wholeNumberCell_data()
    {
        numericColumns();
        QTest::newRow("5") << "de_DE" << "5" << "5";
        QTest::newRow("7,0 in German") << "de_DE" << "7,0" << "7";
        QTest::newRow("7,5 in German") << "de_DE" << "7,5" << kRefused;
        QTest::newRow("1.000 in German") << "de_DE" << "1.000" << kRefused;
        QTest::newRow("1.000.000 in German") << "de_DE" << "1.000.000" << "1000000";
        QTest::newRow("abc in C") << "C" << "abc" << kRefused;
        QTest::newRow("−2 in English") << "en_US" << "−2" << "-2";
    }
    void wholeNumberCell()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QLocale ui = numericLocale(locale);
        QVERIFY(openWithPrice(ui));
        QAbstractItemView *view = priceView();
        const QModelIndex cell = priceCell(QStringLiteral("PREISBASIS"));
        QVERIFY(cell.isValid());
        auto *delegate = qobject_cast<OV_ItemDelegate *>(view->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        const std::unique_ptr<QWidget> editor = typedCellEditor(delegate, view, cell, typed);
        QVERIFY(editor);
        EditorBoxCloser boxes;
        delegate->setModelData(editor.get(), view->model(), cell);
        const QVariant value = storedPrice(QStringLiteral("PREISBASIS"));
        if (stored == kRefused) {
            QCOMPARE(boxes.boxes.size(), 1);
            return;
        }
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(value.toLongLong(), stored.toLongLong());
        if (sqlite())
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT typeof(PREISBASIS) FROM Prices WHERE ArticleId = ?"),
                                 {m_db.plainId()})
                         .toString(),
                     QStringLiteral("integer"));
    }

    // A line edit bound to the current row of a list (the media order,
    // a whole number): the text is read by the locale and the number goes
    // to the row, which is written at once.
    void rowBoundField_data()
    {
        numericColumns();
        QTest::newRow("5 in German") << "de_DE" << "5" << "5";
        QTest::newRow("  12  in C") << "C" << "  12 " << "12";
        QTest::newRow("7,0 in German") << "de_DE" << "7,0" << "7";
        QTest::newRow("7,5 in German") << "de_DE" << "7,5" << kRefused;
        QTest::newRow("1.000 in German") << "de_DE" << "1.000" << kRefused;
        QTest::newRow("1,000 in English") << "en_US" << "1,000" << kRefused;
        QTest::newRow("abc in English") << "en_US" << "abc" << kRefused;
        QTest::newRow("emptied in C") << "C" << "" << kNull;
    }
    void rowBoundField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QLocale ui = numericLocale(locale);
        const QUuid id = m_db.plainId();
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM Medien WHERE ArticleId = ?"), {id}), QString());
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, QUELLE, REIHENFOLGE, KMZMainImage) "
                                          "VALUES (?, 1, 'B_00', 'bild.jpg', 3, 1)"),
                           {id}),
                 QString());
        QVERIFY(openWithPrice(ui));
        OV_LineEdit *edit = numericLineEdit(&m_form->tabs, QStringLiteral("MedienREIHENFOLGE"));
        QVERIFY(edit);
        QAbstractItemView *media = m_form->ui.viewForDataDef(QStringLiteral("Medien"));
        QVERIFY(media);
        // The main image is the current row.
        QVERIFY(media->currentIndex().isValid());
        QCOMPARE(edit->text(), QStringLiteral("3"));

        EditorBoxCloser boxes;
        QVERIFY(numericShow(&m_form->tabs, edit));
        numericRetype(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        const QVariant value =
            m_db.scalar(QStringLiteral("SELECT REIHENFOLGE FROM Medien WHERE ArticleId = ?"), {id});
        if (stored == kRefused) {
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY2(numericRefusalQuotes(boxes.boxes.first(), typed), qPrintable(boxes.boxes.first()));
            QCOMPARE(value.toInt(), 3);
            return;
        }
        QCOMPARE(boxes.boxes, QStringList());
        if (stored == kNull) {
            QVERIFY(value.isNull());
            return;
        }
        QCOMPARE(value.toLongLong(), stored.toLongLong());
        if (sqlite())
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT typeof(REIHENFOLGE) FROM Medien WHERE ArticleId = ?"), {id})
                         .toString(),
                     QStringLiteral("integer"));
    }

    // A text handed to the list model itself (as a default cell editor
    // does) is read by the UI locale as well: the column gets the number,
    // and a text that does not read is refused with the model's error.
    void textGivenToTheModel_data()
    {
        numericColumns();
        QTest::newRow("62,50 in German") << "de_DE" << "62,50" << "62.5";
        QTest::newRow("62,50 in C") << "C" << "62,50" << "62.5";
        QTest::newRow("1,234.5 in English") << "en_US" << "1,234.5" << "1234.5";
        QTest::newRow("6,275E+03 in German") << "de_DE" << "6,275E+03" << "6275";
        QTest::newRow("abc in German") << "de_DE" << "abc" << kRefused;
        QTest::newRow("1.234 in German") << "de_DE" << "1.234" << kRefused;
    }
    void textGivenToTheModel()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(openWithPrice(numericLocale(locale)));
        const QModelIndex cell = priceCell();
        QVERIFY(cell.isValid());
        EditorBoxCloser boxes;
        const bool written = priceView()->model()->setData(cell, typed, Qt::EditRole);
        if (stored == kRefused) {
            QVERIFY(!written);
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY2(boxes.boxes.first().contains(u'"' + typed + u'"'), qPrintable(boxes.boxes.first()));
            QCOMPARE(storedPrice().toDouble(), kBefore);
            return;
        }
        QVERIFY(written);
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(storedPrice().toDouble(), stored.toDouble());
        if (sqlite())
            QCOMPARE(storedPriceType(), QStringLiteral("real"));
        QCOMPARE(cell.data(Qt::EditRole).typeId(), int(QMetaType::Double));
    }

    // "62,50" typed in German is stored as 62.5, and the exchange export
    // writes the stored price with two decimals at least.
    void storedPriceExportsByTheFormat()
    {
        const QLocale ui(QStringLiteral("de_DE"));
        QVERIFY(openWithPrice(ui));
        QAbstractItemView *view = priceView();
        const QModelIndex cell = priceCell();
        auto *delegate = qobject_cast<OV_ItemDelegate *>(view->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), cell));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QVERIFY(numericShow(&m_form->tabs, edit));
        edit->clear();
        numericTypeKeys(edit, QStringLiteral("62,50"));
        delegate->setModelData(edit, view->model(), cell);
        const QVariant value = storedPrice();
        QCOMPARE(value.toDouble(), 62.5);
        QCOMPARE(Orveloxml_TagMap::toElementText(value, QMetaType::Double, QString(), QStringLiteral("VK_PREIS"),
                                                 QStringLiteral("PREIS")),
                 QStringLiteral("62.50"));
    }
};

IV_TEST_CLASS(NumericInputTest)
#include "tst_numeric_input.moc"
