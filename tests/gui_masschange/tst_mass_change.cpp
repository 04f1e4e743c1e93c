// "Mass Data Change" of the real main window: the ticked data groups of the
// source product go to the ticked products in batches, each batch's flags
// and articles in one transaction; Cancel and a refused write roll back the
// running batch.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "MessageBoxCloser.h"
#include "ModalDialogSteps.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_MassDataChangeRun.h"
#include "core/datadef/OV_DataDefItem.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/articletools/MassDataChangeDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// "name|text|flags": an article's ARTIKELNAME, TEXT1 and flag letters.
struct Row
{
    QString name;
    QString text;
    // One letter per flag, in any order when written by setRow; row() gives the letters back
    // sorted, so expected values must list them alphabetically, as in "AB".
    QString flags;
};

Row parseRow(const QString &line)
{
    // value() yields an empty string for a part that is not there, so a short line does not fail.
    // "Bolt||" gives the name Bolt, an empty TEXT1 and no flags; "Nut|brass|C" gives all three.
    const QStringList parts = line.split(QLatin1Char('|'));
    return {parts.value(0), parts.value(1), parts.value(2)};
}

} // namespace

// The slots share one database, one window and one pool of articles, and they address an article
// by its index in that pool. A test that changes products first puts its source and targets into a
// known state with setRow, so it does not depend on what an earlier test left. Afterwards row()
// and saved() read the tables directly, not the dialog, to see what was really stored.
class TestMassChange : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;
    // The index in data.pool is the article number used throughout: article(0) is the source
    // except in menuEntry, which takes its source from the rows the list shows.
    ArticleGenerator::Dataset data;
    // Maps a flag letter of the test rows to the id of the flag stored for it in initTestCase.
    // setRow looks up by letter, row() in reverse by id, so each id may belong to one letter only.
    QHash<QChar, QUuid> flagIds;

    QSqlDatabase db() const { return ORV_Db_Controller::instance()->connection().database(); }
    QVariant bound(const QVariant &value, QMetaType::Type type) const
    {
        Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
        // The form a value is bound in depends on both the SQL dialect and the driver. Every
        // helper here that looks up an article by id goes through this, so that they all address
        // the row in the same form.
        return OV_SqlValue::toSql(value, type, OV_SqlDialect::dialect(connection.dialectKind()),
                                  OV_SqlDriver(connection.driverName()));
    }
    QUuid article(int i) const { return data.pool.at(i).id; }

    // The article's name, text and flags as given; its history emptied.
    QString setRow(int i, const QString &line)
    {
        const Row row = parseRow(line);
        const QVariant id = bound(article(i), QMetaType::QUuid);
        // This writes straight to the tables and not through the article's save code. The later
        // steps run only while error is empty, so the first failure is the one returned; an empty
        // result means that the whole row was set.
        QString error = BackendFixture::exec(db(), QStringLiteral("UPDATE Article SET ARTIKELNAME = ?, TEXT1 = ? WHERE Id = ?"),
                                             {bound(row.name, QMetaType::QString), bound(row.text, QMetaType::QString), id});
        for (const QString &sql : {QStringLiteral("DELETE FROM ArticleXFlag WHERE ArticleId = ?"),
                                   QStringLiteral("DELETE FROM Articlehistory WHERE Id = ?")})
            if (error.isEmpty())
                error = BackendFixture::exec(db(), sql, {id});
        // The old flag rows are gone by now, so the article ends up with exactly the letters
        // given. A letter without an entry in flagIds would be bound as a null id, so only A, B
        // and C are usable.
        for (const QChar c : row.flags)
            if (error.isEmpty())
                error = BackendFixture::exec(db(), QStringLiteral("INSERT INTO ArticleXFlag (ArticleId, FlagId) VALUES (?, ?)"),
                                             {id, bound(flagIds.value(c), QMetaType::QUuid)});
        return error;
    }
    // Builds the same "name|text|flags" form that setRow takes, so a test can compare a row with
    // the very string it was set from. A failed query or an absent article gives "<missing>",
    // which no test row equals.
    QString row(int i) const
    {
        const QVariant id = bound(article(i), QMetaType::QUuid);
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT ARTIKELNAME, TEXT1 FROM Article WHERE Id = ?"));
        query.addBindValue(id);
        if (!query.exec() || !query.next())
            return QStringLiteral("<missing>");
        QString line = query.value(0).toString() + QLatin1Char('|') + query.value(1).toString() + QLatin1Char('|');
        QSqlQuery flags(db());
        flags.prepare(QStringLiteral("SELECT FlagId FROM ArticleXFlag WHERE ArticleId = ?"));
        flags.addBindValue(id);
        QString letters;
        // A flag id that none of the test letters stands for becomes '?', so an unexpected flag
        // shows up in the comparison instead of being dropped.
        if (flags.exec())
            while (flags.next())
                letters += flagIds.key(OV_SqlDialect::variantToUuid(flags.value(0)), QLatin1Char('?'));
        // The query has no ORDER BY, so the rows may come in any order. Without the sort, flags A
        // and B could read as "BA" and fail against "AB".
        std::sort(letters.begin(), letters.end());
        return line + letters;
    }
    // Whether the article was saved since setRow (it has history rows).
    bool saved(int i) const
    {
        // This works only because setRow empties the history: any row found afterwards comes from
        // a later save. A change of flags alone adds none, which is why the tests check flags
        // through row() and not through this.
        return BackendFixture::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Articlehistory WHERE Id = ?"),
                                      {bound(article(i), QMetaType::QUuid)})
                   .toInt()
            > 0;
    }
    // Every column of the rows of table with the article's Id, by name.
    QList<QVariantMap> rowsOf(const QString &table, int i) const
    {
        QSqlQuery query(db());
        // A table name cannot be a bound parameter, so it is put into the text; the callers pass
        // fixed names. The id column is called Id in both Article and Articlehistory, so one
        // statement serves both.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE Id = ?").arg(table));
        query.addBindValue(bound(article(i), QMetaType::QUuid));
        QList<QVariantMap> rows;
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            return rows;
        }
        while (query.next()) {
            // A QVariantMap iterates in key order, whatever the column order of the table.
            // writtenRows relies on this when it compares the list of differing columns with a
            // fixed, sorted list.
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int c = 0; c < record.count(); ++c)
                row.insert(record.fieldName(c), query.value(c));
            rows.append(row);
        }
        return rows;
    }
    Orvelo_Artikel stored(int i) const
    {
        QList<Orvelo_Artikel> articles;
        Orvelo_Artikel_Db_Object::instance()->selectByIds({article(i)}, articles, true);
        // value(0) gives a default-constructed article when nothing was read, so a failed read
        // does not crash here but shows up in the comparisons of the test.
        return articles.value(0);
    }
    static QList<OV_ArticleListItem> listRows(const QList<QUuid> &ids)
    {
        QList<OV_ArticleListItem> rows;
        for (const QUuid &id : ids) {
            OV_ArticleListItem row;
            // Only the id is set, as the targets are identified by it; the other columns of such a
            // row stay unset in the dialog's product table.
            row.setValue(OV_ArticleListItem::FieldId, id);
            rows.append(row);
        }
        return rows;
    }
    // Ticks the top-level groups by name; false when one is not offered.
    static bool tick(MassDataChangeDialog *dialog, const QStringList &groups)
    {
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        // This is the view's own model, so a group is found only while the dialog shows it as a
        // top-level row. A group hidden by the search counts as not offered.
        QAbstractItemModel *model = tree->model();
        for (const QString &group : groups) {
            bool found = false;
            for (int r = 0; r < model->rowCount() && !found; ++r) {
                const QModelIndex index = model->index(r, 0);
                // The result of setData becomes found, so a group that is listed but refuses the
                // tick also ends in false, not in a run with fewer groups than the test asked for.
                if (index.data(OV_DataDefItem::FieldDataDefId).toString() == group)
                    found = model->setData(index, Qt::Checked, Qt::CheckStateRole);
            }
            if (!found) {
                QStringList offered;
                for (int r = 0; r < model->rowCount(); ++r)
                    offered << model->index(r, 0).data(OV_DataDefItem::FieldDataDefId).toString();
                qWarning() << "group not offered:" << group << "offered:" << offered;
                return false;
            }
        }
        return true;
    }
    // Runs "Change data" on a dialog for the source and the targets; the
    // message boxes shown.
    QStringList change(int source, const QList<int> &targets, const QStringList &groups, int batchSize,
                       const std::function<void(MassDataChangeDialog *)> &before = {})
    {
        // The dialog gets a pointer to this article, so the article is declared before the dialog
        // and outlives it. It is read from the database at this point, so setRow for the source
        // must come before change().
        Orvelo_Artikel sourceArticle = stored(source);
        QList<QUuid> ids;
        for (int t : targets)
            ids << article(t);
        // Created before the dialog, so that it is already in place for any box the run shows; a
        // box left open would block the click below.
        MessageBoxCloser closer;
        MassDataChangeDialog dialog(window.get());
        dialog.setSourceArticle(&sourceArticle);
        dialog.setProducts(listRows(ids));
        dialog.setBatchSize(batchSize);
        // The marker is not of the "title|text" form the boxes are recorded in, so a missing group
        // cannot be mistaken for a run that showed no box, which returns an empty list.
        if (!tick(&dialog, groups))
            return {QStringLiteral("<not offered>")};
        // The hook runs with everything set and ticked but before the run starts. The cancel test
        // uses it to connect to the progress bar in time.
        if (before)
            before(&dialog);
        // click() calls the connected slots directly, so the run and its boxes are over when it
        // returns and closer.boxes can be read at once.
        dialog.findChild<QPushButton *>(QStringLiteral("btChangeData"))->click();
        return closer.boxes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guimasschange")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        // Six articles are enough for one source and the three targets that the largest cases use.
        // Details, packages, variants, spare parts and assortments are switched off, since these
        // tests only look at names, texts and flags.
        ArticleGenerator::Profile profile;
        profile.poolArticles = 6;
        profile.seed = 31;
        profile.details = false;
        profile.packagePercent = profile.variantPercent = profile.sparePartPercent = 0;
        profile.assortmentPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        QCOMPARE(data.pool.size(), 6);
        // The flags are made once for all tests; setRow only links them to articles or removes the
        // links.
        for (const QChar c : {u'A', u'B', u'C'}) {
            OV_FlagEntry flag;
            flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
            flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("flag %1").arg(c));
            QVERIFY(OV_FlagEntry_DB_Object::instance()->insertItem(flag));
            flagIds.insert(c, flag.value(OV_FlagEntry::FieldId).toUuid());
        }
    }
    void cleanupTestCase()
    {
        // window is still null if the setup stopped before opening it. It is closed and destroyed
        // before tearDown, because it works on the fixture's database.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // Source (article 0) and targets as "name|text|flags"; the ticked
    // groups, the targets per batch; the boxes shown, the targets after and
    // which of them were saved.
    void changeCases_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("batchSize");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("expected");
        // One digit per target in target order: 1 if the run added history for it, 0 if not. It is
        // kept apart from the count in the box, since a target can count as updated without its
        // article being saved.
        QTest::addColumn<QString>("savedMask");
        const QString one = QStringLiteral("Data changed|1 product(s) updated.");
        const QString two = QStringLiteral("Data changed|2 product(s) updated.");
        // The first target changes in both fields, the second holds Bolt and steel already, so one
        // product is counted and the mask is "10". Flags is not ticked, so the second target keeps
        // its B although the source has A.
        QTest::newRow("two fields, a target already equal is not counted")
            << "Bolt|steel|A" << QStringList{"Nut|brass|", "Bolt|steel|B"} << QStringList{"ARTIKELNAME", "TEXT1"} << 250
            << QStringList{one} << QStringList{"Bolt|steel|", "Bolt|steel|B"} << "10";
        // Three targets at one per batch make three batches, and the box adds up their counts: the
        // first two get a new name, the third is already Bolt, so it reports 2 and the mask is
        // "110". TEXT1 is not ticked and stays as it was.
        QTest::newRow("one target per batch")
            << "Bolt|steel|" << QStringList{"Nut|brass|", "Größe 😀|zinc|", "Bolt|zinc|"} << QStringList{"ARTIKELNAME"}
            << 1 << QStringList{two} << QStringList{"Bolt|brass|", "Bolt|zinc|", "Bolt|zinc|"} << "110";
        // The source's flags replace those of the target and are not added to them: C is gone
        // afterwards. With Flags as the only group no box is shown, and the articles get no
        // history.
        QTest::newRow("flags only save no article")
            << "Bolt|steel|AB" << QStringList{"Nut|brass|C", "Washer|zinc|"} << QStringList{"Flags"} << 250
            << QStringList{} << QStringList{"Nut|brass|AB", "Washer|zinc|AB"} << "00";
        QTest::newRow("a source without flags clears them")
            << "Bolt|steel|" << QStringList{"Nut|brass|C", "Washer|zinc|AB"} << QStringList{"Flags"} << 1
            << QStringList{} << QStringList{"Nut|brass|", "Washer|zinc|"} << "00";
        // The first target matches in name and flag and is not counted. The second changes in
        // both. The third changes only its flag from B to A: it counts as updated but gets no
        // history, so the box says 2 while the mask is "010".
        QTest::newRow("flags and a field, a changed flag counts")
            << "Bolt|steel|A" << QStringList{"Bolt|brass|A", "Nut|zinc|C", "Bolt|zinc|B"}
            << QStringList{"Flags", "ARTIKELNAME"} << 2 << QStringList{two}
            << QStringList{"Bolt|brass|A", "Bolt|zinc|A", "Bolt|zinc|A"} << "010";
        // An empty TEXT1 in the source overwrites the target's text; it is not taken as "nothing
        // to copy". Both targets count as changed.
        QTest::newRow("an empty value is copied")
            << "Bolt||" << QStringList{"Nut|brass|", "Washer|zinc|"} << QStringList{"TEXT1"} << 250 << QStringList{two}
            << QStringList{"Nut||", "Washer||"} << "11";
    }
    void changeCases()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, groups);
        QFETCH(int, batchSize);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, expected);
        QFETCH(QString, savedMask);
        QCOMPARE(setRow(0, source), QString());
        QList<int> indexes;
        for (int i = 0; i < targets.size(); ++i) {
            QCOMPARE(setRow(i + 1, targets.at(i)), QString());
            // Article 0 is the source, so the first target of a case is article 1.
            indexes << i + 1;
        }
        QCOMPARE(change(0, indexes, groups, batchSize), boxes);
        QStringList after;
        QString savedAfter;
        for (int i : indexes) {
            after << row(i);
            savedAfter += saved(i) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(after, expected);
        QCOMPARE(savedAfter, savedMask);
        // The run must not touch the source itself: its row is still the string it was set from,
        // and it has no history.
        QCOMPARE(row(0), source);
        QVERIFY(!saved(0));
    }

    // "Select all" and "Deselect all" act on the groups the search shows;
    // hidden groups keep their ticks.
    void selectAllFollowsTheSearch()
    {
        Orvelo_Artikel source = stored(0);
        MassDataChangeDialog dialog(window.get());
        dialog.setSourceArticle(&source);
        // Ticked before any search is entered, so the expected list also shows that a tick set
        // earlier survives both buttons.
        QVERIFY(tick(&dialog, {"ARTIKELNAME"}));
        auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("leSearchData"));
        search->setText(QStringLiteral("text"));
        dialog.findChild<QPushButton *>(QStringLiteral("pbSelectAll"))->click();
        search->setText(QStringLiteral("bon"));
        dialog.findChild<QPushButton *>(QStringLiteral("pbDeselectall"))->click();
        // The search has to be cleared before the rows are read, or ticked groups that do not
        // match "bon" would be missing from the list.
        search->clear();
        auto *only = dialog.findChild<QCheckBox *>(QStringLiteral("showOnlySelected"));
        // With this box on, the model holds only ticked groups, so reading its rows gives the
        // ticks without asking for each check state.
        only->click();
        QAbstractItemModel *model = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))->model();
        QStringList ticked;
        for (int r = 0; r < model->rowCount(); ++r)
            ticked << model->index(r, 0).data(OV_DataDefItem::FieldDataDefId).toString();
        // The sort is case-sensitive, so "ARTIKELNAME" comes before "ArtikelTextGroup" and "TEXT2"
        // before "TextAufgedruckt"; the expected list has to follow that order.
        ticked.sort();
        QCOMPARE(ticked, (QStringList{"ARTIKELNAME", "ArtikelTextGroup", "MedienTextGroup", "TEXT1", "TEXT2",
                                      "TextAufgedruckt", "TextEntry"}));
    }

    // Cancel while the second of three batches is written: the first stays,
    // the second is rolled back, the third never runs.
    void cancelRollsBackTheRunningBatch()
    {
        QCOMPARE(setRow(0, QStringLiteral("Bolt|steel|A")), QString());
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(setRow(i, QStringLiteral("Nut|brass|C")), QString());
        int seen = 0;
        // A batch size of 1 gives each target its own transaction, so a cancel in the second batch
        // can leave the first one stored. Both a field and the flags are ticked, to see that the
        // two are rolled back together.
        const QStringList boxes = change(0, {1, 2, 3}, {"ARTIKELNAME", "Flags"}, 1, [&seen](MassDataChangeDialog *dialog) {
            auto *progress = dialog->findChild<QProgressDialog *>(QStringLiteral("massChangeProgress"));
            // QVERIFY leaves only this lambda on failure. The failure is still recorded, and the
            // run then goes on without being cancelled.
            QVERIFY(progress);
            connect(progress->findChild<QProgressBar *>(), &QProgressBar::valueChanged, progress,
                    [progress, &seen](int value) {
                        // The largest value is kept, so that a later reset of the bar to a lower
                        // one does not hide how far it came. Ending at 2 shows that the third
                        // batch was never reached.
                        seen = qMax(seen, value);
                        if (value == 2)
                            progress->findChild<QPushButton *>()->click();
                    });
        });
        QCOMPARE(seen, 2);
        // The target whose batch was rolled back counts neither as done nor as updated, so the box
        // says 1 of 3 although work on the second had begun.
        QCOMPARE(boxes, QStringList{QStringLiteral("Cancelled|Cancelled after 1 of 3 product(s); 1 product(s) updated.")});
        QCOMPARE(row(1), QStringLiteral("Bolt|brass|A"));
        QCOMPARE(row(2), QStringLiteral("Nut|brass|C"));
        QCOMPARE(row(3), QStringLiteral("Nut|brass|C"));
        QVERIFY(saved(1));
        QVERIFY(!saved(2));
        QVERIFY(!saved(3));
    }

    // A refused article write is shown; the batch's flag rows go back with it.
    void refusedWriteKeepsData()
    {
        QCOMPARE(setRow(0, QStringLiteral("Bolt|steel|A")), QString());
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(setRow(i, QStringLiteral("Nut|brass|C")), QString());
        // Only updates of Article are refused. Writes to the flag table still succeed, so an
        // unchanged C below can only come from the rollback.
        QCOMPARE(BackendFixture::refuseWrites(db(), QStringLiteral("Article"), QStringLiteral("UPDATE"), true), QString());
        const QStringList boxes = change(0, {1, 2}, {"Flags", "ARTIKELNAME"}, 250);
        // Lifted before the first check of the result, since a failing QCOMPARE leaves the test at
        // once and the refusal would then hit the tests after it.
        QCOMPARE(BackendFixture::refuseWrites(db(), QStringLiteral("Article"), QStringLiteral("UPDATE"), false), QString());
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Error|Error in mass data change: ")), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(QStringLiteral("write refused")), qPrintable(boxes.first()));
        QCOMPARE(row(1), QStringLiteral("Nut|brass|C"));
        QCOMPARE(row(2), QStringLiteral("Nut|brass|C"));
        QVERIFY(!saved(1));
    }

    // The rows a run writes on three targets, two per batch: a changed
    // target differs only in the ticked columns and LastChanged (its
    // ArticleState stays), and has one history row equal to its new row,
    // with one change id per batch; a target already equal gets no write.
    void writtenRows()
    {
        QCOMPARE(setRow(0, QStringLiteral("Bolt|steel|AB")), QString());
        QCOMPARE(setRow(1, QStringLiteral("Nut|brass|C")), QString());
        QCOMPARE(setRow(2, QStringLiteral("Bolt|steel|AB")), QString());
        QCOMPARE(setRow(3, QStringLiteral("Washer|zinc|")), QString());
        const QList<int> targets{1, 2, 3};
        QHash<int, QVariantMap> before;
        for (int t : targets) {
            // Set after setRow and before the snapshot, so that a run that resets the state would
            // show ArticleState among the differing columns.
            QCOMPARE(BackendFixture::exec(db(), QStringLiteral("UPDATE Article SET ArticleState = 1 WHERE Id = ?"),
                                          {bound(article(t), QMetaType::QUuid)}),
                     QString());
            before.insert(t, rowsOf(QStringLiteral("Article"), t).value(0));
        }
        const Orvelo_Artikel source = stored(0);
        // The run is used directly here, without the dialog, so the plan is filled by hand: the
        // template article carries the values of the ticked fields, and the source's flags are
        // read separately through flagsOf.
        OV_MassDataChangeRun run(ORV_Db_Controller::instance()->connection());
        OV_MassDataChangeRun::Plan plan;
        for (const QString &field : {QStringLiteral("ARTIKELNAME"), QStringLiteral("TEXT1")})
            OV_MassDataChangeRun::copyDataGroup(source, field, QStringLiteral("article"), plan.templateArticle);
        plan.withTemplate = true;
        plan.copyFlags = true;
        const OV_Result<QSet<QUuid>> flags = run.flagsOf(article(0));
        QVERIFY2(flags.ok(), qPrintable(flags.errorMessage()));
        plan.sourceFlags = flags.value();
        for (int t : targets)
            plan.targets << article(t);
        // Two per batch puts targets 1 and 2 in the first batch and target 3 in the second. Target
        // 2 is already equal, so each batch has exactly one changed target.
        plan.batchSize = 2;
        const OV_MassDataChangeRun::Outcome outcome = run.run(plan);
        QCOMPARE(outcome.error, QString());
        // done counts every target that was worked through, changed only those that were written:
        // target 2 is in the first number but not in the second.
        QCOMPARE(outcome.done, 3);
        QCOMPARE(outcome.changed, 2);
        QStringList changeIds;
        for (int t : targets) {
            const QVariantMap after = rowsOf(QStringLiteral("Article"), t).value(0);
            QStringList differing;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (before.value(t).value(it.key()) != it.value())
                    differing << it.key();
            const QList<QVariantMap> history = rowsOf(QStringLiteral("Articlehistory"), t);
            QCOMPARE(row(t), QStringLiteral("Bolt|steel|AB"));
            // Target 2 equals the source from the start. Even LastChanged must be as before, which
            // shows that no update was sent for it.
            if (t == 2) {
                QCOMPARE(differing, QStringList());
                QCOMPARE(history.size(), 0);
                continue;
            }
            QCOMPARE(differing, (QStringList{"ARTIKELNAME", "LastChanged", "TEXT1"}));
            QCOMPARE(history.size(), 1);
            QVariantMap copy = history.first();
            // take() removes the two columns that only the history has. What is left must equal
            // the article's new row column by column, so a history row with the old values would
            // fail here.
            changeIds << copy.take(QStringLiteral("ChangeId")).toString();
            QVERIFY(copy.take(QStringLiteral("ChangeDate")).isValid());
            QCOMPARE(copy, after);
        }
        QCOMPARE(changeIds.size(), 2);
        // Targets 1 and 3 were written in different batches, so their change ids must differ.
        QVERIFY(changeIds.first() != changeIds.last());
    }

    // The menu entry: nothing ticked opens nothing; otherwise the dialog
    // shows the ticked products and copies from the editor's product.
    void menuEntry()
    {
        MainController *controller = MainController::instance();
        window->show();
        const auto reload = [&] {
            // The spy is set up before the reload is started, as the signal may come before
            // reloadArticleList returns. In that case waiting for another one would run into the
            // timeout, hence the check of isEmpty() first.
            QSignalSpy loaded(&controller->articleListModel(), &OV_ArticleListTreeModel::loadArticleFinished);
            window->reloadArticleList();
            return (!loaded.isEmpty() || loaded.wait(20000)) && QTest::qWaitFor(mainWindowListLoaded, 20000);
        };
        QVERIFY(reload());
        // Three of the articles the list shows.
        QList<int> listed;
        // The targets are ticked in the list, so the test can only use articles that have a row
        // there. Each row's id is turned back into its pool index, which setRow and row() need.
        for (int r = 0; r < controller->articleListProxyModel().rowCount(); ++r) {
            const QUuid id = controller->articleListProxyModel().index(r, 0).data(OV_ArticleListItem::FieldId).toUuid();
            for (int i = 0; i < data.pool.size(); ++i)
                if (article(i) == id && !listed.contains(i))
                    listed << i;
        }
        QVERIFY(listed.size() >= 3);
        const int source = listed.at(0);
        const QList<int> targets = listed.mid(1, 2);
        QCOMPARE(setRow(source, QStringLiteral("Bolt|steel|")), QString());
        QCOMPARE(setRow(targets.at(0), QStringLiteral("Nut|brass|")), QString());
        QCOMPARE(setRow(targets.at(1), QStringLiteral("Washer|zinc|")), QString());
        // setRow wrote past the main window, so the list is read again to show the new values.
        QVERIFY(reload());
        controller->articleListProxyModel().clearChecked();
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionMassdata_change"));
        QVERIFY(action && action->isEnabled());
        {
            // This closer lives only in this block, so its box does not mix with those of the real
            // change further down.
            MessageBoxCloser closer;
            QVERIFY(!runInModalDialog<MassDataChangeDialog>(action, [](MassDataChangeDialog *) {}));
            QCOMPARE(closer.boxes, QStringList{QStringLiteral("No product(s) selected|No product(s) were selected!")});
        }
        // The source is the article shown in the editor, not a ticked one, so it has to be made
        // current before the dialog opens.
        QVERIFY(mainWindowShowArticle(window->findChild<QTreeView *>(QStringLiteral("tvArticles")), article(source)));
        for (int i : targets) {
            // The index comes from the source model, while the ticks are set through the proxy, so
            // it has to be mapped first. An article that the proxy filters out would give an
            // invalid index.
            const QModelIndex index =
                controller->articleListProxyModel().mapFromSource(controller->articleListModel().indexOfArticle(article(i)));
            QVERIFY(index.isValid());
            QVERIFY(controller->articleListProxyModel().setData(index, Qt::Checked, Qt::CheckStateRole));
        }
        // Closed without a change, the list stays as it is (no reload).
        QSignalSpy loads(&controller->articleListModel(), &OV_ArticleListTreeModel::loadArticleStarted);
        QVERIFY(runInModalDialog<MassDataChangeDialog>(action, [](MassDataChangeDialog *) {}));
        // Gives a reload that was only queued the time to start; without the wait the count could
        // be 0 just because the event loop had not run yet.
        QTest::qWait(50);
        QCOMPARE(loads.count(), 0);
        MessageBoxCloser closer;
        QVERIFY(runInModalDialog<MassDataChangeDialog>(action, [&](MassDataChangeDialog *dialog) {
            QTableView *products = dialog->findChild<QTableView *>(QStringLiteral("tableView"));
            QCOMPARE(products->model()->rowCount(), 2);
            // Every column shows its whole title, and the EANs are not cut.
            for (int column = 0; column < products->model()->columnCount(); ++column) {
                // A hidden column is skipped, as its width is reported as 0 and would fail against
                // the size hint.
                if (!products->isColumnHidden(column))
                    QVERIFY2(products->columnWidth(column) >= products->horizontalHeader()->sectionSizeHint(column),
                             qPrintable(products->model()->headerData(column, Qt::Horizontal).toString()));
                if (products->model()->headerData(column, Qt::Horizontal).toString() == QLatin1String("EAN"))
                    QVERIFY(products->columnWidth(column)
                            > products->fontMetrics().horizontalAdvance(
                                products->model()->index(0, column).data().toString()));
            }
            QVERIFY(tick(dialog, {"ARTIKELNAME", "TEXT1"}));
            IvTest::shoot(dialog, "mass-data-change.png");
            dialog->findChild<QPushButton *>(QStringLiteral("btChangeData"))->click();
        }));
        QCOMPARE(closer.boxes, QStringList{QStringLiteral("Data changed|2 product(s) updated.")});
        // After a change the list is read again.
        QTRY_VERIFY(loads.count() >= 1);
        for (int i : targets)
            QCOMPARE(row(i), QStringLiteral("Bolt|steel|"));
        // The ticks belong to the proxy model shared by the whole window, so they are removed for
        // whatever runs after this test.
        controller->articleListProxyModel().clearChecked();
    }
};

IV_TEST_CLASS(TestMassChange)
#include "tst_mass_change.moc"
