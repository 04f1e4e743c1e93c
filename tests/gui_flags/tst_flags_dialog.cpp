// "Flags" of the real main window: deleting a flag takes its article links
// and its id in the import-profile entries with it, all or nothing; a
// refused step keeps the row and says why.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "MessageBoxCloser.h"
#include "ModalDialogSteps.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "gui/articletools/OV_FlagsDialog.h"
#include "models/OV_FlagEntriesModel.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Each test seeds a round of its own with seedRound(), works the dialog through the main window's
// menu action, and then compares three places that must agree: the stored tables, the flag model
// and the controller's flag list. Nothing here empties the tables between rounds, so flags of
// earlier rounds are still there. The checks therefore go by the ids of the current round or by a
// difference in counts, not by totals.
class TestFlagsDialog : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Opened once in initTestCase() and shared by all tests. It works on the fixture's back end,
    // so it has to be gone before the fixture is torn down.
    std::unique_ptr<MainWindow> window;
    ArticleGenerator::Dataset data;
    // Raised at the start of seedRound(), so the first round's flags are named "r1-A", "r1-B" and
    // "r1-C" and differ from those of later rounds.
    int m_round = 0;

    // One round's flags "A", "B", "C" by letter, its profile and entries.
    QHash<QChar, QUuid> flagIds;
    QUuid profileId;
    QList<QUuid> entryIds;

    // Taken from the flag table's own object, so refuse() acts on the connection that the flag
    // inserts and reads of this class use.
    QSqlDatabase db() const { return OV_FlagEntry_DB_Object::instance()->connection().database(); }

    // "A,{B}" -> the ids of the round (the braces stay as written).
    QString idsText(const QString &letters) const
    {
        // Goes character by character: a letter of the round becomes its id, anything else is
        // copied. "{A},B" gives the id of A in braces, a comma and the id of B; an empty text
        // stays empty.
        QString text;
        for (const QChar c : letters)
            text += flagIds.contains(c) ? flagIds.value(c).toString(QUuid::WithoutBraces) : QString(c);
        return text;
    }
    QString lettersText(QString ids) const
    {
        // The reverse of idsText(). The ids are distinct and equally long, so the hash's order
        // does not matter. An id that is not of this round stays in full and makes the comparison
        // with the expected letters fail.
        for (auto it = flagIds.cbegin(); it != flagIds.cend(); ++it)
            ids.replace(it.value().toString(QUuid::WithoutBraces), QString(it.key()));
        return ids;
    }

    // Flags A, B, C; links article 0: A, B; article 1: A; article 2: C; one
    // profile with an entry per text.
    QString seedRound(const QStringList &entryTexts)
    {
        ++m_round;
        // The letters must stand for this round only; lettersText(), storedLinks() and
        // flagStored() all look them up here.
        flagIds.clear();
        entryIds.clear();
        for (const QChar c : {u'A', u'B', u'C'}) {
            OV_FlagEntry flag;
            flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
            flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("r%1-%2").arg(m_round).arg(c));
            if (!OV_FlagEntry_DB_Object::instance()->insertItem(flag))
                return OV_FlagEntry_DB_Object::instance()->lastError();
            flagIds.insert(c, flag.value(OV_FlagEntry::FieldId).toUuid());
        }
        // Article 0 has two flags, so deleting A must leave 0:B, while 1:A goes and article 2
        // keeps its C. The highest index is 2, which is why initTestCase() asks for at least three
        // articles.
        const QList<QPair<int, QChar>> links{{0, u'A'}, {0, u'B'}, {1, u'A'}, {2, u'C'}};
        QList<OrveloItem> rows;
        for (const auto &link : links) {
            OrveloItem row;
            row.setValue(OV_ArticleXFlags_DB_Object::FieldArticleId, data.pool.at(link.first).id);
            row.setValue(OV_ArticleXFlags_DB_Object::FieldFlagId, flagIds.value(link.second));
            rows.append(row);
        }
        if (!OV_ArticleXFlags_DB_Object::instance()->insert(rows))
            return OV_ArticleXFlags_DB_Object::instance()->lastError();
        OV_ImportProfile profile;
        profileId = QUuid::createUuid();
        profile.setValue(OV_ImportProfile::FieldId, profileId);
        profile.setValue(OV_ImportProfile::FieldName, QStringLiteral("Profile %1").arg(m_round));
        if (!OV_ImportProfile_DB_Object::instance()->insertItem(profile))
            return OV_ImportProfile_DB_Object::instance()->lastError();
        for (const QString &text : entryTexts) {
            OV_ImportProfileEntry entry;
            // Ids are kept in the order of entryTexts, which lets storedEntryTexts() give the
            // texts back in that order whatever order the database returns.
            entryIds.append(QUuid::createUuid());
            entry.setValue(OV_ImportProfileEntry::FieldProfileId, profileId);
            entry.setValue(OV_ImportProfileEntry::FieldId, entryIds.last());
            entry.setUiFlags(idsText(text));
            if (!OV_ImportProfileEntry_DB_Object::instance()->insertItem(entry))
                return OV_ImportProfileEntry_DB_Object::instance()->lastError();
        }
        // The window's flag list read again as at start (an empty model loads).
        MainController *controller = MainController::instance();
        controller->flagEntriesModel()->resetRows({});
        // renameKeepsLinks() uses a model row as an index into the controller's list, so the two
        // must be equally long before a test starts.
        if (controller->flagEntriesModel()->rowCount() != int(controller->flagEntries().size()))
            return QStringLiteral("flag list and model differ");
        return QString();
    }
    // The stored entry texts in entry order, as letters.
    QStringList storedEntryTexts() const
    {
        QHash<QUuid, QString> byId;
        for (const OV_ImportProfileEntry &entry : OV_ImportProfileEntry_DB_Object::instance()->select({profileId}))
            byId.insert(entry.value(OV_ImportProfileEntry::FieldId).toUuid(), lettersText(entry.uiFlags()));
        QStringList texts;
        // An entry that is gone shows as "<missing>", which keeps it apart from an entry that is
        // still there with an empty text.
        for (const QUuid &id : entryIds)
            texts << byId.value(id, QStringLiteral("<missing>"));
        return texts;
    }
    // "0:A" for each stored link of the round's flags.
    QStringList storedLinks() const
    {
        QStringList links;
        for (int article = 0; article < 3; ++article)
            for (const OrveloItem &row : OV_ArticleXFlags_DB_Object::instance()->select(
                     {data.pool.at(article).id}, OV_ArticleXFlags_DB_Object::ByArticle)) {
                const QUuid flag = row.value(OV_ArticleXFlags_DB_Object::FieldFlagId).toUuid();
                // For a flag of another round key() returns a null QChar, so links left on the
                // same articles by earlier rounds are passed over.
                if (const QChar c = flagIds.key(flag); !c.isNull())
                    links << QStringLiteral("%1:%2").arg(article).arg(c);
            }
        // Sorted because the order of the rows from the database is not fixed; the expected lists
        // are written in sorted order.
        links.sort();
        return links;
    }
    bool flagStored(QChar c) const
    {
        return !OV_FlagEntry_DB_Object::instance()
                    ->select({flagIds.value(c)}, OV_FlagEntry_DB_Object::ById)
                    .isEmpty();
    }

    // Runs the steps on the dialog the menu entry opens; it is closed after.
    void inDialog(const std::function<void(OV_FlagsDialog *, QTableView *)> &steps)
    {
        // A failed check in here ends only this helper or the steps, by QtTest's default; the
        // calling test is marked as failed but goes on to its next line.
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionFlags"));
        QVERIFY(action && action->isEnabled());
        QVERIFY(runInModalDialog<OV_FlagsDialog>(action, [&](OV_FlagsDialog *dialog) {
            steps(dialog, dialog->findChild<QTableView *>(QStringLiteral("flags_tv")));
        }));
    }
    // Makes the row of the flag current and clicks delete, answering Yes.
    QStringList deleteInDialog(QChar c)
    {
        // Lives as long as the dialog is open, so it records the question and also an error box
        // that follows it. Callers tell success from refusal by the number of boxes.
        MessageBoxCloser answerer(QMessageBox::Yes);
        inDialog([&](OV_FlagsDialog *dialog, QTableView *view) {
            const QString name = QStringLiteral("r%1-%2").arg(m_round).arg(c);
            // The search starts at row 0 of the first column and stops at the first exact hit. The
            // round number in the name tells this flag from the same letter of earlier rounds.
            const QModelIndexList found =
                view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            view->setCurrentIndex(found.first());
            dialog->findChild<QPushButton *>(QStringLiteral("deleteBtn"))->click();
        });
        return answerer.boxes;
    }
    QString refuse(const QString &table, const QString &what, bool on)
    {
        return BackendFixture::refuseWrites(db(), table, what, on);
    }
    // Searches by id and not by name, so it also finds a flag that has been renamed; -1 means the
    // model has no such row.
    int modelRowOf(QChar c) const
    {
        const OV_FlagEntriesModel *model = MainController::instance()->flagEntriesModel();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->rows.at(row).value(OV_FlagEntry::FieldId).toUuid() == flagIds.value(c))
                return row;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guiflags")) ? QString() : fixture.problem());
        // The order counts: the back end first, then the window on it, then the articles that
        // seedRound() links to.
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QCOMPARE(MainWindowFixture::seedPool(3, 17, &data), QString());
        QVERIFY(data.pool.size() >= 3);
    }
    void cleanupTestCase()
    {
        // The window is still null when initTestCase() stopped before opening it.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // The deleted flag's links go and every entry loses each part naming it,
    // written with or without braces; other parts keep text and order.
    void deleteCascades_data()
    {
        QTest::addColumn<QChar>("deleted");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expectedEntries");
        QTest::addColumn<QStringList>("expectedLinks");
        // Deleting A turns "A,B" and "B,A" into "B" and "A" into an empty text, without a stray
        // comma; "B" and the empty text stay as they are. The links 0:A and 1:A go.
        QTest::newRow("A: first, last, only, absent")
            << QChar(u'A') << QStringList{"A,B", "B,A", "A", "B", ""} << QStringList{"B", "B", "", "B", ""}
            << QStringList{"0:B", "2:C"};
        // Both A parts of "A,C,A" must go, the braces of "{A}" must go with their id, and "B,A,C"
        // must close up to "B,C" with a single comma.
        QTest::newRow("A: twice, braces, middle")
            << QChar(u'A') << QStringList{"A,C,A", "{A},B", "B,A,C"} << QStringList{"C", "B", "B,C"}
            << QStringList{"0:B", "2:C"};
        QTest::newRow("C: others untouched")
            << QChar(u'C') << QStringList{"A,B", "C", "B,C"} << QStringList{"A,B", "", "B"}
            << QStringList{"0:A", "0:B", "1:A"};
    }
    void deleteCascades()
    {
        QFETCH(QChar, deleted);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expectedEntries);
        QFETCH(QStringList, expectedLinks);
        QCOMPARE(seedRound(entries), QString());
        MainController *controller = MainController::instance();
        // Taken after seeding, as the list also holds what earlier rounds left; only the drop by
        // one says something.
        const int listBefore = int(controller->flagEntries().size());
        // Exactly one box, the question. A second one would be the message of a refused step.
        QCOMPARE(deleteInDialog(deleted),
                 QStringList{QStringLiteral("Delete Flag|Are you sure, you want to delete current flag ?")});
        QCOMPARE(storedEntryTexts(), expectedEntries);
        QCOMPARE(storedLinks(), expectedLinks);
        QVERIFY(!flagStored(deleted));
        QCOMPARE(modelRowOf(deleted), -1);
        QCOMPARE(int(controller->flagEntries().size()), listBefore - 1);
        // The count alone would also be right if another flag had left the list, so the ids are
        // checked too.
        for (const OV_FlagEntry &entry : std::as_const(controller->flagEntries()))
            QVERIFY(entry.value(OV_FlagEntry::FieldId).toUuid() != flagIds.value(deleted));
    }

    // A rename in place, in a second dialog after the first has closed, is
    // written by the flag's id: the links stay and the window's list follows.
    void renameKeepsLinks()
    {
        QCOMPARE(seedRound({"A"}), QString());
        // Opens and closes a first dialog without doing anything, so that the rename below runs in
        // a second one on the same window.
        inDialog([](OV_FlagsDialog *, QTableView *) {});
        const QString name = QStringLiteral("renamed %1").arg(m_round);
        inDialog([&](OV_FlagsDialog *, QTableView *view) {
            const QModelIndexList found = view->model()->match(
                view->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("r%1-A").arg(m_round), 1,
                Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            view->setCurrentIndex(found.first());
            // Writes through the view's model with the edit role, as an editor in the table would;
            // false would mean that the model did not take the name.
            QVERIFY(view->model()->setData(found.first(), name, Qt::EditRole));
        });
        const QList<OV_FlagEntry> stored =
            OV_FlagEntry_DB_Object::instance()->select({flagIds.value(u'A')}, OV_FlagEntry_DB_Object::ById);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value(OV_FlagEntry::FieldFlag).toString(), name);
        QCOMPARE(storedLinks(), (QStringList{"0:A", "0:B", "1:A", "2:C"}));
        // The row is looked up by id, since the old name no longer exists, and then used as the
        // index into the controller's list, which must show the new name at the same place.
        const int row = modelRowOf(u'A');
        QVERIFY(row >= 0);
        QCOMPARE(MainController::instance()->flagEntries().value(row).value(OV_FlagEntry::FieldFlag).toString(), name);
    }

    // A refused step, the flag's own delete or an entry's update, keeps the
    // flag, its links, the entry texts and its row, and is shown.
    void refusedDeleteKeepsRow_data()
    {
        // "table" and "what" choose the write that is made to fail; "step" is how the text of the
        // error box must begin, after its title "Flags|".
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("step");
        QTest::newRow("flag delete") << "Flags" << "DELETE" << "Flags: ";
        QTest::newRow("entry update") << "ImportProfileEntries" << "UPDATE" << "import profile entries: ";
        QTest::newRow("link delete") << "ArticleXFlag" << "DELETE" << "ArticleXFlag: ";
    }
    void refusedDeleteKeepsRow()
    {
        QFETCH(QString, table);
        QFETCH(QString, what);
        QFETCH(QString, step);
        // Both texts name A, so a cascade that was not undone would change each of them.
        const QStringList entries{"A,B", "A"};
        QCOMPARE(seedRound(entries), QString());
        MainController *controller = MainController::instance();
        const int listBefore = int(controller->flagEntries().size());
        QCOMPARE(refuse(table, what, true), QString());
        const QStringList boxes = deleteInDialog(u'A');
        // Lifted straight after the click and before the result checks, because a failing check
        // leaves the test at once and the next row would then start with writes still refused.
        QCOMPARE(refuse(table, what, false), QString());
        // Box 0 is the question, box 1 the error. For the row "entry update" the second one must
        // start with "Flags|import profile entries: ".
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.at(1).startsWith(QStringLiteral("Flags|") + step), qPrintable(boxes.at(1)));
        QVERIFY(flagStored(u'A'));
        // The full set of links must be back, whichever step was refused: what had been done
        // before that step has to be undone as well.
        QCOMPARE(storedLinks(), (QStringList{"0:A", "0:B", "1:A", "2:C"}));
        QCOMPARE(storedEntryTexts(), entries);
        QVERIFY(modelRowOf(u'A') >= 0);
        QCOMPARE(int(controller->flagEntries().size()), listBefore);
    }
};

IV_TEST_CLASS(TestFlagsDialog)
#include "tst_flags_dialog.moc"
