// The group-system editor on the program's database: choosing a group
// system, adding, deleting and moving entries through the form's menu and
// buttons, the expanded entries over reloads, and the group-system list.
//
// The tree of "Baum" (GroupId, children, Sequence):
//   10 (node, 1): 11 (node, 1): 111 (leaf, 1); 12 (leaf, 2, one map row)
//   20 (leaf, 2)
// "99" is a deleted entry of "Baum"; "X" an entry of "Anderes".

#include "DialogDbFixture.h"
#include "GroupSystemEditorOpen.h"
#include "ScreenShot.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/shell/OV_PathSettings.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLinearGradient>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// One row of GroupSystemEntry as insertSystem() writes it, with groupId stored as GroupName too.
// parent holds the parent's GroupId, not its Id; the root "1" has the parent "0".
struct Seed
{
    const char *groupId;
    const char *type;
    const char *parent;
    int sequence;
    int deleted;
};

// Picks an action of the next popup menu by its text (none: closes it)
// and records the texts and enabled states it offered.
class MenuPicker : public QObject
{
public:
    // The timer has to run before the menu opens: menu() raises the request and reads offered
    // straight after it, so poll() must get its turn from the event loop of the open popup.
    explicit MenuPicker(const QString &choice)
        : m_choice(choice)
    {
        connect(&m_timer, &QTimer::timeout, this, &MenuPicker::poll);
        m_timer.start(10);
    }
    QStringList offered;

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup open yet, the next tick looks again. Once offered is filled the picker has
        // done its work. The timer goes on ticking while the picked action shows its dialogs, and
        // this check keeps it from touching a later popup.
        if (!menu || !offered.isEmpty())
            return;
        QAction *pick = nullptr;
        for (QAction *action : menu->actions()) {
            // A disabled action is recorded as, say, "Delete Group Entries (disabled)". The choice
            // is compared with the plain text below, so the suffix matters to the expected lists
            // alone.
            offered << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            if (action->text() == m_choice)
                pick = action;
        }
        // The click lands on the middle of the action's rectangle, so it is triggered the way a
        // user does it. An empty choice matches none of the texts offered here, and closing the
        // popup lets the waiting call return.
        if (pick)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pick).center());
        else
            menu->close();
    }
    QString m_choice;
    QTimer m_timer;
};

} // namespace

