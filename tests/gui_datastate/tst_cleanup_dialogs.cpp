// The clean-up dialogs ask before they delete, delete exactly the chosen
// lists and report what they deleted; the progress dialog shows the newest
// message on top.

#include "DialogDbFixture.h"
#include "TestMain.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "db/ORV_Db_Controller.h"
#include "gui/datastate/CleanUpAllProductsDialog.h"
#include "gui/datastate/CleanupSelectedProductsListsDialog.h"
#include "gui/datastate/DataStatusProgressDialog.h"

#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

// A second sender of data-status messages.
class MessageSender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // Carries the same four strings as the dialog's slot of the same name, so the two can be
    // joined by member pointers. It needs no body here, because moc generates it from the Q_OBJECT
    // class.
    void articleDataStatusInfoMsg(QString time, QString articleEAN, QString method, QString error);
};

// Each test starts from the same rows, which init() builds anew: two assortments and three
// articles, with three Medien and three Prices rows per article. The totals in the checks follow
// from that: 3 x 3 = 9 rows in either table, less what the dialog deleted. The dialogs are driven
// through their widgets, found by object name, and the outcome is read back from the database.
class TestCleanupDialogs : public QObject
{
    Q_OBJECT

    DialogDbFixture db;
    // The ids are random and replaced by init() before each test and each data row, so no test may
    // keep one from an earlier run.
    QUuid first;
    QUuid second;
    QList<QUuid> firstArticles;
    QUuid otherArticle;

    // Returns the new id even if the insert failed. The failure is only a warning here, and shows
    // up later in the row counts of the tests.
    QUuid addAssortment(const QString &code)
    {
        const QUuid id = QUuid::createUuid();
        const QString error = db.exec(QStringLiteral("INSERT INTO Assortments (Id, AssortmentID, ClientId, AssortmentName) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {db.uuid(id), code, db.uuid(db.clientId()), QStringLiteral("Sortiment „%1“").arg(code)});
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return id;
    }

    // Adds an article with one Medien row for each of KMZ, MLO and DB and one price for each of
    // the types 1, 2 and 3. Deleting one type or one document kind therefore removes exactly one
    // row per article, and the tests count on that. As in addAssortment(), errors are only warned
    // about.
    QUuid addArticle(const QUuid &assortment, const QString &ean)
    {
        const QUuid id = QUuid::createUuid();
        QStringList errors;
        errors << db.exec(QStringLiteral("INSERT INTO Article (Id, AssortmentId, EAN, ArticleState, Deleted, Published) "
                                         "VALUES (?, ?, ?, 0, 0, 0)"),
                          {db.uuid(id), db.uuid(assortment), ean});
        // Numbers the Medien rows 1 to 3 within the article. The prices below use their type as
        // the sequence, so that they too stay distinct within the article.
        int sequence = 0;
        for (const char *kind : {"KMZ", "MLO", "DB"})
            errors << db.exec(QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, DOKUMENTTYP, QUELLE) "
                                             "VALUES (?, ?, ?, 'PNG', 'bild ä.png')"),
                              {db.uuid(id), ++sequence, QString::fromLatin1(kind)});
        for (int type : {1, 2, 3})
            errors << db.exec(QStringLiteral("INSERT INTO Prices (ArticleId, Sequence, PriceType, LAND, PREIS) "
                                             "VALUES (?, ?, ?, 'DE', 1.5)"),
                              {db.uuid(id), type, type});
        // A successful exec() adds an empty string, so only real error texts are left after this.
        errors.removeAll(QString());
        if (!errors.isEmpty())
            qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
        return id;
    }

    // The condition in where is appended as it stands, so it has to begin with " AND ". Without
    // it, all rows of the article in that table are counted.
    int rows(const QString &table, const QUuid &article, const QString &where = QString())
    {
        return db.count(table, QStringLiteral("ArticleId = ?") + where, {db.uuid(article)});
    }

