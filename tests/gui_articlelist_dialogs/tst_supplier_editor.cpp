// The supplier editor on the run's back end: it shows every supplier sorted
// by company, writes each edited cell at once, adds and deletes suppliers
// (asking first), filters by company, and reports failed writes without
// touching other rows.

#include "DialogDbFixture.h"
#include "TestMain.h"

#include "db/tables/OV_Supplier_DB_Object.h"
#include "gui/articlelist/EditSupplierDialog.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using S = OV_Supplier_DB_Object;

// The texts are UTF-8 literals and have to go through QString::fromUtf8. Supplier columns without
// a member here are not set by init().
struct SupplierSeed
{
    const char *company;
    const char *firstname;
    const char *contact;
};

// The order matters: init() stores the id of entry i at ids[i], and the tests pick suppliers by
// position. Entry 0 is edited, entry 1 deleted and entry 2 used for the failed writes. Two names
// differ in the case of "acme" so that sorting and searching show whether case counts.
const SupplierSeed kSuppliers[] = {
    {"Würth M8/20 GmbH", "Jürgen", "Einkauf Süd"},
    {"東京ネジ株式会社", "太郎", "営業部"},
    {"Acme 🛠 Tools", "Zoë", "Sales"},
    {"acme kleinbuchstaben", "Ana", "Vertrieb"},
};

// Column 0 in the model's own row order. Given the proxy, the list therefore reflects its sorting
// and its filter.
QStringList companies(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    return out;
}

} // namespace

// Each test opens the dialog on four freshly inserted suppliers, acts through its widgets or
// models, and then compares three places: the source model, the sorted proxy and the database read
// through the fixture. Rows are looked up by company because proxy rows follow the sorting and not
// the seed order. Message boxes are answered by a ModalAnswerer that has to exist before the
// action that opens them.
class SupplierEditorTest : public QObject
{
    Q_OBJECT
    DialogDbFixture f;
    // The result of the fixture's set-up, kept so that init() can check it again before each test.
    QString problem;
    // Parallel to kSuppliers and refilled by init(), so the ids differ from test to test.
    QList<QUuid> ids;

    // Asks the database directly, past the dialog's models, so a value that changed only in memory
    // does not count as written.
    QString companyInDb(const QUuid &id)
    {
        return f.scalar(QStringLiteral("SELECT Company FROM Supplier WHERE Id = ?"), {f.uuid(id)}).toString();
    }

