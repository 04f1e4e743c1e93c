// The maintenance menu of the real main window (Ctrl+L) and its "Delete
// Lists": each deletion removes only its kind of rows of the ticked
// articles, asks first, splits long id lists, is all or nothing, and says
// when it failed.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_Dimension_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"
#include "gui/articletools/AdminDeleteLists.h"

#include <QApplication>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Answers message boxes with the chosen button and records "title|text".
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                QAbstractButton *button = box->button(answer);
                (button ? button : box->button(QMessageBox::Ok))->click();
            }
        });
        m_timer.start(20);
    }
    QStringList boxes;

private:
    QTimer m_timer;
};

template <class Table>
bool insertRow(Table *table, const QList<QPair<int, QVariant>> &values)
{
    typename Table::ItemList::value_type row;
    for (const auto &value : values)
        row.setValue(value.first, value.second);
    return table->insertItem(row);
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;
    ArticleGenerator::Dataset data;

    QSqlDatabase db() const { return OV_Dimension_Db_Object::instance()->connection().database(); }
    QUuid article(int index) const { return data.pool.at(index).id; }
    // "a0".. for the pool's articles, "?" for others.
    QString articleName(const QVariant &id) const
    {
        for (int i = 0; i < 3; ++i)
            if (OV_SqlDialect::variantToUuid(id) == article(i))
                return QStringLiteral("a%1").arg(i);
        return QStringLiteral("?");
    }

    // Each of the articles a0, a1, a2: two prices of type 2 (before and on
    // 2000-01-01), one of type 1 before; media "ORV" (1) and "MD" (2), each
    // with a usage of language 234 and 7; dimensions "AAB" and "AAC".
    QString seed(double aabValueOfA1 = 1)
    {
        for (const char *table : {"MedienVerwendung", "Medien", "Prices", "Dimensions"})
            if (const QString error = BackendFixture::exec(db(), QStringLiteral("DELETE FROM ") + QLatin1String(table)); !error.isEmpty())
                return error;
        for (int i = 0; i < 3; ++i) {
            const QUuid id = article(i);
            const QList<QList<QPair<int, QVariant>>> prices{
                {{358, id}, {360, 1}, {359, 2}, {362, QDate(1999, 12, 31)}, {365, 1.5}},
                {{358, id}, {360, 2}, {359, 2}, {362, QDate(2000, 1, 1)}, {365, 1.5}},
                {{358, id}, {360, 3}, {359, 1}, {362, QDate(1999, 12, 31)}, {365, 1.5}}};
            for (const auto &price : prices)
                if (!insertRow(Orvelo_Price_Db_Object::instance(), price))
                    return Orvelo_Price_Db_Object::instance()->lastError();
            for (int sequence : {1, 2}) {
                if (!insertRow(Orvelo_Medien_DB_Object::instance(),
                               {{356, id}, {358, sequence}, {359, sequence == 1 ? "ORV" : "MD"}}))
                    return Orvelo_Medien_DB_Object::instance()->lastError();
                for (int language : {234, 7})
                    if (!insertRow(Orvelo_MedienVerwendung_Db_Object::instance(),
                                   {{356, id}, {357, sequence}, {358, language}, {359, language}}))
                        return Orvelo_MedienVerwendung_Db_Object::instance()->lastError();
            }
            for (const char *kind : {"AAB", "AAC"})
                if (!insertRow(OV_Dimension_Db_Object::instance(),
                               {{356, id}, {357, QString::fromLatin1(kind)},
                                {358, i == 1 && QByteArray(kind) == "AAB" ? aabValueOfA1 : 1.0}}))
                    return OV_Dimension_Db_Object::instance()->lastError();
        }
        return QString();
    }
    // The stored rows, sorted: "P a0 2 1999-12-31", "M a0 1 ORV",
    // "U a0 1 234", "D a0 AAB".
    QStringList stored() const
    {
        QStringList rows;
        const auto read = [&](const QString &prefix, const QString &sql) {
            QSqlQuery query(db());
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
            while (query.next()) {
                QString row = prefix + QLatin1Char(' ') + articleName(query.value(0));
                for (int column = 1; column < query.record().count(); ++column) {
                    const QVariant value = query.value(column);
                    row += QLatin1Char(' ')
                           + (prefix == QLatin1String("P") && column == 2 ? value.toDate().toString(Qt::ISODate)
                                                                           : value.toString());
                }
                rows << row;
            }
        };
        read(QStringLiteral("P"), QStringLiteral("SELECT ArticleId, PriceType, GUELTIGKEITSBEGINN FROM Prices"));
        read(QStringLiteral("M"), QStringLiteral("SELECT ArticleId, Sequence, DOKUMENTART FROM Medien"));
        read(QStringLiteral("U"), QStringLiteral("SELECT ArticleId, MedienSeq, LanguageId FROM MedienVerwendung"));
        read(QStringLiteral("D"), QStringLiteral("SELECT ArticleId, MASSANGABE FROM Dimensions"));
        rows.sort();
        return rows;
    }
    // Every row seed() writes for the articles.
    QStringList seeded(const QList<int> &articles) const
    {
        QStringList rows;
        for (int i : articles) {
            const QString a = QStringLiteral("a%1").arg(i);
            rows << "P " + a + " 2 1999-12-31" << "P " + a + " 2 2000-01-01" << "P " + a + " 1 1999-12-31";
            for (const char *media : {" 1 ORV", " 2 MD"})
                rows << "M " + a + QString::fromLatin1(media);
            for (const char *usage : {" 1 234", " 1 7", " 2 234", " 2 7"})
                rows << "U " + a + QString::fromLatin1(usage);
            rows << "D " + a + " AAB" << "D " + a + " AAC";
        }
        rows.sort();
        return rows;
    }
    // Clicks the button of a dialog for the ids, answering with answer;
    // the boxes shown.
    QStringList clickDeletion(const QList<QUuid> &ids, const QString &button,
                              QMessageBox::StandardButton answer = QMessageBox::Yes, const QDate &date = QDate())
    {
        AdminDeleteLists dialog(ids);
        if (date.isValid())
            dialog.findChild<QDateEdit *>(QStringLiteral("dtEdit"))->setDate(date);
        BoxAnswerer answerer(answer);
        dialog.findChild<QPushButton *>(button)->click();
        return answerer.boxes;
    }
    QString refuseDelete(const QString &table, const QString &condition, bool on)
    {
        const QString trigger = QStringLiteral("ivRefuseDelete") + table;
        if (!on)
            return BackendFixture::exec(db(), QStringLiteral("DROP TRIGGER ") + trigger);
        if (fixture.backend() == BackendFixture::Sqlite)
            return BackendFixture::exec(db(), QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN %3 "
                                                             "BEGIN SELECT RAISE(ABORT, 'delete refused'); END")
                                                  .arg(trigger, table, condition));
        return BackendFixture::exec(db(), QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW BEGIN "
                                                         "IF %3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                                         "'delete refused'; END IF; END")
                                              .arg(trigger, table, condition));
    }
    // Ids no article has: by default as many as one statement of the
    // deletion binds.
    QList<QUuid> fillerIds(int count = 0) const
    {
        OV_ArticleStatements sql(*OV_Dimension_Db_Object::instance());
        QList<QUuid> ids;
        for (int i = 0; i < (count > 0 ? count : sql.idsPerStatement(2)); ++i)
            ids << QUuid::createUuid();
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guimaint")) ? QString() : fixture.problem());
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = MainController::instance();
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                                IvTest::scaledTimeout(IvTest::programWaitMs)));
        QVERIFY(controller->isConnected());
        QCOMPARE(MainWindowFixture::seedPool(3, 23, &data), QString());
        QVERIFY(data.pool.size() >= 3);
    }
    void cleanupTestCase()
    {
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // Each button on a0 and a1 (a2 not ticked) removes its kind only.
    void deletionButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("EK prices, untouched date: before 2000-01-01")
            << "pbExecuteEKPreis" << QDate() << QStringList{"P a0 2 1999-12-31", "P a1 2 1999-12-31"};
        QTest::newRow("EK prices before 2000-01-02: that date too")
            << "pbExecuteEKPreis" << QDate(2000, 1, 2)
            << QStringList{"P a0 2 1999-12-31", "P a0 2 2000-01-01", "P a1 2 1999-12-31", "P a1 2 2000-01-01"};
        QTest::newRow("EK prices before 1999-12-31: none") << "pbExecuteEKPreis" << QDate(1999, 12, 31) << QStringList{};
        QTest::newRow("German free texts")
            << "pbExecuteFreitexte" << QDate()
            << QStringList{"U a0 1 234", "U a0 2 234", "U a1 1 234", "U a1 2 234"};
        QTest::newRow("Orvelo media with their usages")
            << "pbExecuteMedien" << QDate()
            << QStringList{"M a0 1 ORV", "U a0 1 234", "U a0 1 7", "M a1 1 ORV", "U a1 1 234", "U a1 1 7"};
        QTest::newRow("AAB dimensions") << "pbExecuteDimensions" << QDate() << QStringList{"D a0 AAB", "D a1 AAB"};
    }
    void deletionButtons()
    {
        QFETCH(QString, button);
        QFETCH(QDate, date);
        QFETCH(QStringList, deleted);
        QCOMPARE(seed(), QString());
        QStringList expected = seeded({0, 1, 2});
        for (const QString &row : deleted)
            QVERIFY2(expected.removeOne(row), qPrintable(row));
        const QList<QUuid> ticked{article(0), article(1)};
        const QStringList boxes = clickDeletion(ticked, button, QMessageBox::Yes, date);
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Delete Lists|Delete ")), qPrintable(boxes.first()));
        QCOMPARE(boxes.last(), QStringLiteral("Done|Finished!"));
        QCOMPARE(stored(), expected);
        // A second run finds nothing more and tells so again.
        QCOMPARE(clickDeletion(ticked, button, QMessageBox::Yes, date).last(), QStringLiteral("Done|Finished!"));
        QCOMPARE(stored(), expected);
    }
    // "No" to the question deletes nothing and tells nothing more.
    void deletionAsksFirst()
    {
        QCOMPARE(seed(), QString());
        const QStringList boxes = clickDeletion({article(0)}, QStringLiteral("pbExecuteDimensions"), QMessageBox::No);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(QStringLiteral("Delete Lists|")));
        QCOMPARE(stored(), seeded({0, 1, 2}));
    }

    // More ids than MariaDB's protocol binds in one statement (65,535):
    // the rows of the ids at both ends go.
    void deletionSplitsLongIdLists()
    {
        QCOMPARE(seed(), QString());
        const QList<QUuid> ids = QList<QUuid>{article(0)} + fillerIds(65536) + QList<QUuid>{article(1)};
        QCOMPARE(clickDeletion(ids, QStringLiteral("pbExecuteDimensions")).last(), QStringLiteral("Done|Finished!"));
        QStringList expected = seeded({0, 1, 2});
        expected.removeOne(QStringLiteral("D a0 AAB"));
        expected.removeOne(QStringLiteral("D a1 AAB"));
        QCOMPARE(stored(), expected);
    }

    // A statement refused in the last chunk: the error is shown, never
    // "Finished!", and the first chunk's rows are back.
    void failedDeletionReportedAndRolledBack()
    {
        QCOMPARE(seed(99), QString());
        QCOMPARE(refuseDelete(QStringLiteral("Dimensions"), QStringLiteral("OLD.MASSWERT = 99"), true), QString());
        const QList<QUuid> ids = QList<QUuid>{article(0)} + fillerIds() + QList<QUuid>{article(1)};
        const QStringList boxes = clickDeletion(ids, QStringLiteral("pbExecuteDimensions"));
        QCOMPARE(refuseDelete(QStringLiteral("Dimensions"), QString(), false), QString());
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.last().startsWith(QStringLiteral("Error|Nothing was deleted: ")), qPrintable(boxes.last()));
        QVERIFY2(boxes.last().contains(QStringLiteral("delete refused")), qPrintable(boxes.last()));
        QCOMPARE(stored(), seeded({0, 1, 2}));
    }
};

IV_TEST_CLASS(TestMaintenance)
#include "tst_maintenance.moc"