    // Two assortments: the first with two articles, the second with one.
    QStandardItemModel *assortmentModel(QObject *parent)
    {
        // Column 0 carries the id as data under role 357, column 1 the name as plain text. The
        // assortment in first is appended first, which is why the dialog is expected to start on
        // it.
        auto *model = new QStandardItemModel(0, 2, parent);
        for (const auto &[id, name] : {std::pair {first, QStringLiteral("Baumarkt Süd")},
                                       std::pair {second, QStringLiteral("Großhandel 🛠")}}) {
            auto *idItem = new QStandardItem;
            idItem->setData(id, 357);
            model->appendRow({idItem, new QStandardItem(name)});
        }
        return model;
    }

    // Keeps the order of the list from top to bottom, since the result is compared with the
    // dialog's selection() as a whole.
    static QStringList texts(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    // Makes the first entry with the prefix current, which is the entry the add and remove buttons
    // then move. The prefix is enough because an entry's text starts with its code, followed by
    // the description.
    static void pick(QListWidget *list, const QString &prefix)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(prefix)) {
                list->setCurrentRow(i);
                return;
            }
        }
        // QFAIL returns from this helper only. The calling test runs on with the current row it
        // had, but already counts as failed.
        QFAIL(qPrintable(QStringLiteral("no entry ") + prefix));
    }