    static QTableView *table(EditSupplierDialog &dialog)
    {
        return dialog.findChild<QTableView *>(QStringLiteral("tvSupplier"));
    }
    // The proxy row showing the supplier of that company, -1 when none.
    static int proxyRow(EditSupplierDialog &dialog, const QString &company)
    {
        // Compares the whole name. A supplier that is filtered out also gives -1, and of two equal
        // names the first is found.
        return companies(*dialog.proxy()).indexOf(company);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = f.setUp(QStringLiteral("supdlg"));
        IV_REQUIRE_NO_PROBLEM(problem);
    }
    void cleanupTestCase() { f.tearDown(); }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Runs before each test and each data row, so a test may add, change or delete suppliers
        // without affecting the next one.
        QCOMPARE(f.clear({QStringLiteral("Supplier")}), QString());
        ids.clear();
        for (const SupplierSeed &seed : kSuppliers) {
            OV_Supplier row;
            ids << QUuid::createUuid();
            row.setValue(S::FieldId, ids.last());
            row.setValue(S::FieldCompany, QString::fromUtf8(seed.company));
            row.setValue(S::FieldFirstname, QString::fromUtf8(seed.firstname));
            row.setValue(S::FieldContact, QString::fromUtf8(seed.contact));
            QVERIFY2(S::instance()->insertItem(row), qPrintable(S::instance()->lastError()));
        }
    }

    void opensWithEverySupplierSortedByCompany()
    {
        EditSupplierDialog dialog;
        // Declared after the dialog so that it is destroyed first, while the proxy it watches
        // still exists.
        QAbstractItemModelTester tester(dialog.proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Edit Suppliers"));
        QCOMPARE(dialog.supplierModel()->rowCount(), 4);
        QStringList expected;
        for (const SupplierSeed &seed : kSuppliers)
            expected << QString::fromUtf8(seed.company);
        // QString's operator< compares code units, not words of a language, so capitals come
        // before small letters: "Acme 🛠 Tools", "Würth M8/20 GmbH", "acme kleinbuchstaben",
        // "東京ネジ株式会社". The proxy has to sort the same way.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(companies(*dialog.proxy()), expected);
        // Loading wrote nothing and left no row marked as changed.
        QVERIFY(dialog.supplierModel()->changedItems().isEmpty());
        QCOMPARE(f.count(QStringLiteral("Supplier")), 4);
        QCOMPARE(dialog.proxy()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Company"));
        auto *row = dialog.findChild<OV_NewEntryRow *>(QStringLiteral("ovNewEntryRow"));
        QVERIFY(row);
        QCOMPARE(row->text(), QStringLiteral("+ New supplier"));
    }

    void editedCellIsWrittenAtOnce_data()
    {
        // The position in the table and the database column name are given separately, since the
        // test edits by the one and queries by the other.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("text");
        QTest::newRow("company, CJK") << 0 << QStringLiteral("Company") << QStringLiteral("大阪ボルト 有限会社");
        QTest::newRow("first name, umlauts") << 1 << QStringLiteral("Firstname") << QStringLiteral("Jörg-Ülrich");
        QTest::newRow("last name with Ø") << 2 << QStringLiteral("Lastname") << QStringLiteral("Sørensen-Øst");
        QTest::newRow("contact, emoji") << 3 << QStringLiteral("Contact") << QStringLiteral("📦 Lager ☎");
        QTest::newRow("city, Arabic") << 8 << QStringLiteral("City") << QStringLiteral("الرياض");
    }
    void editedCellIsWrittenAtOnce()
    {
        QFETCH(int, column);
        QFETCH(QString, columnName);
        QFETCH(QString, text);
        EditSupplierDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView *view = table(dialog);
        // Entry 0 of the seeds is not row 0 of the view: "Würth M8/20 GmbH" comes second, after
        // "Acme 🛠 Tools".
        const int row = proxyRow(dialog, QString::fromUtf8(kSuppliers[0].company));
        const QModelIndex cell = dialog.proxy()->index(row, column);
        // A new company can move the row in the sorted proxy: "大阪ボルト 有限会社" belongs behind "acme
        // kleinbuchstaben", so the row goes from 1 to 2. The persistent index follows it, where a
        // plain index would go on naming row 1.
        const QPersistentModelIndex edited(cell);
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The view creates the editor as a child of its viewport, which is how it can be found
        // here.
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);

        // A column name cannot be bound as a parameter, so it is quoted for the back end in use,
        // while the id is bound.
        const QString sql = QStringLiteral("SELECT %1 FROM Supplier WHERE Id = ?").arg(f.dialect().quote(columnName));
        // The delegate commits the editor's text from the event loop.
        QTRY_COMPARE(edited.data().toString(), text);
        // A new editor reads the value back as it was typed.
        EditSupplierDialog again;
        // The second dialog has to be searched by the new company if that was the edited column,
        // because the old name is gone by then.
        const int shownRow =
            proxyRow(again, column == 0 ? text : QString::fromUtf8(kSuppliers[0].company));
        QVERIFY(shownRow >= 0);
        QCOMPARE(again.proxy()->index(shownRow, column).data().toString(), text);
        QCOMPARE(f.scalar(sql, {f.uuid(ids.at(0))}).toString(), text);
        // The other suppliers and the other columns stay.
        if (column != 0)
            QCOMPARE(companyInDb(ids.at(0)), QString::fromUtf8(kSuppliers[0].company));
        // Starts at 1 because entry 0 is the edited supplier.
        for (int i = 1; i < ids.size(); ++i)
            QCOMPARE(companyInDb(ids.at(i)), QString::fromUtf8(kSuppliers[i].company));
        QCOMPARE(f.count(QStringLiteral("Supplier")), 4);
    }

    void unchangedCellWritesNothing()
    {
        EditSupplierDialog dialog;
        // Writing back the value the cell already holds has to return false, which the proxy
        // passes on from the model.
        QVERIFY(!dialog.proxy()->setData(dialog.proxy()->index(0, 0), dialog.proxy()->index(0, 0).data()));
        QVERIFY(dialog.supplierModel()->changedItems().isEmpty());
    }

    void addAppendsAndWrites_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("new-entry row") << QStringLiteral("row");
        QTest::newRow("context menu") << QStringLiteral("menu");
    }
    void addAppendsAndWrites()
    {
        QFETCH(QString, way);
        EditSupplierDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (way == QLatin1String("button")) {
            dialog.findChild<QToolButton *>(QStringLiteral("btAddSupplier"))->click();
        } else if (way == QLatin1String("row")) {
            auto *newRow = dialog.findChild<OV_NewEntryRow *>(QStringLiteral("ovNewEntryRow"));
            QVERIFY(newRow);
            QTest::mouseClick(newRow, Qt::LeftButton);
        } else {
            // Queued before the signal is emitted: the checks after the emit already expect the
            // fifth supplier, so the menu has to be answered while the emit is still running.
            // Return triggers the active action, which makes the test depend on adding being the
            // menu's first entry.
            QTimer::singleShot(50, [&dialog] {
                QMenu *menu = dialog.contextMenu();
                menu->setActiveAction(menu->actions().at(0));
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QTableView *view = table(dialog);
            Q_EMIT view->customContextMenuRequested(QPoint(5, 5));
        }
        OV_SupplierModel *model = dialog.supplierModel();
        QCOMPARE(model->rowCount(), 5);
        // The source model appends, so the new supplier is its last row wherever the proxy shows
        // it.
        const QUuid added = model->rows.last().value(S::FieldId).toUuid();
        QVERIFY(!added.isNull());
        QVERIFY(!ids.contains(added));
        QCOMPARE(f.count(QStringLiteral("Supplier")), 5);
        QCOMPARE(f.count(QStringLiteral("Supplier"), QStringLiteral("Id = ?"), {f.uuid(added)}), 1);

        // The new row takes its company by editing, written at once; the
        // sorted view shows it at its place.
        const int sourceRow = model->rowCount() - 1;
        QVERIFY(model->setData(model->index(sourceRow, 0), QStringLiteral("Beta Schrauben")));
        QCOMPARE(companyInDb(added), QStringLiteral("Beta Schrauben"));
        // Place 1 lies between "Acme 🛠 Tools" and "Würth M8/20 GmbH".
        QCOMPARE(proxyRow(dialog, QStringLiteral("Beta Schrauben")), 1);
    }

    void deleteAsksAndRemoves_data()
    {
        QTest::addColumn<bool>("withCurrent");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("remaining");
        // Boxes are recorded as title and text joined by "|".
        const QString question = QStringLiteral("Orvelo Itemvault - Delete supplier|Delete supplier?");
        // The answer is yes here too, yet nothing may be deleted: without a current cell the hint
        // is the one box expected and the question never comes.
        QTest::newRow("no current cell") << false << int(QMessageBox::Yes)
                                         << QStringList{QStringLiteral("Orvelo Itemvault|No supplier selected.")} << 4;
        QTest::newRow("answered no") << true << int(QMessageBox::No) << QStringList{question} << 4;
        QTest::newRow("answered yes") << true << int(QMessageBox::Yes) << QStringList{question} << 3;
    }
    void deleteAsksAndRemoves()
    {
        QFETCH(bool, withCurrent);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(int, remaining);
        EditSupplierDialog dialog;
        const QString company = QString::fromUtf8(kSuppliers[1].company);
        // The current cell is in column 2, not in the company column, so deleting has to go by the
        // row.
        if (withCurrent)
            table(dialog)->setCurrentIndex(dialog.proxy()->index(proxyRow(dialog, company), 2));
        // Has to exist before the click, because the box opens while click() is still running.
        ModalAnswerer answerer(answer);
        dialog.findChild<QToolButton *>(QStringLiteral("btDeleteSupplier"))->click();
        QCOMPARE(answerer.seen, boxes);
        QCOMPARE(f.count(QStringLiteral("Supplier")), remaining);
        QCOMPARE(dialog.supplierModel()->rowCount(), remaining);
        // Only the case answered with yes leaves three suppliers. The id and the company are then
        // checked as well, so deleting a different row would not pass.
        const bool gone = remaining == 3;
        QCOMPARE(f.count(QStringLiteral("Supplier"), QStringLiteral("Id = ?"), {f.uuid(ids.at(1))}), gone ? 0 : 1);
        QCOMPARE(proxyRow(dialog, company) == -1, gone);
    }

    void searchFiltersTheCompany_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QString wuerth = QString::fromUtf8(kSuppliers[0].company);
        const QString tokyo = QString::fromUtf8(kSuppliers[1].company);
        const QString acme = QString::fromUtf8(kSuppliers[2].company);
        const QString small = QString::fromUtf8(kSuppliers[3].company);
        // The order within these lists does not matter, as the test sorts both sides before
        // comparing.
        QTest::newRow("empty shows all") << QString() << QStringList{small, acme, wuerth, tokyo};
        QTest::newRow("part in the middle") << QStringLiteral("M8/20") << QStringList{wuerth};
        QTest::newRow("CJK") << QStringLiteral("ネジ") << QStringList{tokyo};
        QTest::newRow("emoji") << QStringLiteral("🛠") << QStringList{acme};
        // "acme kleinbuchstaben" must not appear, since its small "a" does not match.
        QTest::newRow("case counts") << QStringLiteral("Acme") << QStringList{acme};
        // The asterisk stands for any run of characters, here "ürth M8/20 ".
        QTest::newRow("wildcard inside") << QStringLiteral("W*GmbH") << QStringList{wuerth};
        QTest::newRow("first name is not searched") << QStringLiteral("Jürgen") << QStringList{};
    }
    void searchFiltersTheCompany()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        EditSupplierDialog dialog;
        auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("searchtb"));
        // Empties the view first, so each case has to bring its rows back. It also makes the empty
        // text a real change, as QLineEdit sends no textChanged for a text it already shows.
        search->setText(QStringLiteral("zzz"));
        QCOMPARE(dialog.proxy()->rowCount(), 0);
        search->setText(text);
        QStringList got = companies(*dialog.proxy());
        std::sort(got.begin(), got.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(got, shown);
        // A busy cursor set during filtering would stay on the whole application if it were not
        // restored.
        QVERIFY(!QApplication::overrideCursor());
    }

    void failedWritesAreReportedAndChangeNothing()
    {
        EditSupplierDialog dialog;
        // Looked up once and used for both the edit and the delete. The number holds either way:
        // the supplier is in row 0, and "Geändert" would sort first as well.
        const int row = proxyRow(dialog, QString::fromUtf8(kSuppliers[2].company));
        // The table is away while the user edits and deletes.
        const QString supplier = f.dialect().quote(QStringLiteral("Supplier"));
        const QString away = f.dialect().quote(QStringLiteral("Supplier_away"));
        // Renaming makes the writes fail for real while the rows survive, so they can be compared
        // afterwards. An empty string from exec() means success.
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(supplier, away)), QString());
        {
            ModalAnswerer answerer(QMessageBox::Yes);
            dialog.proxy()->setData(dialog.proxy()->index(row, 0), QStringLiteral("Geändert"));
            QCOMPARE(answerer.seen.size(), 1);
            QVERIFY2(answerer.seen.first().startsWith(QStringLiteral("dbError|")), qPrintable(answerer.seen.first()));

            table(dialog)->setCurrentIndex(dialog.proxy()->index(row, 0));
            dialog.findChild<QToolButton *>(QStringLiteral("btDeleteSupplier"))->click();
            // The list goes on from the edit: its error is at 0, the delete question at 1 and the
            // delete error at 2.
            QCOMPARE(answerer.seen.size(), 3);
            QVERIFY2(answerer.seen.at(2).startsWith(QStringLiteral("dbError|")), qPrintable(answerer.seen.at(2)));
        }
        // The table has to be back under its name before the counts below, and for the next init()
        // to clear it.
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, supplier)), QString());
        // The failed delete kept the row; the database holds what it held.
        QCOMPARE(dialog.supplierModel()->rowCount(), 4);
        QCOMPARE(f.count(QStringLiteral("Supplier")), 4);
        QCOMPARE(companyInDb(ids.at(2)), QString::fromUtf8(kSuppliers[2].company));
    }
};

IV_TEST_CLASS(SupplierEditorTest)
#include "tst_supplier_editor.moc"