// The database is opened once for the class, but init() writes the rows anew before each test, so
// a test may change or delete them freely. The helpers above the slots section are plain methods
// and are not run as tests.
class TestGroupSystemEditor : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // The result of opening the database, empty when it worked. It is kept because init() checks
    // it before each test.
    QString problem;
    // Both system ids are made once in initTestCase() and used again by each seed(), while the
    // entries get new Ids each time.
    QUuid baum;
    QUuid other;
    // GroupId to Id for the entries of "Baum", filled by insertSystem() and emptied by seed(),
    // whose new rows make the old Ids worthless.
    QHash<QString, QUuid> ids;
    // One list for all dialogs of all tests. The editor's combo box and the list editor both work
    // on it, which is how a change in one shows up in the other.
    OV_GroupSystemModel systems;

    // Writes a group system and its entries and returns the first database error, or an empty
    // string. The check at the top of the loop also covers the insert of the system itself, so
    // nothing more is written after a failure.
    QString insertSystem(const QUuid &id, const QString &name, const QList<Seed> &entries)
    {
        QString error = db.exec(QStringLiteral("INSERT INTO GroupSystem (Id, Name) VALUES (?, ?)"), {db.uuid(id), name});
        for (const Seed &seed : entries) {
            if (!error.isEmpty())
                break;
            const QUuid entryId = QUuid::createUuid();
            // Both systems have an entry "1", so storing the ids of "Anderes" as well would
            // overwrite the root of "Baum" in the hash.
            if (id == baum)
                ids.insert(QLatin1String(seed.groupId), entryId);
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {db.uuid(entryId), db.uuid(id), QLatin1String(seed.groupId), QLatin1String(seed.groupId),
                             QLatin1String(seed.type), QLatin1String(seed.parent), QString::number(seed.sequence), seed.deleted});
        }
        return error;
    }
    QString seed()
    {
        ids.clear();
        // The tables are named from the referring ones to those they refer to: map rows, texts and
        // documents point to entries, and entries point to a group system.
        QString error = db.clear({QStringLiteral("GroupMapEntry"), QStringLiteral("GroupSystemEntryText"),
                                  QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("GroupSystemEntry"),
                                  QStringLiteral("GroupSystem")});
        // Seven rows, counting the root "1" and the deleted "99". groupSystemList() relies on that
        // number, and addEntries() on "99" having Sequence 3.
        if (error.isEmpty())
            error = insertSystem(baum, QStringLiteral("Baum"),
                                 {{"1", "root", "0", 1, 0}, {"10", "node", "1", 1, 0}, {"11", "node", "10", 1, 0},
                                  {"111", "leaf", "11", 1, 0}, {"12", "leaf", "10", 2, 0}, {"20", "leaf", "1", 2, 0},
                                  {"99", "leaf", "1", 3, 1}});
        if (error.isEmpty())
            error = insertSystem(other, QStringLiteral("Anderes"), {{"1", "root", "0", 1, 0}, {"X", "leaf", "1", 1, 0}});
        // This row is what makes "12" a leaf with articles. It needs the Id that the insert of
        // "Baum" put into ids, so it comes last.
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupMapEntry (Id, GroupSystemEntryId, Deleted) VALUES (?, ?, 0)"),
                            {db.uuid(QUuid::createUuid()), db.uuid(ids.value(QStringLiteral("12")))});
        return error;
    }
    QVariant field(const QString &groupId, const QString &column)
    {
        // A column name cannot be bound as a value, so it is put into the text; the callers pass
        // fixed names. The GroupSystemId condition is needed because "1" exists in both systems.
        // Deleted entries are found too.
        return db.scalar(QStringLiteral("SELECT %1 FROM GroupSystemEntry WHERE GroupSystemId = ? AND GroupId = ?").arg(column),
                         {db.uuid(baum), groupId});
    }
    // "type parent sequence deleted" of the stored entry.
    QString row(const QString &groupId)
    {
        // For the seeded "12" this gives "leaf 10 2 0". Sequence goes through text to a number, so
        // the result does not depend on the type the driver returns for the column.
        return QStringList{field(groupId, QStringLiteral("GroupType")).toString(),
                           field(groupId, QStringLiteral("Parent")).toString(),
                           QString::number(field(groupId, QStringLiteral("Sequence")).toString().toInt()),
                           QString::number(field(groupId, QStringLiteral("Deleted")).toInt())}
            .join(QLatin1Char(' '));
    }
    static QTreeView *tree(GroupSystemForm *form) { return form->findChild<QTreeView *>(QStringLiteral("tvGroupSystem")); }
    static QPushButton *button(GroupSystemForm *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    // The view's index of the entry, searched depth first.
    static QModelIndex indexOf(GroupSystemForm *form, const QString &groupId)
    {
        // The search runs on the view's own model, as a view and its selection accept only indexes
        // of that model. Collapsed entries are searched as well. An entry that is not in the tree
        // gives an invalid index, which deleteEntries() uses as proof that it is gone.
        QAbstractItemModel *model = tree(form)->model();
        // A lambda held in auto cannot call itself by name; the std::function can be captured by
        // reference and called for the next level.
        const std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex index = model->index(r, 0, parent);
                if (index.data().toString() == groupId)
                    return index;
                const QModelIndex below = find(index);
                if (below.isValid())
                    return below;
            }
            return QModelIndex();
        };
        return find(QModelIndex());
    }
    // The GroupIds shown, depth first, children in view order, "(" and ")"
    // around the children of an expanded entry.
    static QString shown(GroupSystemForm *form)
    {
        // With 10 expanded and 11 collapsed the result is "10(11 12) 20": 111 is left out because
        // the walk goes below expanded entries only. The root "1" is not part of the text, since
        // its children are the top level of the view.
        QTreeView *view = tree(form);
        QAbstractItemModel *model = view->model();
        const std::function<QString(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            QStringList parts;
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex index = model->index(r, 0, parent);
                QString part = index.data().toString();
                // An entry can stay marked as expanded after losing its last child; the row count
                // keeps an empty "()" out of the text.
                if (view->isExpanded(index) && model->rowCount(index) > 0)
                    part += QLatin1Char('(') + walk(index) + QLatin1Char(')');
                parts << part;
            }
            return parts.join(QLatin1Char(' '));
        };
        return walk(QModelIndex());
    }
    // The editor with "Baum" chosen, shown.
    std::unique_ptr<GroupSystemDialog> open()
    {
        return openGroupSystemEditor(&systems, baum);
    }
    static void select(GroupSystemForm *form, const QString &groupId)
    {
        // Sets the current entry and replaces the selection with its whole row. deleteEntries()
        // needs several rows at once and therefore selects them itself, without clearing.
        tree(form)->selectionModel()->setCurrentIndex(indexOf(form, groupId),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // With shots wanted (scripts/screenshots-groupmaps.sh): the editor on
    // entry 111 with a picture among its documents.
    void shootWithDocument(GroupSystemDialog *dialog)
    {
        // An ordinary run ends here, so the calling test writes no document row and changes no
        // path setting. In a run with shots, a failing check below leaves this helper alone, not
        // the test, which is why the call stands last in its test.
        if (!IvTest::shotsWanted())
            return;
        // The folder is deleted when this function returns, so the shot has to be taken before
        // that.
        QTemporaryDir media;
        QImage picture(320, 200, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient shade(0, 0, 320, 200);
        shade.setColorAt(0, QColor(40, 110, 170));
        shade.setColorAt(1, QColor(230, 180, 60));
        painter.fillRect(picture.rect(), shade);
        // The painter must let go of the image before it is saved, so that all drawing is
        // finished.
        painter.end();
        QVERIFY(picture.save(media.filePath(QStringLiteral("regal.png"))));
        // The document row holds just the file name "regal.png"; the folder it lies in comes from
        // this setting.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, media.path());
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO GroupSystemEntryDocument (Id, GroupSystemEntryId, Sequence, DocumentGroup, "
                                        "Source, DocumentType, Description) VALUES (?, ?, 1, 'B', 'regal.png', 'PNG', ?)"),
                         {db.uuid(QUuid::createUuid()), db.uuid(ids.value(QStringLiteral("111"))),
                          QStringLiteral("Regal von vorn")}),
                 QString());
        GroupSystemForm *form = dialog->form();
        select(form, QStringLiteral("111"));
        auto *documents = form->findChild<QTableView *>(QStringLiteral("tvMedien"));
        // The documents may arrive after the selection has changed, so this waits, with events
        // running, until the row is there.
        QTRY_COMPARE(documents->model()->rowCount(), 1);
        documents->setCurrentIndex(documents->model()->index(0, 2));
        // The layout follows the counter's new text before the drawing.
        auto *counter = form->findChild<QLabel *>(QStringLiteral("labelDescrMax"));
        QTRY_VERIFY(counter->width() >= counter->sizeHint().width());
        IvTest::shoot(dialog, "group-system-editor.png");
    }
    static QStringList menu(GroupSystemForm *form, const QString &choice)
    {
        // Opens the entry menu, lets the picker answer it and returns what was offered. The point
        // is the same for each call, so differences in the menu come from the selection. A dialog
        // of the picked action opens during this call, so its answerer must exist beforehand.
        MenuPicker picker(choice);
        QMetaObject::invokeMethod(tree(form), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        return picker.offered;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gseditor"));
        baum = QUuid::createUuid();
        other = QUuid::createUuid();
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // When this fails, Qt Test does not run the test function, so no test works on half a
        // tree.
        QCOMPARE(seed(), QString());
    }

    void placeholderGoesWithTheFirstChoice()
    {
        {
            GroupSystemDialog dialog(&systems);
            auto *combo = dialog.form()->findChild<QComboBox *>(QStringLiteral("cbGroupSystem"));
            // The placeholder and the two seeded systems.
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(0), OV_GroupSystemModel::placeholderText());
            const int index = systems.rowOf(baum);
            // QComboBox emits this signal for a user's choice and not for a change by code, so the
            // test raises it by hand. The row is counted with the placeholder at 0. That row then
            // leaves the combo box, and the checks below show that "Baum" is still the one chosen.
            QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->currentText(), QStringLiteral("Baum"));
            QCOMPARE(dialog.form()->groupSystemId(), baum);
            QCOMPARE(shown(dialog.form()), QStringLiteral("10 20"));
        }
        // The other dialogs of the shared list find it as before.
        QVERIFY(systems.hasPlaceholder());
    }

    // The entry menu offers a child only below a selected entry that carries
    // no articles.
    void entryMenu_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("offered");
        // The blank at the end belongs to the action's text. Texts are compared exactly, so
        // addEntries() has to pass it as well to pick this action.
        const QString add = QStringLiteral("Add Group Entry ");
        QTest::newRow("nothing selected") << QString()
            << QStringList{add, "Add Group Entry Child (disabled)", "Delete Group Entries (disabled)"};
        // "12" has the seeded map row and "20" has none; that alone makes their menus differ.
        QTest::newRow("leaf with articles") << "12"
            << QStringList{add, "Add Group Entry Child (disabled)", "Delete Group Entries"};
        QTest::newRow("leaf without articles") << "20" << QStringList{add, "Add Group Entry Child", "Delete Group Entries"};
        QTest::newRow("node") << "10" << QStringList{add, "Add Group Entry Child", "Delete Group Entries"};
    }
    void entryMenu()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, offered);
        auto dialog = open();
        tree(dialog->form())->expandAll();
        if (!selected.isEmpty())
            select(dialog->form(), selected);
        // The empty choice closes the menu, so nothing is written.
        QCOMPARE(menu(dialog->form(), QString()), offered);
    }

    void addEntries_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("asChild");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("parentAfter");
        // stored and parentAfter have the form of row(). The new entry goes below the root "1"
        // although "12" is current. The largest Sequence there is 2, of "20", so it gets 3; the
        // deleted "99" also has 3 and does not count.
        QTest::newRow("top level after the largest sequence") << "12" << false << "leaf 1 3 0" << "";
        // The first child gets Sequence 1 and turns its parent from leaf to node. Below "10", with
        // children at 1 and 2, the new one gets 3 and the parent stays as it was.
        QTest::newRow("child of a leaf") << "20" << true << "leaf 20 1 0" << "node 1 2 0";
        QTest::newRow("child of a node") << "10" << true << "leaf 10 3 0" << "node 1 1 0";
    }
    void addEntries()
    {
        QFETCH(QString, current);
        QFETCH(bool, asChild);
        QFETCH(QString, stored);
        QFETCH(QString, parentAfter);
        auto dialog = open();
        tree(dialog->form())->expandAll();
        select(dialog->form(), current);
        // Made before the menu opens, because the prompt for the GroupId appears while menu() is
        // still running.
        ModalAnswerer answerer(QMessageBox::Ok, QStringLiteral("30"));
        QStringList offered = menu(dialog->form(), asChild ? QStringLiteral("Add Group Entry Child")
                                                          : QStringLiteral("Add Group Entry "));
        QVERIFY(!offered.isEmpty());
        QCOMPARE(answerer.seen, QStringList{"Enter GroupId|GroupId:"});
        QCOMPARE(row(QStringLiteral("30")), stored);
        // The prompt asks for nothing but the GroupId, so the name stays empty, unlike the seeded
        // rows, where both are the same.
        QCOMPARE(field(QStringLiteral("30"), QStringLiteral("GroupName")).toString(), QString());
        if (!parentAfter.isEmpty())
            QCOMPARE(row(current), parentAfter);
        QVERIFY(indexOf(dialog->form(), QStringLiteral("30")).isValid() || asChild);
    }

    // A GroupId of the group system is asked again, a deleted entry's too;
    // one of another group system is taken; an empty answer writes nothing.
    void groupIdPrompt_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<int>("added");
        const QString prompt = QStringLiteral("Enter GroupId|GroupId:");
        // A refused id brings the error and then the prompt again, so seen holds three texts for
        // two answers. added is the growth in rows over both group systems.
        QTest::newRow("in use, then free") << QStringList{"10", "30"}
            << QStringList{prompt, "Error|Can not use GroupId 10, the Id already exists!", prompt} << 1;
        QTest::newRow("deleted entry's, then cancelled") << QStringList{"99", QString()}
            << QStringList{prompt, "Error|Can not use GroupId 99, the Id already exists!", prompt} << 0;
        // "X" is in use in "Anderes" only: a GroupId has to be unique within its group system, not
        // across them.
        QTest::newRow("other system's") << QStringList{"X"} << QStringList{prompt} << 1;
        QTest::newRow("cancelled") << QStringList{QString()} << QStringList{prompt} << 0;
    }
    void groupIdPrompt()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, seen);
        QFETCH(int, added);
        auto dialog = open();
        const int before = db.count(QStringLiteral("GroupSystemEntry"));
        ModalAnswerer answerer;
        answerer.inputTexts = answers;
        // Called directly, without the menu; false adds at the top level, so no entry needs to be
        // selected.
        dialog->form()->addEntry(false);
        QCOMPARE(answerer.seen, seen);
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry")), before + added);
    }

    // A GroupId that cannot be checked is not written: it may be in use.
    void groupIdCheckFailureWritesNothing()
    {
        auto dialog = open();
        const int before = db.count(QStringLiteral("GroupSystemEntry"));
        const QString table = db.dialect().quote(QStringLiteral("GroupSystemEntry"));
        const QString away = db.dialect().quote(QStringLiteral("GroupSystemEntryAway"));
        // Renamed after open() has loaded the tree, so the query that fails is the one checking
        // the new GroupId.
        QCOMPARE(db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, away)), QString());
        ModalAnswerer answerer;
        answerer.inputTexts = QStringList{QStringLiteral("30")};
        dialog->form()->addEntry(false);
        // The table gets its name back before the other checks. A failing check leaves the test at
        // once and would otherwise hand the renamed table to the next seed(); the count at the end
        // needs the name too.
        QCOMPARE(db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, table)), QString());
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.first(), QStringLiteral("Enter GroupId|GroupId:"));
        // Only the start is compared, since the database's own message follows and differs between
        // drivers.
        QVERIFY2(answerer.seen.last().startsWith(QStringLiteral("error|Can not check GroupId 30: ")),
                 qPrintable(answerer.seen.last()));
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry")), before);
    }

    void deleteEntries_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("parentType");
        // The question counts the selected entries and, separately, those below them that are not
        // selected: 11, 111 and 12 make 3. An empty parent skips the check of the parent's type.
        QTest::newRow("with two levels below") << QStringList{"10"} << int(QMessageBox::Yes)
            << "Delete 1 Group Entries and 3 children?" << QStringList{"10", "11", "111", "12"} << "" << "";
        // 11 loses its only child and becomes a leaf again. In the next case 12 remains below 10,
        // so 10 stays a node.
        QTest::newRow("last child") << QStringList{"111"} << int(QMessageBox::Yes)
            << "Delete 1 Group Entries and 0 children?" << QStringList{"111"} << "11" << "leaf";
        QTest::newRow("one of two children") << QStringList{"11"} << int(QMessageBox::Yes)
            << "Delete 1 Group Entries and 1 children?" << QStringList{"11", "111"} << "10" << "node";
        // Both are selected, so just 111 counts as a child. With nothing left below it, 10 becomes
        // a leaf.
        QTest::newRow("both children") << QStringList{"11", "12"} << int(QMessageBox::Yes)
            << "Delete 2 Group Entries and 1 children?" << QStringList{"11", "111", "12"} << "10" << "leaf";
        QTest::newRow("answered no") << QStringList{"10"} << int(QMessageBox::No)
            << "Delete 1 Group Entries and 3 children?" << QStringList{} << "" << "";
    }
    void deleteEntries()
    {
        QFETCH(QStringList, selected);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, deleted);
        QFETCH(QString, parent);
        QFETCH(QString, parentType);
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        tree(form)->expandAll();
        // Select without Clear adds each row to those already selected, as the case with two
        // entries needs.
        for (const QString &groupId : selected)
            tree(form)->selectionModel()->select(indexOf(form, groupId),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ModalAnswerer answerer(answer);
        menu(form, QStringLiteral("Delete Group Entries"));
        QCOMPARE(answerer.seen, QStringList{"Delete Group Entries|" + question});
        // Deleting marks the rows and keeps them in the table, so each entry can still be read.
        // Entries not listed must stay at 0, which also covers the answer "no", where the list is
        // empty.
        for (const char *groupId : {"10", "11", "111", "12", "20"})
            QCOMPARE(field(QLatin1String(groupId), QStringLiteral("Deleted")).toInt(), deleted.contains(QLatin1String(groupId)) ? 1 : 0);
        if (!parent.isEmpty())
            QCOMPARE(field(parent, QStringLiteral("GroupType")).toString(), parentType);
        // The one map row belongs to "12", so it is marked deleted, with a date, exactly when "12"
        // is.
        const bool mapDeleted = deleted.contains(QStringLiteral("12"));
        QCOMPARE(db.count(QStringLiteral("GroupMapEntry"), QStringLiteral("Deleted = 1 AND DeleteDate IS NOT NULL")),
                 mapDeleted ? 1 : 0);
        for (const QString &groupId : deleted)
            QVERIFY2(!indexOf(form, groupId).isValid(), qPrintable(groupId));
        // The root keeps its own type, also when a top-level entry such as "10" is deleted.
        QCOMPARE(field(QStringLiteral("1"), QStringLiteral("GroupType")).toString(), QStringLiteral("root"));
    }

    // The stored rows the writes below may touch.
    QString state()
    {
        QStringList parts;
        for (const char *groupId : {"10", "11", "111", "12", "20"})
            parts << row(QLatin1String(groupId));
        parts << QString::number(db.count(QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupId = '30'")))
              << QString::number(db.count(QStringLiteral("GroupMapEntry"), QStringLiteral("Deleted = 1")));
        return parts.join(QLatin1Char('|'));
    }

    // A write refused by the database in the middle of a change leaves every
    // row as it was; the failure is shown and the tree read again.
    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refusedGroupId");
        QTest::addColumn<QString>("action");
        // An empty refusedGroupId refuses each update of the table. action is a verb and the
        // GroupId to select.
        QTest::newRow("delete: group-map rows refused") << "GroupMapEntry" << "" << "delete 10";
        QTest::newRow("delete: a descendant refused") << "GroupSystemEntry" << "12" << "delete 10";
        // The trigger acts on updates, so the insert of "30" succeeds and the change of "20" to a
        // node fails. The new row must then be gone again.
        QTest::newRow("child of a leaf: parent update refused") << "GroupSystemEntry" << "20" << "child 20";
        QTest::newRow("move: second entry refused") << "GroupSystemEntry" << "20" << "down 10";
    }
    void failedWritesChangeNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, refusedGroupId);
        QFETCH(QString, action);
        const bool sqlite = db.db().driverName().contains(QLatin1String("SQLITE"));
        // The condition becomes part of the trigger's text, as a trigger takes no bound values.
        // The map rows are refused without looking at a GroupId.
        const QString condition = refusedGroupId.isEmpty() ? QStringLiteral("1 = 1")
                                                           : QStringLiteral("NEW.GroupId = '%1'").arg(refusedGroupId);
        // SQLite and MySQL write triggers differently. In SQLite, ABORT undoes the failing
        // statement but keeps the earlier ones of an open transaction, so the rows stay as they
        // were only if the program itself rolls back.
        const QString trigger = sqlite
            ? QStringLiteral("CREATE TRIGGER gsRefuse BEFORE UPDATE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            : QStringLiteral("CREATE TRIGGER gsRefuse BEFORE UPDATE ON %1 FOR EACH ROW BEGIN IF %2 THEN "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
        const QString before = state();
        QCOMPARE(db.exec(trigger.arg(table, condition)), QString());
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        const QStringList words = action.split(QLatin1Char(' '));
        // Collapsed, 10's sibling below is 20.
        if (words.at(0) != QLatin1String("down"))
            tree(form)->expandAll();
        select(form, words.at(1));
        QStringList seen;
        {
            // One answerer serves all three actions: Yes for the delete question and "30" for the
            // GroupId prompt. What it saw is copied out, because it ends with this block.
            ModalAnswerer answerer(QMessageBox::Yes, QStringLiteral("30"));
            if (words.at(0) == QLatin1String("delete"))
                form->deleteSelectedEntries();
            else if (words.at(0) == QLatin1String("child"))
                form->addEntry(true);
            else
                QTest::mouseClick(button(form, "downBtn"), Qt::LeftButton);
            seen = answerer.seen;
        }
        // Dropped before the results are checked, so that a failing check does not leave the
        // trigger behind for the following tests.
        QCOMPARE(db.exec(QStringLiteral("DROP TRIGGER gsRefuse")), QString());
        QVERIFY(!seen.isEmpty());
        QVERIFY2(seen.last().startsWith(QLatin1String("error|")), qPrintable(seen.join(QLatin1Char('/'))));
        QCOMPARE(state(), before);
        tree(form)->expandAll();
        QCOMPARE(shown(form), QStringLiteral("10(11(111) 12) 20"));
    }

    // Up and down exchange Sequence with the sibling shown next; an entry
    // shown next under another parent stays.
    void moves_data()
    {
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("sequences");
        QTest::addColumn<QString>("shownAfter");
        // sequences lists 10, 20, 11, 12 in that order, not in tree order; "1 2 1 2" means that
        // nothing moved. Here 10 and 20 exchange theirs, giving "2 1 1 2".
        QTest::newRow("down among top-level") << QStringList{} << "10" << false << "2 1 1 2" << "20 10";
        QTest::newRow("up of the first") << QStringList{} << "10" << true << "1 2 1 2" << "10 20";
        QTest::newRow("down among children") << QStringList{"10"} << "11" << false << "1 2 2 1" << "10(12 11) 20";
        // The row shown above 11 is its parent 10, not a sibling, so nothing is exchanged.
        QTest::newRow("up of a first child") << QStringList{"10"} << "11" << true << "1 2 1 2" << "10(11 12) 20";
        // With 11 expanded, the row shown next is its own child 111, so 11 stays although 12 is a
        // sibling further down. In the last case the next row is 20, which has another parent.
        QTest::newRow("down into an expanded child") << QStringList{"10", "11"} << "11" << false << "1 2 1 2"
                                                     << "10(11(111) 12) 20";
        QTest::newRow("last child down") << QStringList{"10"} << "12" << false << "1 2 1 2" << "10(11 12) 20";
    }
    void moves()
    {
        QFETCH(QStringList, expanded);
        QFETCH(QString, entry);
        QFETCH(bool, up);
        QFETCH(QString, sequences);
        QFETCH(QString, shownAfter);
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        for (const QString &groupId : expanded)
            tree(form)->expand(indexOf(form, groupId));
        select(form, entry);
        QTest::mouseClick(button(form, up ? "upBtn" : "downBtn"), Qt::LeftButton);
        QStringList stored;
        for (const char *groupId : {"10", "20", "11", "12"})
            stored << QString::number(field(QLatin1String(groupId), QStringLiteral("Sequence")).toString().toInt());
        QCOMPARE(stored.join(QLatin1Char(' ')), sequences);
        QCOMPARE(shown(form), shownAfter);
        const QModelIndexList selectedRows = tree(form)->selectionModel()->selectedRows(0);
        // After a real move exactly the moved entry is selected, found by its GroupId at its new
        // place. The cases without a move make no claim about the selection.
        if (sequences != QLatin1String("1 2 1 2")) {
            QCOMPARE(selectedRows.size(), 1);
            QCOMPARE(selectedRows.first().data().toString(), entry);
        }
    }

    // The tree pane opens with a fair share of the editor's width, and
    // keeps it when the editor grows.
    void treePaneShare()
    {
        auto dialog = open();
        for (const int width : {950, 1400}) {
            dialog->resize(width, 500);
            // Lets the pending resize and layout events run; before that the tree still has its
            // old width.
            QTest::qWait(0);
            const int treeWidth = tree(dialog->form())->width();
            // At least three tenths in whole numbers: 285 of 950 or 420 of 1400. The dialog's real
            // width is used, as it may differ from the one asked for.
            QVERIFY2(treeWidth * 10 >= dialog->width() * 3,
                     qPrintable(QStringLiteral("%1 of %2").arg(treeWidth).arg(dialog->width())));
        }
    }

    void expandedEntriesStayOverReloads()
    {
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        tree(form)->expand(indexOf(form, QStringLiteral("10")));
        tree(form)->expand(indexOf(form, QStringLiteral("11")));
        QCOMPARE(dialog->form()->expandedEntries().size(), 2);
        QTest::mouseClick(button(form, "refreshBtn"), Qt::LeftButton);
        QCOMPARE(shown(form), QStringLiteral("10(11(111) 12) 20"));
        // An added entry reloads the tree as well.
        {
            ModalAnswerer answerer(QMessageBox::Ok, QStringLiteral("30"));
            form->addEntry(false);
        }
        QCOMPARE(shown(form), QStringLiteral("10(11(111) 12) 20 30"));
        // The reload after collapsing shows that the expanded entries are taken as they are now;
        // 10 and 11, open earlier, must not open again.
        QTest::mouseClick(button(form, "collapseAll"), Qt::LeftButton);
        QTest::mouseClick(button(form, "refreshBtn"), Qt::LeftButton);
        QCOMPARE(shown(form), QStringLiteral("10 20 30"));
        QTest::mouseClick(button(form, "btExpandAll"), Qt::LeftButton);
        QCOMPARE(shown(form), QStringLiteral("10(11(111) 12) 20 30"));
        shootWithDocument(dialog.get());
    }

    // The list editor adds a group system with its root and deletes one with
    // its entries; the editor's list follows.
    void groupSystemList()
    {
        auto dialog = open();
        auto *combo = dialog->form()->findChild<QComboBox *>(QStringLiteral("cbGroupSystem"));
        manageGroupSystemDialog list(&systems);
        {
            ModalAnswerer answerer(QMessageBox::Ok, QStringLiteral("Neu"));
            list.addGroupSystem();
        }
        QCOMPARE(combo->count(), 3);
        // The first row with a real id: row 1 if the null id is at row 0, otherwise row 0.
        const QUuid added = systems.idAt(systems.rowOf(QUuid()) == 0 ? 1 : 0);
        QVERIFY(!added.isNull());
        // The new system's id is made inside addGroupSystem(), so it is looked up by its name in
        // the combo box, whose rows match those of the list.
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry"),
                          QStringLiteral("GroupSystemId = ? AND GroupId = '1' AND GroupType = 'root' AND Parent = '0'"),
                          {db.uuid(systems.idAt(combo->findText(QStringLiteral("Neu"))))}),
                 1);
        auto *view = list.findChild<QListView *>(QStringLiteral("lvGroupSystems"));
        // match() returns one hit unless asked for more, so a size of 1 says that the name was
        // found.
        const QModelIndexList match = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Anderes"));
        QCOMPARE(match.size(), 1);
        view->selectionModel()->select(match.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            ModalAnswerer answerer(QMessageBox::Yes);
            list.deleteSelected();
            QCOMPARE(answerer.seen.size(), 1);
        }
        QCOMPARE(combo->findText(QStringLiteral("Anderes")), -1);
        // The count has no condition on Deleted, so 0 means that the rows are removed and not just
        // marked. "Baum" keeps all seven, including its root and the deleted "99".
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystemId = ?"), {db.uuid(other)}), 0);
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystemId = ?"), {db.uuid(baum)}), 7);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc code has to be included below; without
// it the meta object would be undefined when linking.
IV_TEST_CLASS(TestGroupSystemEditor)
#include "tst_group_system_editor.moc"