private Q_SLOTS:
    // Runs once, before any init(). The code list it adds stays for all tests, because init() does
    // not clear CodeList or CodeListMappings.
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("guidatastate")));
        // The document types offered come from the code lists of the
        // database: a list mapped to Medien.DOKUMENTART in the group of the
        // built-in mappings.
        const QVariant group = db.scalar(QStringLiteral("SELECT GroupId FROM CodeListMappings"));
        // The new mapping has to join an existing group, so without a mapping already in the
        // database there would be no group to put it in.
        QVERIFY(group.isValid());
        const QUuid listId = QUuid::createUuid();
        // The three codes are the ones addArticle() writes to DOKUMENTART, so each offered type
        // has matching Medien rows to delete.
        const QByteArray json = R"({"codeList":[{"sequence":1,"code":"KMZ","iso2":"","description":"Hauptbild"},
            {"sequence":2,"code":"MLO","iso2":"","description":"Milieu – Größe"},
            {"sequence":3,"code":"DB","iso2":"","description":"Datenblatt 📄"}]})";
        // exec() returns the error text. Comparing it with an empty string, instead of testing a
        // flag, prints the database's message when the insert fails.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO CodeList (Id, ListType, Name, Description, VersionNumber, Json) "
                                        "VALUES (?, 20, 'Dokumentarten', 'Arten', '1.0', ?)"),
                         {db.uuid(listId), json}),
                 QString());
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO CodeListMappings (Id, GroupId, CodeListId, DataDefId, FieldName) "
                                        "VALUES (?, ?, ?, 'Medien', 'DOKUMENTART')"),
                         {db.uuid(QUuid::createUuid()), group, db.uuid(listId)}),
                 QString());
        // Has to come after db.setUp(), as it hands on the connection the controller holds by
        // then.
        OV_ClassSystemManager::instance()->setConnection(ORV_Db_Controller::instance()->connection());
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // Rows that point to an article go before Article, and Article before Assortments. The
        // history tables are emptied too, so that a count there shows only what the current test
        // deleted.
        QVERIFY(db.clear({QStringLiteral("Prices"), QStringLiteral("Priceshistory"), QStringLiteral("Medien"),
                          QStringLiteral("Medienhistory"), QStringLiteral("Article"), QStringLiteral("Assortments")})
                    .isEmpty());
        // The assortments come first because each article is inserted with the id of its
        // assortment.
        first = addAssortment(QStringLiteral("4012345000017"));
        second = addAssortment(QStringLiteral("4012345000024"));
        firstArticles = {addArticle(first, QStringLiteral("4006381333931")), addArticle(first, QStringLiteral("4006381333948"))};
        otherArticle = addArticle(second, QStringLiteral("4006381333955"));
    }

    // Price clean-up of an assortment: asked first; Cancel keeps
    // everything, Yes deletes the type's prices of that assortment only and
    // reports how many.
    void allProductsAsksThenDeletes_data()
    {
        // The column kind is the index in the dialog's list box, priceType the value expected in
        // the database. The two differ: index 0 stands for type 2, index 1 for type 1 and index 2
        // for type 3. The cancel row repeats the values of the purchase row, so only the answer
        // separates them.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("priceType");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0 << 2;
        QTest::newRow("purchase prices") << int(QMessageBox::Yes) << 0 << 2;
        QTest::newRow("scaled sales prices") << int(QMessageBox::Yes) << 1 << 1;
        QTest::newRow("sales prices with tax") << int(QMessageBox::Yes) << 2 << 3;
    }

    void allProductsAsksThenDeletes()
    {
        QFETCH(int, answer);
        QFETCH(int, kind);
        QFETCH(int, priceType);
        QStandardItemModel languages;
        // The test object is the parent because a failing check returns early and skips the delete
        // at the end; the model is then freed with the test object.
        QStandardItemModel *assortments = assortmentModel(this);
        CleanUpAllProductsDialog dialog(assortments, &languages);
        // Shown so that the visibility check at the end means something: a dialog never shown
        // would report itself invisible in any case.
        dialog.show();
        QCOMPARE(dialog.assortmentId(), first);
        QCOMPARE(db.count(QStringLiteral("Article"), QStringLiteral("AssortmentId = ?"), {db.uuid(first)}), 2);
        dialog.findChild<QComboBox *>(QStringLiteral("lists_cb"))->setCurrentIndex(kind);
        QCOMPARE(dialog.listKind(), kind);
        // Has to exist before the click, because the question opens inside the click handler and
        // waits there for its answer. Once mouseClick() returns, seen holds every box that came
        // up.
        ModalAnswerer answerer(answer);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("execute_btn")), Qt::LeftButton);
        const bool yes = answer == QMessageBox::Yes;
        // Yes brings two boxes, the question and the report. Cancel brings the question alone.
        QCOMPARE(answerer.seen.size(), yes ? 2 : 1);
        // The question must name the price type as stored and the number of articles in the
        // assortment, here 2, before anything is deleted.
        QVERIFY2(answerer.seen.first().contains(QStringLiteral("price type %1 of 2 product(s)").arg(priceType)),
                 qPrintable(answerer.seen.first()));
        const QString where = QStringLiteral(" AND PriceType = %1").arg(priceType);
        for (const QUuid &id : std::as_const(firstArticles))
            QCOMPARE(rows(QStringLiteral("Prices"), id, where), yes ? 0 : 1);
        // The article of the second assortment has a price of the same type. It must survive,
        // which shows that the deletion is limited to the chosen assortment.
        QCOMPARE(rows(QStringLiteral("Prices"), otherArticle, where), 1);
        // Two articles lose one price each: 9 - 2 = 7. The total also catches a deletion of other
        // price types, which the filtered counts above would miss.
        QCOMPARE(db.count(QStringLiteral("Prices")), yes ? 7 : 9);
        if (yes) {
            QCOMPARE(answerer.seen.at(1),
                     QStringLiteral("Done|Delete from Prices successfully finished.\n2 entries deleted."));
            // Both deleted prices have to turn up in the history table, one row for each.
            QCOMPARE(db.count(QStringLiteral("Priceshistory")), 2);
        }
        QVERIFY(dialog.isVisible());
        delete assortments;
    }

    // Media entries of chosen document types: moving values between the
    // lists decides what is deleted.
    void selectedProductsMediaByChosenTypes()
    {
        // One article from each assortment is chosen, while the second article of the first
        // assortment is left out. This shows that the given article ids decide what is deleted,
        // not the assortment.
        CleanupSelectedProductsListsDialog dialog;
        dialog.setArticleIds({firstArticles.at(0), otherArticle});
        dialog.show();
        dialog.findChild<QComboBox *>(QStringLiteral("cbLists"))->setCurrentIndex(3);
        auto *offered = dialog.findChild<QListWidget *>(QStringLiteral("lvSourceDocArts"));
        auto *chosen = dialog.findChild<QListWidget *>(QStringLiteral("lvResDocArts"));
        QVERIFY2(offered->count() >= 2, "no document types offered");
        // Taken before any move, as the later counts are relative to it. The test does not rely on
        // exactly three types being offered.
        const int offeredBefore = offered->count();
        // An entry has to be picked before each click, since the button moves the current entry
        // and the list changes with every move.
        pick(offered, QStringLiteral("KMZ"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addBtn")), Qt::LeftButton);
        pick(offered, QStringLiteral("MLO"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addBtn")), Qt::LeftButton);
        QCOMPARE(chosen->count(), 2);
        pick(chosen, QStringLiteral("MLO"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("delBtn")), Qt::LeftButton);
        // Two values were moved over and one came back, so a single one is missing here.
        QCOMPARE(offered->count(), offeredBefore - 1);
        QCOMPARE(dialog.selection(), texts(chosen));
        // The entry reads as code, dash and description; only the code is compared with
        // DOKUMENTART, so codesOf() has to cut the rest off.
        QCOMPARE(CleanUpListsDialogBase::codesOf(dialog.selection()), QStringList {QStringLiteral("KMZ")});

        {
            // The block ends this answerer before the next one is created, so each has only the
            // boxes of its own click in seen.
            ModalAnswerer answerer(QMessageBox::Yes);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("executeBtn")), Qt::LeftButton);
            QCOMPARE(answerer.seen.size(), 2);
            QCOMPARE(answerer.seen.at(1),
                     QStringLiteral("Done|Delete from Medien successfully finished.\n2 entries deleted."));
        }
        QCOMPARE(rows(QStringLiteral("Medien"), firstArticles.at(0), QStringLiteral(" AND DOKUMENTART = 'KMZ'")), 0);
        QCOMPARE(rows(QStringLiteral("Medien"), otherArticle, QStringLiteral(" AND DOKUMENTART = 'KMZ'")), 0);
        // Only KMZ is gone: 3 - 1 = 2 rows are left. MLO was moved back before the deletion, so
        // its row has to be among them.
        QCOMPARE(rows(QStringLiteral("Medien"), firstArticles.at(0)), 2);
        QCOMPARE(rows(QStringLiteral("Medien"), firstArticles.at(1)), 3);

        // All values back: the selection is empty and Execute does nothing.
        {
            // Taking all values back is a bulk step that asks first, unlike the single moves
            // above, hence one box.
            ModalAnswerer yes(QMessageBox::Yes);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("deselectAllBtn")), Qt::LeftButton);
            QCOMPARE(yes.seen.size(), 1);
        }
        QVERIFY(dialog.selection().isEmpty());
        QCOMPARE(offered->count(), offeredBefore);
        ModalAnswerer none(QMessageBox::Yes);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("executeBtn")), Qt::LeftButton);
        QVERIFY(none.seen.isEmpty());
        // Still 9 - 2 = 7, the state after the first run. An empty selection must not be taken to
        // mean all types.
        QCOMPARE(db.count(QStringLiteral("Medien")), 7);
    }

    // Choosing another kind empties both lists and the selection; coming
    // back offers the values again. "Select all" answered No changes nothing.
    void kindSwitchAndSelectAll()
    {
        CleanupSelectedProductsListsDialog dialog;
        dialog.setArticleIds(firstArticles);
        // Needed for the check of docArtWidget below: a child of a window that is not shown is
        // never visible, so that check would pass without proving anything.
        dialog.show();
        auto *kinds = dialog.findChild<QComboBox *>(QStringLiteral("cbLists"));
        // The last of the four kinds, index 3, is the one that offers document types; index 0
        // below is one that offers none.
        QCOMPARE(kinds->count(), 4);
        kinds->setCurrentIndex(3);
        auto *offered = dialog.findChild<QListWidget *>(QStringLiteral("lvSourceDocArts"));
        auto *chosen = dialog.findChild<QListWidget *>(QStringLiteral("lvResDocArts"));
        const int all = offered->count();
        {
            // The question is asked in both cases. After No the chosen list has to be empty still,
            // after Yes it holds all that was offered.
            ModalAnswerer no(QMessageBox::No);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("selectAllBtn")), Qt::LeftButton);
            QCOMPARE(no.seen.size(), 1);
        }
        QCOMPARE(chosen->count(), 0);
        {
            ModalAnswerer yes(QMessageBox::Yes);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("selectAllBtn")), Qt::LeftButton);
        }
        QCOMPARE(chosen->count(), all);
        QCOMPARE(dialog.selection().size(), all);
        kinds->setCurrentIndex(0);
        QCOMPARE(offered->count(), 0);
        QCOMPARE(chosen->count(), 0);
        QVERIFY(dialog.selection().isEmpty());
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("docArtWidget"))->isVisible());
        kinds->setCurrentIndex(3);
        // The earlier choice is not remembered: all values are offered again, including those that
        // had been chosen before the switch.
        QCOMPARE(offered->count(), all);
        // Moving one with nothing current changes nothing.
        offered->setCurrentRow(-1);
        // Row -1 leaves the list without a current item, so the handler has no entry to move and
        // must cope with that.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addBtn")), Qt::LeftButton);
        QCOMPARE(chosen->count(), 0);
    }

    // Nothing to work on: no message, nothing deleted.
    void nothingToDoSaysNothing()
    {
        // An assortment model without rows leaves the dialog with a null id, which has to stop the
        // clean-up before the question.
        QStandardItemModel assortments(0, 2);
        QStandardItemModel languages;
        CleanUpAllProductsDialog empty(&assortments, &languages);
        QVERIFY(empty.assortmentId().isNull());
        ModalAnswerer answerer(QMessageBox::Yes);
        QTest::mouseClick(empty.findChild<QPushButton *>(QStringLiteral("execute_btn")), Qt::LeftButton);
        // No article ids are set on this dialog, the other way of having nothing to do. One
        // answerer watches both clicks.
        CleanupSelectedProductsListsDialog noArticles;
        QTest::mouseClick(noArticles.findChild<QPushButton *>(QStringLiteral("executeBtn")), Qt::LeftButton);
        QVERIFY(answerer.seen.isEmpty());
        QCOMPARE(db.count(QStringLiteral("Prices")), 9);
    }

    // The rule is that the code is the part before the first dash, without the space. A text
    // without a dash is its own code, a repeated code is kept once, and the order stays. So "X1 -
    // Maß - 5 ㎜" gives "X1".
    void codesOfSelection_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code list texts") << QStringList {QStringLiteral("KMZ - Hauptbild"), QStringLiteral("MLO - Milieu")}
                                         << QStringList {QStringLiteral("KMZ"), QStringLiteral("MLO")};
        QTest::newRow("text types pass unchanged") << QStringList {QStringLiteral("LANGTEXT"), QStringLiteral("TEXT1")}
                                                   << QStringList {QStringLiteral("LANGTEXT"), QStringLiteral("TEXT1")};
        QTest::newRow("each code once") << QStringList {QStringLiteral("DB - Datenblatt"), QStringLiteral("DB - Größe")}
                                        << QStringList {QStringLiteral("DB")};
        QTest::newRow("only the first dash splits") << QStringList {QStringLiteral("X1 - Maß - 5 ㎜")}
                                                    << QStringList {QStringLiteral("X1")};
    }

    // codesOf() is static, so no dialog and no rows are needed for it.
    void codesOfSelection()
    {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, codes);
        QCOMPARE(CleanUpListsDialogBase::codesOf(selection), codes);
    }

    // Newest message on top, the status word by the slot, texts unchanged.
    void progressNewestOnTop()
    {
        // Rows are added both by direct slot calls and by a signal. Sender and dialog live in the
        // same thread, so a row is there as soon as emit returns and no event loop has to run.
        DataStatusProgressDialog dialog;
        MessageSender sender;
        connect(&sender, &MessageSender::articleDataStatusInfoMsg, &dialog,
                &DataStatusProgressDialog::articleDataStatusInfoMsg);
        dialog.articleDataStatusErrorMsg(QStringLiteral("2026-12-17 09:05:07 57"), QStringLiteral("4006381333931"),
                                         QStringLiteral("OV_DataStateArticle::geteClassTestDB"),
                                         QStringLiteral("eClass test (k1) – nicht möglich"));
        emit sender.articleDataStatusInfoMsg(QStringLiteral("2026-12-17 09:05:08 58"), QStringLiteral("{a-b}"), QString(),
                                             QStringLiteral("Prüfung läuft 🔎"));
        dialog.articleDataStatusSuccessMsg(QStringLiteral("2026-12-17 09:05:09 59"), QStringLiteral("4006381333948"),
                                           QStringLiteral("updateArticleStateDB(...)"), QStringLiteral("保存しました"));
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("twProgress"));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 5);
        // The messages went in as error, info and success, so from the top they are expected in
        // reverse.
        const QStringList statuses {QStringLiteral("Success"), QStringLiteral("Info"), QStringLiteral("Error")};
        const QStringList messages {QStringLiteral("保存しました"), QStringLiteral("Prüfung läuft 🔎"),
                                    QStringLiteral("eClass test (k1) – nicht möglich")};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(table->item(row, DataStatusProgressDialog::StatusColumn)->text(), statuses.at(row));
            QCOMPARE(table->item(row, DataStatusProgressDialog::MessageColumn)->text(), messages.at(row));
        }
        // A null method still has to give a cell with empty text. Without an item in that cell,
        // item() would return null and this line would crash.
        QCOMPARE(table->item(1, DataStatusProgressDialog::MethodColumn)->text(), QString());
        QCOMPARE(table->item(1, DataStatusProgressDialog::SourceColumn)->text(), QStringLiteral("{a-b}"));
        // The time is shown as the text that was sent, with its trailing number, and not
        // reformatted.
        QCOMPARE(table->item(0, DataStatusProgressDialog::TimeColumn)->text(), QStringLiteral("2026-12-17 09:05:09 59"));
        // One message through two connections gives two rows.
        connect(&sender, &MessageSender::articleDataStatusInfoMsg, &dialog,
                &DataStatusProgressDialog::articleDataStatusInfoMsg);
        // connect() does not look for an existing connection unless Qt::UniqueConnection is given,
        // so one emit now calls the slot twice. That gives 3 + 2 = 5 rows, the two new ones on
        // top.
        emit sender.articleDataStatusInfoMsg(QStringLiteral("t"), QStringLiteral("e"), QString(), QStringLiteral("zweimal"));
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->item(0, DataStatusProgressDialog::MessageColumn)->text(), QStringLiteral("zweimal"));
        QCOMPARE(table->item(1, DataStatusProgressDialog::MessageColumn)->text(), QStringLiteral("zweimal"));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkBtn")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // OK only hides the dialog; the messages collected so far stay in the table.
        QCOMPARE(table->rowCount(), 5);
    }
};

IV_TEST_CLASS(TestCleanupDialogs)
#include "tst_cleanup_dialogs.moc"
