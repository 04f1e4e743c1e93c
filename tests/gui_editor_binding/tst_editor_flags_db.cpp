/*
 * Checks the flag list that the editor binding fills for an article, with ticks read from and
 * written to a test database. The database and its three flags are made once and shared, while
 * init() clears the plain article's links, sets its change stamp back and builds a new form and
 * binding. A test then ticks through the view's model and compares the link table, the tick shown
 * and the article's LastChanged. Message boxes opened on the way are collected and compared too.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "core/items/OV_FlagEntry.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_TableView.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Lies far enough back that a stamp written by a tick compares as later, and is fixed so that an
// untouched stamp can be compared for equality.
QDateTime flagsDbOldStamp()
{
    return QDateTime(QDate(2002, 3, 4), QTime(5, 6, 7));
}

} // namespace

class EditorFlagsDbTest : public QObject
{
    Q_OBJECT

private:
    // True for exactly one link row, so a flag linked twice would count as not stored. The row
    // number picks the flag from m_flags, which therefore has to be in the order the view shows.
    bool stored(int row)
    {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ArticleXFlag WHERE ArticleId = ? AND FlagId = ?"),
                           {m_db.plainId(), m_flags.at(row).value(OV_FlagEntry::FieldId)})
                   .toInt()
            == 1;
    }
    QDateTime stamp() { return m_db.column(m_db.plainId(), QStringLiteral("LastChanged")).toDateTime(); }
    bool shownTicked(int row)
    {
        return m_view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == int(Qt::Checked);
    }
    bool tick(int row, bool on)
    {
        return m_view->model()->setData(m_view->model()->index(row, 0), on ? int(Qt::Checked) : int(Qt::Unchecked),
                                        Qt::CheckStateRole);
    }

    EditorDb m_db;
    // The first set-up error, or empty. It is kept because init() checks it again before each
    // test.
    QString m_problem;
    QList<OV_FlagEntry> m_flags;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    OV_TableView *m_view = nullptr;

private slots:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edflag"));
        const QStringList names{QStringLiteral("Aktion 🔥"), QStringLiteral("ਨਵਾਂ"), QStringLiteral("Auslauf")};
        for (const QString &name : names) {
            // Stops at the first error, so a later exec() can't overwrite its text.
            if (!m_problem.isEmpty())
                break;
            OV_FlagEntry flag;
            // The same id goes into the entry and the table row, as stored() looks the link up by
            // the entry's id.
            flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
            flag.setValue(OV_FlagEntry::FieldFlag, name);
            m_problem = m_db.exec(QStringLiteral("INSERT INTO Flags (Id, Flag, Description) VALUES (?, ?, ?)"),
                                  {flag.value(OV_FlagEntry::FieldId), name, name});
            m_flags.append(flag);
        }
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const SetUpBoxGuard noBoxes;
        // The database outlives the single test, so links and stamp left by the one before are
        // taken back here.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM ArticleXFlag WHERE ArticleId = ?"), {m_db.plainId()}), QString());
        QCOMPARE(m_db.setColumn(m_db.plainId(), QStringLiteral("LastChanged"), flagsDbOldStamp()), QString());
        m_form = std::make_unique<QWidget>();
        m_binding = std::make_unique<OV_ItemObject>();
        m_binding->setTableObject(m_db.articles());
        m_view = new OV_TableView(m_form.get());
        OV_UiEntry e = OV_UiEntry::create();
        e.setDataDefId(QStringLiteral("Flags"));
        e.setListModelId(QStringLiteral("ID_Flags"));
        m_binding->connectTableView(e, m_view);
        m_form->show();
        m_binding->setFlagEntries(m_flags);
        m_binding->setArticle(m_db.load(m_db.plainId()), Orvelo_Artikel::idFieldId());
    }
    void cleanup()
    {
        // The binding goes first, while the view it is connected to still exists.
        m_binding.reset();
        m_form.reset();
    }

    void tickAndUntickAreStoredAtOnce_data()
    {
        QTest::addColumn<int>("row");
        // Three rows for the three names in initTestCase(); a higher number would index past the
        // end of m_flags.
        for (int row = 0; row < 3; ++row)
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(row))) << row;
    }

    void tickAndUntickAreStoredAtOnce()
    {
        QFETCH(int, row);
        QVERIFY(m_view->model());
        QCOMPARE(m_view->model()->rowCount(), m_flags.size());
        QSignalSpy changed(m_binding.get(), &OV_ItemObject::flagChanged);
        EditorBoxCloser boxes;

        QVERIFY(tick(row, true));
        QVERIFY(stored(row));
        QVERIFY(shownTicked(row));
        QVERIFY(stamp() > flagsDbOldStamp());
        for (int other = 0; other < m_flags.size(); ++other) {
            if (other != row)
                QVERIFY(!stored(other));
        }

        // Read again, the article shows its flag.
        m_binding->setArticle(m_db.load(m_db.plainId()), Orvelo_Artikel::idFieldId());
        QVERIFY(shownTicked(row));

        // Back to the old stamp, else the one from the tick would satisfy the check after the
        // untick.
        QCOMPARE(m_db.setColumn(m_db.plainId(), QStringLiteral("LastChanged"), flagsDbOldStamp()), QString());
        editorNextSecond();
        QVERIFY(tick(row, false));
        QVERIFY(!stored(row));
        QVERIFY(!shownTicked(row));
        QVERIFY(stamp() > flagsDbOldStamp());
        // One signal for the tick and one for the untick; setting the article again in between
        // adds none.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(boxes.boxes, QStringList());
    }

    // The ticks are those stored for the article set last, whether the
    // list was shown during the changes or only afterwards; a tick then
    // goes to that article alone.
    void ticksFollowTheArticleSetLast_data()
    {
        QTest::addColumn<bool>("shownWhileChanging");
        QTest::addColumn<bool>("variantLast");
        QTest::newRow("shown, plain last") << true << false;
        QTest::newRow("shown, variant last") << true << true;
        QTest::newRow("hidden, plain last") << false << false;
        QTest::newRow("hidden, variant last") << false << true;
    }
    void ticksFollowTheArticleSetLast()
    {
        QFETCH(bool, shownWhileChanging);
        QFETCH(bool, variantLast);
        const QUuid plain = m_db.plainId();
        const QUuid variant = m_db.variantId();
        // init() clears the plain article's links but not the variant's.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM ArticleXFlag WHERE ArticleId = ?"), {variant}), QString());
        // Plain: flag 0; variant: flag 1; flag 2 on neither.
        const QList<QPair<QUuid, int>> links{{plain, 0}, {variant, 1}};
        for (const auto &link : links)
            QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO ArticleXFlag (ArticleId, FlagId) VALUES (?, ?)"),
                               {link.first, m_flags.at(link.second).value(OV_FlagEntry::FieldId)}),
                     QString());
        if (!shownWhileChanging)
            m_view->hide();
        // With the variant last it is set twice, with the plain article between, so ticks kept
        // from an earlier step would show. Expected is row 1 alone, or row 0 alone when the plain
        // article is last.
        const QList<QUuid> order = variantLast ? QList<QUuid>{variant, plain, variant} : QList<QUuid>{variant, plain};
        for (const QUuid &id : order)
            m_binding->setArticle(m_db.load(id), Orvelo_Artikel::idFieldId());
        m_view->show();

        const QUuid last = order.last();
        const QList<int> expected = variantLast ? QList<int>{1} : QList<int>{0};
        QList<int> ticked;
        for (int row = 0; row < m_flags.size(); ++row) {
            if (shownTicked(row))
                ticked.append(row);
        }
        QCOMPARE(ticked, expected);

        EditorBoxCloser boxes;
        // Linked to neither article, so the new link can only come from this tick: one for the
        // last article, none for the other.
        const int untickedRow = 2;
        QVERIFY(tick(untickedRow, true));
        auto count = [this](const QUuid &article, int row) {
            return m_db
                .scalar(QStringLiteral("SELECT COUNT(*) FROM ArticleXFlag WHERE ArticleId = ? AND FlagId = ?"),
                        {article, m_flags.at(row).value(OV_FlagEntry::FieldId)})
                .toInt();
        };
        const QUuid other = last == plain ? variant : plain;
        QCOMPARE(count(last, untickedRow), 1);
        QCOMPARE(count(other, untickedRow), 0);
        QVERIFY(shownTicked(untickedRow));
        QCOMPARE(boxes.boxes, QStringList());
        // A failed check returns before this line, which is why the test also clears the variant's
        // links at its start.
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM ArticleXFlag WHERE ArticleId = ?"), {variant}), QString());
    }

    void refusedTickChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::newRow("flag row refused") << QStringLiteral("ArticleXFlag") << QStringLiteral("INSERT");
        // Here nothing refuses the link row; the article's update fails, and still no link may
        // remain.
        QTest::newRow("change stamp refused") << QStringLiteral("Article") << QStringLiteral("UPDATE");
    }

    void refusedTickChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QCOMPARE(m_db.refuseWrites(table, kind, true), QString());
        EditorBoxCloser boxes;
        const bool written = tick(1, true);
        // Lifted before the first check, since a failed check returns at once and would leave the
        // table refusing writes for the next tests.
        QCOMPARE(m_db.refuseWrites(table, kind, false), QString());
        QVERIFY(!written);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("Save data error|")), qPrintable(boxes.boxes.first()));
        QVERIFY(!stored(1));
        QVERIFY(!shownTicked(1));
        QCOMPARE(stamp(), flagsDbOldStamp());
    }
};

IV_TEST_CLASS(EditorFlagsDbTest)

#include "tst_editor_flags_db.moc"
