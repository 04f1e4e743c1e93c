// The code-list editor, the mapping-group editor and the dialog that holds
// them, driven as a user would on the program's database: what is written
// when, what a failed write keeps, and files out and back in.

#include "DialogDbFixture.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "codelists/Orvelo_CodeList.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "gui/codelists/AddGroupDialog.h"
#include "gui/codelists/EditCodeListDialog.h"
#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "gui/codelists/FormEditCodeLists.h"
#include "gui/codelists/FormMapCodeListsToDatatype.h"
#include "codelists/OV_CodeListDataDefModel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <functional>

namespace {

using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;
using G = OV_CodeListMappingGroup_Db_Object;

// While it lives, hands each modal window that is neither a message box nor
// an input dialog to the handler, once.
class ModalHandler : public QObject
{
public:
    // Polls every 10 ms. The timer also fires inside the event loop of a modal window's exec(), so
    // the handler has to be set up before the click that opens the window.
    explicit ModalHandler(std::function<void(QWidget *)> handler)
        : m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Message boxes and input dialogs are skipped so that a ModalAnswerer living beside
            // this object can deal with them. The ivHandled property sits on the window itself and
            // keeps later ticks from passing the same window to the handler again.
            if (!modal || !modal->isVisible() || modal->property("ivHandled").toBool()
                || modal->inherits("QMessageBox") || modal->inherits("QInputDialog"))
                return;
            modal->setProperty("ivHandled", true);
            // The class name is appended before the handler runs, so that removeLast() below takes
            // back this entry when the window stayed open. In the end the list names only windows
            // that were really finished.
            handled << modal->metaObject()->className();
            m_handler(modal);
            // A window that refused the answer is answered again on the
            // next tick.
            if (modal->isVisible() && QApplication::activeModalWidget() == modal) {
                modal->setProperty("ivHandled", false);
                handled.removeLast();
            }
        });
        m_timer.start(10);
    }
    QStringList handled;

private:
    std::function<void(QWidget *)> m_handler;
    QTimer m_timer;
};

// Finds a widget by object name and type at any depth below parent. A missing one gives a null
// pointer and a warning with the name; callers such as userListsShown() dereference the result at
// once, so the warning is what tells which name was wrong.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

} // namespace

class TestCodeListEditors : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // One directory for the whole class, removed together with it. Cases may write the same file
    // name again, as writeFile() truncates.
    QTemporaryDir dir;

    // Reads the database and not the form, so it shows what was really written. An empty result
    // also means that the row is gone, which deleteList() makes use of.
    QString storedName(const QUuid &id)
    {
        const QList<OrveloItem> found = L::instance()->select({id}, L::WhereById);
        return found.isEmpty() ? QString() : found.first().value(L::FieldName).toString();
    }
    // Returns a default item when no row has this id, so that a deleted list does not lead to
    // first() on an empty result.
    OrveloItem storedList(const QUuid &id)
    {
        const QList<OrveloItem> found = L::instance()->select({id}, L::WhereById);
        return found.isEmpty() ? OrveloItem() : found.first();
    }
    // Decoding goes through Orvelo_CodeList: the raw JSON column is set as its FieldCodes value,
    // and codes() turns it into entries. addList() takes the same way in the other direction.
    QList<OV_CodeListEntry> storedEntries(const QUuid &id)
    {
        Orvelo_CodeList stored;
        stored.setValue(Orvelo_CodeList::FieldCodes, storedList(id).value(L::FieldJson));
        return stored.codes();
    }
    // One text per entry in the order codes() gives, such as "EUR=Euro", so that a single
    // comparison covers codes, descriptions and their order.
    QStringList storedCodes(const QUuid &id)
    {
        QStringList codes;
        for (const OV_CodeListEntry &entry : storedEntries(id))
            codes << entry.code() + QLatin1Char('=') + entry.description();
        return codes;
    }
    // Writes a list straight to the table, past the editors. The description is set to the name,
    // which is why the tests expect the name wherever a description must be unchanged. Entries are
    // numbered from 1 in the order given. If the insert fails, a warning appears and the id is
    // still returned.
    QUuid addList(const QString &name, int type, const QList<std::pair<QString, QString>> &codes,
                  const QString &version = QString())
    {
        OrveloItem list;
        const QUuid id = QUuid::createUuid();
        list.setValue(L::FieldId, id);
        list.setValue(L::FieldName, name);
        list.setValue(L::FieldDescription, name);
        list.setValue(L::FieldListType, type);
        list.setValue(L::FieldVersionNumber, version);
        QList<OV_CodeListEntry> entries;
        int sequence = 0;
        for (const auto &[code, description] : codes)
            entries.append(OV_CodeListEntry(code, description, ++sequence));
        Orvelo_CodeList stored;
        stored.setCodes(entries);
        list.setValue(L::FieldJson, stored.value(Orvelo_CodeList::FieldCodes));
        if (!L::instance()->insertItem(list))
            qWarning("list: %s", qPrintable(L::instance()->lastError()));
        return id;
    }
    // Inserts a group without mappings, past the editors, and returns its id; like addList() it
    // only warns when the insert fails.
    QUuid addGroup(const QString &name)
    {
        OrveloItem group;
        const QUuid id = QUuid::createUuid();
        group.setValue(G::FieldId, id);
        group.setValue(G::FieldName, name);
        group.setValue(G::FieldGroupTypeId, 360);
        if (!G::instance()->insertItem(group))
            qWarning("group: %s", qPrintable(G::instance()->lastError()));
        return id;
    }
    // Connects a group with a code list for one field of a data definition. Both texts come back
    // from groupMappings() joined with a dot, for example "Artikel.FARBE".
    QUuid addMapping(const QUuid &group, const QUuid &list, const QString &dataDef, const QString &field)
    {
        OrveloItem mapping;
        const QUuid id = QUuid::createUuid();
        mapping.setValue(M::FieldId, id);
        mapping.setValue(M::FieldGroupId, group);
        mapping.setValue(M::FieldCodeListId, list);
        mapping.setValue(M::FieldDataDefId, dataDef);
        mapping.setValue(M::FieldFieldName, field);
        mapping.setValue(M::FieldFreeContent, false);
        mapping.setValue(M::FieldShowRadioButtons, false);
        if (!M::instance()->insertItem(mapping))
            qWarning("mapping: %s", qPrintable(M::instance()->lastError()));
        return id;
    }
    // Sorted because the database's row order is not part of what is tested; an expected list with
    // more than one element therefore has to be in sorted order too.
    QStringList groupMappings(const QUuid &group)
    {
        QStringList result;
        for (const OrveloItem &mapping : M::instance()->select({group}, M::WhereByGroup))
            result << mapping.value(M::FieldDataDefId).toString() + QLatin1Char('.')
                    + mapping.value(M::FieldFieldName).toString();
        result.sort();
        return result;
    }
    // Counts the rows the form shows at the moment, so it gives the user lists only while the form
    // is switched to them.
    int userListsShown(FormEditCodeLists &form)
    {
        return child<QTreeView>(&form, "tvCodeList")->model()->rowCount();
    }
    // Renames the table away for the body, so that writes to it fail.
    QString withoutTable(const char *table, const std::function<void()> &body)
    {
        // Returns an empty text when both renames worked, else the database error; callers compare
        // the result with QString(). If the first rename fails, the body does not run. Afterwards
        // the table has its name back, so the same test can go on to read the stored state or to a
        // write that succeeds.
        const QString name = QLatin1String(table);
        const QString away = name + QStringLiteral("_away");
        QString error = db.exec(QStringLiteral("ALTER TABLE ") + db.dialect().quote(name) + QStringLiteral(" RENAME TO ")
                                + db.dialect().quote(away));
        if (!error.isEmpty())
            return error;
        body();
        return db.exec(QStringLiteral("ALTER TABLE ") + db.dialect().quote(away) + QStringLiteral(" RENAME TO ")
                       + db.dialect().quote(name));
    }
    // Returns the full path, or an empty one if the file cannot be opened. The QFile goes out of
    // scope on return, which flushes and closes it before the import reads the file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(bytes);
        return path;
    }

    // The code-list node of the mapping page with that name.
    QModelIndex codeListNode(FormMapCodeListsToDatatype *page, const QString &name)
    {
        // Only the top-level rows are compared, since the mappings are children of the code-list
        // rows. Without a match the index is invalid, which callers can test or pass on.
        QAbstractItemModel *tree = child<QTreeView>(page, "tvCodeLists")->model();
        for (int r = 0; r < tree->rowCount(); ++r) {
            if (tree->index(r, 0).data().toString() == name)
                return tree->index(r, 0);
        }
        return QModelIndex();
    }
    // Drags the first leaf data item of the top definition out of the field
    // tree onto the code list; its name path, or empty when it did not drop.
    QStringList dropDataItem(FormMapCodeListsToDatatype *page, const QModelIndex &listRow)
    {
        QAbstractItemModel *fields = child<QTreeView>(page, "tvDataItems")->model();
        QAbstractItemModel *tree = child<QTreeView>(page, "tvCodeLists")->model();
        const QModelIndex top = fields->index(0, 0);
        QModelIndex leaf;
        // Stops at the first direct child that has no children of its own; deeper levels are not
        // searched, so the definition needs at least one plain field at its top.
        for (int r = 0; r < fields->rowCount(top) && !leaf.isValid(); ++r) {
            if (!fields->hasChildren(fields->index(r, 0, top)))
                leaf = fields->index(r, 0, top);
        }
        if (!leaf.isValid())
            return {};
        // The caller of mimeData() owns the result, hence the unique_ptr; it stays alive until
        // both calls below are done.
        std::unique_ptr<QMimeData> data(fields->mimeData({leaf}));
        // Asks canDropMimeData() first, as a view does before it drops. Row -1 with listRow as
        // parent means a drop on the item itself and not between its children.
        if (!tree->canDropMimeData(data.get(), Qt::CopyAction, -1, 0, listRow)
            || !tree->dropMimeData(data.get(), Qt::CopyAction, -1, 0, listRow))
            return {};
        // The callers expect two parts, definition and field. Joined with a dot they have the form
        // that groupMappings() returns, so the path can be compared with the stored mappings
        // directly.
        return leaf.data(OV_DataDefinitionItem::FieldNamePath).toStringList();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("guicodes")));
        // Follows db.setUp(), because the connection is taken from the controller at this point
        // and not looked up later by this test.
        OV_ClassSystemManager::instance()->setConnection(ORV_Db_Controller::instance()->connection());
    }
    void cleanupTestCase() { db.tearDown(); }
    // Runs before each test, so that a test starts without the lists and groups of the one before.
    // The order matters: first the mappings of groups that have no "PreisStaffel" mapping, then
    // the groups left without any mapping, and last the lists.
    void init()
    {
        // The built-in lists stay; what a test adds goes.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quote(QStringLiteral("CodeListMappings"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("GroupId"))
                        + QStringLiteral(" NOT IN (SELECT ") + db.dialect().quote(QStringLiteral("GroupId"))
                        + QStringLiteral(" FROM ") + db.dialect().quote(QStringLiteral("CodeListMappings"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("DataDefId"))
                        + QStringLiteral(" = 'PreisStaffel')"))
                    .isEmpty());
        // A group stays only if a remaining mapping names it. Had the mappings not been deleted
        // first, the groups of the previous test would count as used and stay, and a later count
        // or name check would meet them.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quote(QStringLiteral("CodeListMappingGroups"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("Id"))
                        + QStringLiteral(" NOT IN (SELECT ") + db.dialect().quote(QStringLiteral("GroupId"))
                        + QStringLiteral(" FROM ") + db.dialect().quote(QStringLiteral("CodeListMappings")) + QLatin1Char(')'))
                    .isEmpty());
        // Restricted to one list type, so the lists that systemAndUserLists() counts under type 10
        // are still there for the next test.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quote(QStringLiteral("CodeList"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("ListType"))
                        + QStringLiteral(" = 20"))
                    .isEmpty());
    }

    // At start the system lists show, read-only, and the entry buttons are
    // off; "User" shows the user lists with editable entries.
    void systemAndUserLists()
    {
        const int systemLists = db.count(QStringLiteral("CodeList"), QStringLiteral("\"ListType\" = 10"));
        QVERIFY(systemLists > 0);
        // Added before the form opens: the row count below would be one too high if user lists
        // showed among the system lists.
        addList(QStringLiteral("Größen"), L::UserList, {{QStringLiteral("XL"), QStringLiteral("Extra groß")}});
        FormEditCodeLists form;
        form.show();
        auto *lists = child<QTreeView>(&form, "tvCodeList");
        QCOMPARE(lists->model()->rowCount(), systemLists);
        QVERIFY(!child<QPushButton>(&form, "btAddEntry")->isEnabled());
        QVERIFY(!child<QPushButton>(&form, "btDeleteCurrententry")->isEnabled());
        QVERIFY(child<QLineEdit>(&form, "edId")->text().isEmpty());

        lists->setCurrentIndex(lists->model()->index(0, 0));
        auto *entries = child<QAbstractItemView>(&form, "tvCodeListEntries");
        QVERIFY(entries->model()->rowCount() > 0);
        // Column 1 is the code column, the one newListEditedAndSaved() writes to through the
        // model. The same cell must be locked for a system list here and editable for the user
        // list further down.
        QVERIFY(!(entries->model()->flags(entries->model()->index(0, 1)) & Qt::ItemIsEditable));
        QCOMPARE(child<QLineEdit>(&form, "edName")->text(), lists->currentIndex().data().toString());

        child<QRadioButton>(&form, "rbUser")->click();
        // Exactly one, the list added above, as init() removed the user lists of earlier tests.
        QCOMPARE(lists->model()->rowCount(), 1);
        QVERIFY(child<QPushButton>(&form, "btAddEntry")->isEnabled());
        lists->setCurrentIndex(lists->model()->index(0, 0));
        QCOMPARE(child<QLineEdit>(&form, "edName")->text(), QStringLiteral("Größen"));
        QVERIFY(entries->model()->flags(entries->model()->index(0, 1)) & Qt::ItemIsEditable);
    }

    // A new list is written at once and shown at once; its fields and
    // entries are written with Save, not while the user types.
    void newListEditedAndSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("code");
        QTest::newRow("umlauts") << QStringLiteral("Verpackungsgrößen") << QStringLiteral("Kästen, Säcke & Fässer")
                                 << QStringLiteral("FÄSS");
        // Characters outside the basic plane and a line break in the description check that
        // neither is lost on the way to the database and back.
        QTest::newRow("emoji") << QStringLiteral("Farben 🎨") << QStringLiteral("Töne 🌈\nzweite Zeile")
                               << QStringLiteral("🔴");
        QTest::newRow("CJK") << QStringLiteral("产品类别") << QStringLiteral("説明テキスト") << QStringLiteral("类");
    }
    void newListEditedAndSaved()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, code);
        FormEditCodeLists form;
        form.show();
        child<QRadioButton>(&form, "rbUser")->click();
        {
            // Types the name into the input dialog and presses OK. It must be alive before the
            // click, because the click does not return until the dialog is closed. The recorded
            // text has the form "title|label".
            ModalAnswerer answer(QMessageBox::Ok, name);
            child<QPushButton>(&form, "btAddCodeList")->click();
            QCOMPARE(answer.seen, QStringList {QStringLiteral("Codelist name|Enter codelist name:")});
        }
        // The new list is expected to be the form's current one straight after the click. Its id
        // then serves to look into the database without going through the form.
        const QUuid id = form.currentList().value(L::FieldId).toUuid();
        QVERIFY(!id.isNull());
        QCOMPARE(storedName(id), name);
        QCOMPARE(storedList(id).value(L::FieldListType).toInt(), int(L::UserList));
        QCOMPARE(child<QLineEdit>(&form, "edName")->text(), name);
        QCOMPARE(userListsShown(form), 1);

        child<QTextEdit>(&form, "teDescription")->setPlainText(description);
        child<QPushButton>(&form, "btAddEntry")->click();
        auto *entries = child<QAbstractItemView>(&form, "tvCodeListEntries");
        // Row 0 is the only entry, just added by the button. Its code is replaced and its
        // description left alone, which is why "new entry" appears in the stored result, for
        // example "FÄSS=new entry".
        QVERIFY(entries->model()->setData(entries->model()->index(0, 1), code));
        QVERIFY(form.isModified());
        // Nothing written yet.
        QCOMPARE(storedList(id).value(L::FieldDescription).toString(), name);
        QCOMPARE(storedCodes(id), QStringList());

        child<QPushButton>(&form, "btSave")->click();
        QVERIFY(!form.isModified());
        QCOMPARE(storedList(id).value(L::FieldDescription).toString(), description);
        QCOMPARE(storedCodes(id), QStringList {code + QStringLiteral("=new entry")});
    }

    void emptyListNameRefused()
    {
        FormEditCodeLists form;
        child<QRadioButton>(&form, "rbUser")->click();
        // Three blanks count as an empty name. Two windows are expected, first the input dialog
        // and then the error, and no list is inserted.
        ModalAnswerer answer(QMessageBox::Ok, QStringLiteral("   "));
        child<QPushButton>(&form, "btAddCodeList")->click();
        QCOMPARE(answer.seen.size(), 2);
        QCOMPARE(answer.seen.last(), QStringLiteral("Error|The codelist name must not be empty."));
        QCOMPARE(db.count(QStringLiteral("CodeList"), QStringLiteral("\"ListType\" = 20")), 0);
    }

    // A write that fails says why and keeps the user's changes on screen;
    // the next Save writes them.
    void failedSaveKeepsChanges()
    {
        const QUuid id = addList(QStringLiteral("Maße"), L::UserList, {{QStringLiteral("cm"), QStringLiteral("Zentimeter")}});
        FormEditCodeLists form;
        form.show();
        QVERIFY(form.showList(id));
        child<QTextEdit>(&form, "teDescription")->setPlainText(QStringLiteral("Längenmaße"));
        ModalAnswerer answer;
        // The button is clicked while the table is away, so the write fails and the message box
        // opens inside the click. The answerer was created beforehand and closes it, otherwise the
        // body would not end and the table would not get its name back.
        QCOMPARE(withoutTable("CodeList", [&] { child<QPushButton>(&form, "btSave")->click(); }), QString());
        QCOMPARE(answer.seen.size(), 1);
        // Only the fixed start of the message is compared; what follows the quote is the reported
        // error, which depends on the database in use.
        QVERIFY2(answer.seen.first().startsWith(QStringLiteral("Error|Can't save codelist name. Error: \"")),
                 qPrintable(answer.seen.first()));
        QVERIFY(form.isModified());
        QCOMPARE(child<QTextEdit>(&form, "teDescription")->toPlainText(), QStringLiteral("Längenmaße"));
        // addList() stored the name as the description, so "Maße" is the old state and the typed
        // "Längenmaße" exists on screen only.
        QCOMPARE(storedList(id).value(L::FieldDescription).toString(), QStringLiteral("Maße"));

        child<QPushButton>(&form, "btSave")->click();
        QVERIFY(!form.isModified());
        QCOMPARE(storedList(id).value(L::FieldDescription).toString(), QStringLiteral("Längenmaße"));
    }

    // Choosing another list writes the changes of the shown one; when that
    // fails the shown list stays chosen with its changes.
    void switchingListsWritesChanges_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("write fails") << false;
    }
    void switchingListsWritesChanges()
    {
        QFETCH(bool, writable);
        const QUuid first = addList(QStringLiteral("A Öle"), L::UserList, {});
        const QUuid second = addList(QStringLiteral("B Fette"), L::UserList, {});
        FormEditCodeLists form;
        form.show();
        // Shows the first list through the form's own method, so that the edit below belongs to it
        // and the later change of the current row is the switch under test.
        QVERIFY(form.showList(first));
        child<QTextEdit>(&form, "teDescription")->setPlainText(QStringLiteral("Schmierstoffe 🛢"));
        auto *lists = child<QTreeView>(&form, "tvCodeList");
        QModelIndex target;
        // The row is looked up by its text, so the test does not depend on the order in which the
        // lists are shown.
        for (int row = 0; row < lists->model()->rowCount(); ++row)
            if (lists->model()->index(row, 0).data().toString() == QLatin1String("B Fette"))
                target = lists->model()->index(row, 0);
        QVERIFY(target.isValid());
        ModalAnswerer answer;
        if (writable) {
            lists->setCurrentIndex(target);
        } else {
            // The form tries to write while the current index changes, still inside the body, so
            // it meets the missing table. Its step back to the first list comes later through the
            // event loop, and QTRY_COMPARE keeps that loop running until the row is back.
            QCOMPARE(withoutTable("CodeList", [&] { lists->setCurrentIndex(target); }), QString());
            // The way back to the shown list is queued.
            QTRY_COMPARE(lists->currentIndex().data().toString(), QStringLiteral("A Öle"));
        }
        QCOMPARE(answer.seen.size(), writable ? 0 : 1);
        QCOMPARE(storedList(first).value(L::FieldDescription).toString(),
                 writable ? QStringLiteral("Schmierstoffe 🛢") : QStringLiteral("A Öle"));
        // Current list, modified flag and text on screen have to agree: after a failed write the
        // first list is still the form's current one, with the edit in place, and after a good one
        // the second is shown unmodified.
        QCOMPARE(form.currentList().value(L::FieldId).toUuid(), writable ? second : first);
        QCOMPARE(form.isModified(), !writable);
        if (!writable)
            QCOMPARE(child<QTextEdit>(&form, "teDescription")->toPlainText(), QStringLiteral("Schmierstoffe 🛢"));
    }

    // The version field takes versions of the one version rule, or nothing.
    void versionField_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("four parts") << QStringLiteral("1.2.3.4") << true;
        // Leading zeros are accepted and kept: the stored text is compared with the input, so
        // "01.02" must not come back as "1.2".
        QTest::newRow("two parts") << QStringLiteral("01.02") << true;
        QTest::newRow("one part") << QStringLiteral("7") << true;
        QTest::newRow("none") << QString() << true;
        QTest::newRow("letter") << QStringLiteral("1.a") << false;
        QTest::newRow("empty part") << QStringLiteral("1..2") << false;
        QTest::newRow("words") << QStringLiteral("Stand März") << false;
    }
    void versionField()
    {
        QFETCH(QString, version);
        QFETCH(bool, accepted);
        // Starts with "0.9", so a refused version can be told from an accepted empty one: the
        // first leaves "0.9", the second stores an empty text.
        const QUuid id = addList(QStringLiteral("Stufen"), L::UserList, {}, QStringLiteral("0.9"));
        FormEditCodeLists form;
        QVERIFY(form.showList(id));
        auto *field = child<QLineEdit>(&form, "Version_tb");
        field->setText(version);
        // setText() does not emit textEdited, the signal that typing gives, so it is emitted by
        // hand to make the new text count as the user's change.
        Q_EMIT field->textEdited(version);
        ModalAnswerer answer;
        // save() returns whether the list was written, and a message box must appear in just the
        // cases where it returns false.
        QCOMPARE(form.save(), accepted);
        QCOMPARE(answer.seen.isEmpty(), accepted);
        QCOMPARE(storedList(id).value(L::FieldVersionNumber).toString(), accepted ? version : QStringLiteral("0.9"));
    }

    // Deleting a list asks first; Yes removes it and the mappings that use it.
    void deleteList_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void deleteList()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        const QUuid id = addList(QStringLiteral("Länder (alt)"), L::UserList, {{QStringLiteral("DD"), QStringLiteral("DDR")}});
        const QUuid group = addGroup(QStringLiteral("Lieferanten"));
        // Three mappings use the list, so the delete has to remove more than the first one it
        // finds; with No the three stay.
        for (const char *field : {"LAND", "URSPRUNG", "ZIEL"})
            addMapping(group, id, QStringLiteral("Artikel"), QLatin1String(field));
        FormEditCodeLists form;
        QVERIFY(form.showList(id));
        ModalAnswerer answerer(answer);
        child<QPushButton>(&form, "btDeleteCodelist")->click();
        QCOMPARE(answerer.seen,
                 QStringList {QStringLiteral("Orvelo Itemvault - Delete Codelist|Do you really want to delete the "
                                             "selected codelist \"Länder (alt)\"?")});
        QCOMPARE(storedName(id).isEmpty(), deleted);
        QCOMPARE(groupMappings(group).size(), deleted ? 0 : 3);
        QCOMPARE(userListsShown(form), deleted ? 0 : 1);
    }

    // Entries of a user list: added at the top, deleted after asking; both
    // written with Save.
    void addAndDeleteEntries()
    {
        const QUuid id = addList(QStringLiteral("Zustände"), L::UserList,
                                 {{QStringLiteral("N"), QStringLiteral("Neu")}, {QStringLiteral("G"), QStringLiteral("Gebraucht")}});
        FormEditCodeLists form;
        form.show();
        QVERIFY(form.showList(id));
        auto *entries = child<QAbstractItemView>(&form, "tvCodeListEntries");
        child<QPushButton>(&form, "btAddEntry")->click();
        // Column 4 shows code and description together; a new entry comes with the code "0" and
        // the text "new entry".
        QCOMPARE(entries->model()->index(0, 4).data().toString(), QStringLiteral("0 - new entry"));
        {
            ModalAnswerer answer(QMessageBox::Yes);
            // The new entry took row 0, so "N" moved to row 1 and "G" to row 2. The question must
            // therefore name "G - Gebraucht".
            entries->setCurrentIndex(entries->model()->index(2, 1));
            child<QPushButton>(&form, "btDeleteCurrententry")->click();
            QCOMPARE(answer.seen, QStringList {QStringLiteral("Orvelo Itemvault - Delete codelist entry|Do you really "
                                                              "want to delete the selected codelist entry \"G - "
                                                              "Gebraucht\"?")});
        }
        QCOMPARE(storedCodes(id).size(), 2);
        QVERIFY(form.save());
        QCOMPARE(storedCodes(id), (QStringList {QStringLiteral("0=new entry"), QStringLiteral("N=Neu")}));
    }

    // Entries moved by drag and drop in the editor are stored in their new
    // order, numbered from 1, with Save.
    void entriesReorderedByDragAndDrop_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("onto");
        QTest::addColumn<QStringList>("stored");
        // Row 2 dropped on row 0 lands before it: A, K, S becomes S, A, K.
        QTest::newRow("last onto first") << 2 << 0 << QStringList{"S=Stahl 🔩", "A=Aluminium", "K=Kunststoff 塑料"};
        // -1 marks a drop on the free area below the rows, which is made with an invalid parent
        // index. Row 0 goes to the end, and A, K, S becomes K, S, A.
        QTest::newRow("first below the rows") << 0 << -1 << QStringList{"K=Kunststoff 塑料", "S=Stahl 🔩", "A=Aluminium"};
    }
    void entriesReorderedByDragAndDrop()
    {
        QFETCH(int, dragged);
        QFETCH(int, onto);
        QFETCH(QStringList, stored);
        const QUuid id = addList(QStringLiteral("Werkstoffe"), L::UserList,
                                 {{QStringLiteral("A"), QStringLiteral("Aluminium")},
                                  {QStringLiteral("K"), QStringLiteral("Kunststoff 塑料")},
                                  {QStringLiteral("S"), QStringLiteral("Stahl 🔩")}});
        FormEditCodeLists form;
        form.show();
        QVERIFY(form.showList(id));
        auto *entries = child<QAbstractItemView>(&form, "tvCodeListEntries");
        QCOMPARE(entries->dragDropMode(), QAbstractItemView::InternalMove);
        QAbstractItemModel *model = entries->model();
        QModelIndexList row;
        // The row is dragged as a whole, so an index for each of its columns goes into the MIME
        // data.
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(dragged, c);
        std::unique_ptr<QMimeData> data(model->mimeData(row));
        // Row and column are -1, so the parent alone says where the drop goes: a valid index means
        // on that entry, an invalid one means below the last row.
        QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, onto < 0 ? QModelIndex() : model->index(onto, 0)));
        QVERIFY(form.isModified());
        // In both cases the new order starts with another entry, so a stored "A" at the front
        // proves that the drop alone writes nothing.
        QCOMPARE(storedCodes(id).first(), QStringLiteral("A=Aluminium"));
        QVERIFY(form.save());
        QCOMPARE(storedCodes(id), stored);
        // The sequence numbers are checked separately because storedCodes() does not contain them.
        // After the save they must be 1, 2, 3 in the new order; old numbers carried along with the
        // rows would give 3, 1, 2 in the first case.
        QList<int> sequences;
        for (const OV_CodeListEntry &entry : storedEntries(id))
            sequences << entry.sequence();
        QCOMPARE(sequences, (QList<int>{1, 2, 3}));
    }

    // The mappings page of a group: data items dropped on a code list and
    // a mapping taken off with the Delete key reach the database with Save,
    // replacing what was stored; Cancel writes nothing. Either way the
    // groups show again with what is stored.
    void dataItemsDroppedOnCodeList_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("failing");
        QTest::newRow("save") << true << false;
        QTest::newRow("cancel") << false << false;
        QTest::newRow("save fails, then succeeds") << true << true;
    }
    void dataItemsDroppedOnCodeList()
    {
        QFETCH(bool, save);
        QFETCH(bool, failing);
        const QUuid list = addList(QStringLiteral("Farben ✓"), L::UserList, {{QStringLiteral("R"), QStringLiteral("Rot")}});
        const QUuid group = addGroup(QStringLiteral("Textil 🧵"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("FARBE"));
        EditCodeListDialog dialog;
        dialog.show();
        QVERIFY(dialog.groupsPage()->showGroup(group));
        // Opens the mapping page for the group shown: the stacked widget switches to that page,
        // and the page takes over the group's id.
        child<QPushButton>(dialog.groupsPage(), "btEditMappings")->click();
        auto *stack = child<QStackedWidget>(&dialog, "stackedWidget");
        FormMapCodeListsToDatatype *page = dialog.mappingPage();
        QCOMPARE(stack->currentWidget(), page);
        QCOMPARE(page->groupId(), group);

        auto *codeLists = child<QTreeView>(page, "tvCodeLists");
        QAbstractItemModel *tree = codeLists->model();
        const QModelIndex listRow = codeListNode(page, QStringLiteral("Farben ✓"));
        QVERIFY(listRow.isValid());
        QCOMPARE(tree->rowCount(listRow), 1);
        // Column 2 of a mapping row holds the field name, here that of the mapping stored by
        // addMapping().
        QCOMPARE(tree->index(0, 2, listRow).data().toString(), QStringLiteral("FARBE"));

        // A leaf data item of the top definition, dragged out of the field
        // tree.
        const QStringList path = dropDataItem(page, listRow);
        // Two parts mean that the drop was accepted; dropDataItem() returns an empty path when
        // there is no leaf or the tree refuses it.
        QCOMPARE(path.size(), 2);
        QCOMPARE(tree->rowCount(listRow), 2);
        // The stored mapping off the page.
        codeLists->setCurrentIndex(tree->index(0, 0, listRow));
        // The current row is the stored "Artikel.FARBE", at row 0 before the dropped one. After
        // Delete the page holds just the new mapping, while the database still holds just the old
        // one.
        QTest::keyClick(codeLists, Qt::Key_Delete);
        QCOMPARE(tree->rowCount(listRow), 1);
        QCOMPARE(groupMappings(group), QStringList{QStringLiteral("Artikel.FARBE")});

        if (failing) {
            // The page stays with the user's changes and says why.
            ModalAnswerer answer;
            // Saving replaces the group's stored mappings, so a failure part of the way must not
            // lose the old one. The checks below want the page still in front with its one new
            // mapping and "Artikel.FARBE" still stored.
            QCOMPARE(withoutTable("CodeListMappings", [&] { child<QPushButton>(page, "btSave")->click(); }), QString());
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY2(answer.seen.first().startsWith(QStringLiteral("error|can not save codelist mapping, error : ")),
                     qPrintable(answer.seen.first()));
            QCOMPARE(stack->currentWidget(), page);
            QCOMPARE(tree->rowCount(listRow), 1);
            QCOMPARE(groupMappings(group), QStringList{QStringLiteral("Artikel.FARBE")});
        }
        // In the failing case this is the second click on Save, now with the table back, and it
        // has to succeed from the state the failed one left on the page.
        child<QPushButton>(page, save ? "btSave" : "btCancel")->click();
        QCOMPARE(stack->currentWidget(), dialog.groupsPage());
        // Save leaves only the dropped item, because the old mapping was taken off the page;
        // Cancel leaves only "Artikel.FARBE".
        const QStringList expected = save ? QStringList{path.join(QLatin1Char('.'))} : QStringList{QStringLiteral("Artikel.FARBE")};
        QCOMPARE(groupMappings(group), expected);
        auto *shown = child<QTreeView>(dialog.groupsPage(), "tvCodeListMappingEntries");
        QCOMPARE(shown->model()->rowCount(), 1);
        QCOMPARE(shown->model()->index(0, 2).data().toString(), save ? path.last() : QStringLiteral("FARBE"));
        if (save) {
            // The single row left was made by the drop, so it must point to the list it was
            // dropped on and must have been given an id.
            const OrveloItem stored = M::instance()->select({group}, M::WhereByGroup).first();
            QCOMPARE(stored.value(M::FieldCodeListId).toUuid(), list);
            QVERIFY(!stored.value(M::FieldId).toUuid().isNull());
        }
    }

    // "delete mapping" of the mappings page asks and deletes the stored
    // mapping at once; a code-list row is no mapping; a failed delete says
    // so and keeps the row.
    void deleteMappingFromPage_data()
    {
        // The word in this column steers the test: "no" answers the question with No, "list" aims
        // at the code-list row instead of the mapping, "fails" takes the table away during the
        // delete, and "yes" is the plain case.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("gone");
        const QString title = QStringLiteral("Orvelo Itemvault - Delete CodelistMapping|");
        const QString question = title + QStringLiteral("Do you really want to delete the selected GRÖSSE_📏 CodelistMapping?");
        QTest::newRow("yes") << QStringLiteral("yes") << QStringList{question} << true;
        QTest::newRow("no") << QStringLiteral("no") << QStringList{question} << false;
        QTest::newRow("code-list row") << QStringLiteral("list") << QStringList{} << false;
        QTest::newRow("delete fails") << QStringLiteral("fails")
                                      << QStringList{question, title + QStringLiteral("Error: Codelistmapping can't be deleted")} << false;
    }
    void deleteMappingFromPage()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, boxes);
        QFETCH(bool, gone);
        const QUuid list = addList(QStringLiteral("Größen"), L::UserList, {{QStringLiteral("M"), QStringLiteral("Mittel")}});
        const QUuid group = addGroup(QStringLiteral("Mode"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("GRÖSSE_📏"));
        EditCodeListDialog dialog;
        // Opens the mapping page of the group directly, without showing the dialog or clicking
        // through the groups page.
        dialog.editCodeListMappingGroup(group);
        FormMapCodeListsToDatatype *page = dialog.mappingPage();
        QAbstractItemModel *tree = child<QTreeView>(page, "tvCodeLists")->model();
        QModelIndex listRow;
        for (int r = 0; r < tree->rowCount(); ++r) {
            if (tree->index(r, 0).data().toString() == QStringLiteral("Größen"))
                listRow = tree->index(r, 0);
        }
        QVERIFY(listRow.isValid());
        QCOMPARE(tree->rowCount(listRow), 1);
        const QModelIndex target = how == QStringLiteral("list") ? listRow : tree->index(0, 2, listRow);
        // Only "no" presses No. The failing case has to answer Yes, or the delete would not be
        // tried at all and no error could follow.
        ModalAnswerer answer(how == QStringLiteral("no") ? QMessageBox::No : QMessageBox::Yes);
        bool deleted = false;
        // The question is answered while the table is already away, so the delete fails after the
        // Yes and a second box reports it. The result is taken out through the captured variable,
        // as withoutTable() itself returns the rename error.
        if (how == QStringLiteral("fails"))
            QCOMPARE(withoutTable("CodeListMappings", [&] { deleted = page->deleteMapping(target); }), QString());
        else
            deleted = page->deleteMapping(target);
        QCOMPARE(deleted, gone);
        QCOMPARE(answer.seen, boxes);
        // Page and database must agree: the mapping is gone from both or kept in both.
        QCOMPARE(tree->rowCount(listRow), gone ? 0 : 1);
        QCOMPARE(groupMappings(group), gone ? QStringList() : QStringList{QStringLiteral("Artikel.GRÖSSE_📏")});
        // Written at once (or not at all): nothing is left to save.
        QVERIFY(!page->isModified());
        QCOMPARE(dialog.unsavedChanges(), QStringList());
    }

    // A CSV file becomes a list through the project's tokenizer: quoted
    // fields lose their quotes and may hold the separator.
    void csvImport_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("plain") << QByteArray("Code;Beschreibung\nEUR;Euro\nCHF;Schweizer Franken\n")
                               << QStringList {QStringLiteral("EUR=Euro"), QStringLiteral("CHF=Schweizer Franken")};
        // A doubled quote inside a quoted field stands for one quote, so the last field is read as
        // Birne "Williams", and the semicolon after "Äpfel" belongs to the text. The lines of this
        // case end with CR LF.
        QTest::newRow("quoted, separator inside")
            << QByteArray("\"Code\";\"Text\"\r\n\"A\";\"Äpfel; rot\"\r\n\"B\";\"Birne \"\"Williams\"\"\"\r\n")
            << QStringList {QStringLiteral("A=Äpfel; rot"), QStringLiteral("B=Birne \"Williams\"")};
        // The literal is split after the last byte of the mark, since the C of "Code" is a hex
        // digit and would otherwise be read as part of the \xBF escape. The third field, "x", does
        // not appear in the result.
        QTest::newRow("byte-order mark, CJK, three fields")
            << QByteArray("\xEF\xBB\xBF" "Code;Text;Extra\n" "红;红色;x\n")
            << QStringList {QStringLiteral("红=红色")};
        // The first line is taken as a header, so a file with nothing else still becomes a list,
        // but one without entries.
        QTest::newRow("only a header") << QByteArray("Code;Text\n") << QStringList();
        QTest::newRow("line without separator skipped")
            << QByteArray("Code;Text\nlose Zeile\nZ;Zuschlag\n") << QStringList {QStringLiteral("Z=Zuschlag")};
    }
    void csvImport()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, codes);
        // The cases write the same file name one after the other. The imported list is named after
        // the file, extension included, as the checks below expect.
        const QString path = writeFile(QStringLiteral("Währungen.csv"), content);
        FormEditCodeLists form;
        form.show();
        child<QRadioButton>(&form, "rbUser")->click();
        ModalAnswerer answer;
        form.importCsvFiles({path});
        QCOMPARE(answer.seen, QStringList());
        // The imported list becomes the form's current one, which is where its id comes from; a
        // failed import would show here as a name that does not match.
        const QUuid id = form.currentList().value(L::FieldId).toUuid();
        QCOMPARE(storedName(id), QStringLiteral("Währungen.csv"));
        QCOMPARE(storedCodes(id), codes);
        QCOMPARE(child<QLineEdit>(&form, "edName")->text(), QStringLiteral("Währungen.csv"));
    }

    // A list exported to a file loads back after it was deleted, and shows
    // at once.
    void exportAndLoadList()
    {
        const QList<std::pair<QString, QString>> codes = {{QStringLiteral("S"), QStringLiteral("Schüttgut")},
                                                          {QStringLiteral("P"), QStringLiteral("Palette 📦")}};
        const QUuid id = addList(QStringLiteral("Versandarten"), L::UserList, codes, QStringLiteral("2.1"));
        // Read back from the database before the export, so that the comparison after loading is
        // between two stored states.
        const QStringList expected = storedCodes(id);
        const QString path = dir.filePath(QStringLiteral("versand-export.json"));
        {
            // The first form is gone before the list is deleted, so the second form has only the
            // file to get the list from.
            FormEditCodeLists form;
            QVERIFY(form.showList(id));
            form.exportCurrentList(path);
            QVERIFY(QFile::exists(path));
        }
        QVERIFY(db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quote(QStringLiteral("CodeList"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("ListType"))
                        + QStringLiteral(" = 20"))
                    .isEmpty());
        FormEditCodeLists form;
        form.show();
        ModalAnswerer answer;
        form.loadCodeListFile(path);
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(storedCodes(id), expected);
        // The id travels in the file: the loaded list is the same record again and not a copy
        // under a new id.
        QCOMPARE(form.currentList().value(L::FieldId).toUuid(), id);
        // The form starts on the system lists, where a loaded user list would not show, so loading
        // has to switch it over.
        QVERIFY(child<QRadioButton>(&form, "rbUser")->isChecked());
        QCOMPARE(child<QLineEdit>(&form, "Version_tb")->text(), QStringLiteral("2.1"));
    }

    // A new group: an empty or taken name is refused and the dialog stays;
    // a good one is written and selected.
    void addGroup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("new name") << QStringLiteral("Händler Süd 🏪") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
        // Works because addGroup() inserts a group of this name before it opens the form.
        QTest::newRow("taken") << QStringLiteral("Lieferanten") << false;
    }
    void addGroup()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        // Calls the helper that takes a name; the test slot of the same name takes no argument.
        addGroup(QStringLiteral("Lieferanten"));
        // Counted after the helper's insert, so the comparison below is only about what the dialog
        // adds.
        const int before = db.count(QStringLiteral("CodeListMappingGroups"));
        FormEditCodeListMappingGroups form;
        form.show();
        ModalAnswerer answer;
        bool stayedOpen = false;
        // Two pollers work side by side: this handler fills in the AddGroupDialog, and the
        // ModalAnswerer closes the error box that a refused name brings up while add_btn is being
        // clicked.
        ModalHandler dialogs([&](QWidget *modal) {
            auto *dialog = qobject_cast<AddGroupDialog *>(modal);
            if (!dialog)
                return;
            child<QLineEdit>(dialog, "groupname_tb")->setText(name);
            child<QTextEdit>(dialog, "desc_tb")->setPlainText(QStringLiteral("Gruppe für 🏪"));
            child<QPushButton>(dialog, "add_btn")->click();
            // After a refusal the dialog is still visible and has to be rejected here, or the
            // click on btAddGroup below would not return. Rejecting it also lets the ModalHandler
            // count the window as handled, once.
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        child<QPushButton>(&form, "btAddGroup")->click();
        QCOMPARE(dialogs.handled, QStringList {QStringLiteral("AddGroupDialog")});
        QCOMPARE(stayedOpen, !written);
        QCOMPARE(answer.seen.isEmpty(), written);
        QCOMPARE(db.count(QStringLiteral("CodeListMappingGroups")), before + (written ? 1 : 0));
        if (written)
            QCOMPARE(child<QLineEdit>(&form, "edCodelistGrouName")->text(), name);
    }

    // Mappings added and deleted on the page reach the database with Save
    // and not before; an empty group name is refused and kept on screen.
    void groupMappingsWrittenOnSave()
    {
        const QUuid list = addList(QStringLiteral("Farben"), L::UserList, {{QStringLiteral("R"), QStringLiteral("Rot")}});
        const QUuid group = addGroup(QStringLiteral("Textil"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("FARBE"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("NAHTFARBE"));
        FormEditCodeListMappingGroups form;
        form.show();
        QVERIFY(form.showGroup(group));
        auto *mappings = child<QTreeView>(&form, "tvCodeListMappingEntries");
        QCOMPARE(mappings->model()->rowCount(), 2);

        mappings->setCurrentIndex(mappings->model()->index(0, 0));
        // Which of the two mappings comes first is not fixed, so the field of the row is read
        // before the click deletes it, and the expected result is built from it at the end.
        const QString removed = mappings->model()->index(0, 2).data().toString();
        child<QPushButton>(&form, "btDeleteMapping")->click();
        auto *lists = child<QComboBox>(&form, "cbCodeList");
        lists->setCurrentIndex(lists->findText(QStringLiteral("Farben")));
        child<QLineEdit>(&form, "edDataDef")->setText(QStringLiteral("Stückliste"));
        child<QLineEdit>(&form, "edFieldName")->setText(QStringLiteral("FARBTON"));
        child<QPushButton>(&form, "btAddMapping")->click();
        QVERIFY(form.isModified());
        // One mapping was deleted and one added on the page, yet the database still lists the two
        // original ones.
        QCOMPARE(groupMappings(group),
                 (QStringList {QStringLiteral("Artikel.FARBE"), QStringLiteral("Artikel.NAHTFARBE")}));

        auto *name = child<QLineEdit>(&form, "edCodelistGrouName");
        name->setText(QString());
        Q_EMIT name->textEdited(QString());
        {
            ModalAnswerer answer;
            QVERIFY(!form.save());
            QCOMPARE(answer.seen, QStringList {QStringLiteral("Error|The group name must not be empty.")});
        }
        QVERIFY(form.isModified());
        // Two rows again, one of the old mappings and the new one: the refused save must not
        // reload the page from the database.
        QCOMPARE(mappings->model()->rowCount(), 2);

        // No textEdited this time: the form already counts as modified, and the save takes the
        // name that is in the field.
        name->setText(QStringLiteral("Textil & Leder"));
        QVERIFY(form.save());
        QStringList expected {QStringLiteral("Stückliste.FARBTON"),
                              removed == QLatin1String("FARBE") ? QStringLiteral("Artikel.NAHTFARBE")
                                                               : QStringLiteral("Artikel.FARBE")};
        expected.sort();
        QCOMPARE(groupMappings(group), expected);
        QCOMPARE(G::instance()->select({group}, G::WhereById).first().value(G::FieldName).toString(),
                 QStringLiteral("Textil & Leder"));
    }

    // A failed group save says why and keeps the page's mappings.
    void failedGroupSaveKeepsChanges()
    {
        const QUuid list = addList(QStringLiteral("Größen"), L::UserList, {{QStringLiteral("M"), QStringLiteral("Mittel")}});
        const QUuid group = addGroup(QStringLiteral("Bekleidung"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("GROESSE"));
        FormEditCodeListMappingGroups form;
        QVERIFY(form.showGroup(group));
        auto *mappings = child<QTreeView>(&form, "tvCodeListMappingEntries");
        mappings->setCurrentIndex(mappings->model()->index(0, 0));
        child<QPushButton>(&form, "btDeleteMapping")->click();
        ModalAnswerer answer;
        // A QVERIFY that fails in here returns from the lambda only, so withoutTable() still gives
        // the table its name back.
        QCOMPARE(withoutTable("CodeListMappings", [&] { QVERIFY(!form.save()); }), QString());
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY2(answer.seen.first().startsWith(QStringLiteral("error|can not save codelist mapping, error : ")),
                 qPrintable(answer.seen.first()));
        QVERIFY(form.isModified());
        QCOMPARE(groupMappings(group), QStringList {QStringLiteral("Artikel.GROESSE")});
        // With the table back the same page content is written. The page has no mapping left, so
        // the save has to clear the group's stored one.
        QVERIFY(form.save());
        QCOMPARE(groupMappings(group), QStringList());
    }

    // Choosing another group writes the changes of the shown one (its name
    // and its mappings together); when that fails the shown group stays
    // chosen with its changes and nothing of them is stored.
    void switchingGroupsWritesChanges_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("write fails") << false;
    }
    void switchingGroupsWritesChanges()
    {
        QFETCH(bool, writable);
        const QUuid list = addList(QStringLiteral("Stoffe"), L::UserList, {{QStringLiteral("W"), QStringLiteral("Wolle")}});
        const QUuid first = addGroup(QStringLiteral("A Bekleidung"));
        const QUuid second = addGroup(QStringLiteral("B Möbel"));
        addMapping(first, list, QStringLiteral("Artikel"), QStringLiteral("STOFF"));
        FormEditCodeListMappingGroups form;
        form.show();
        QVERIFY(form.showGroup(first));
        auto *name = child<QLineEdit>(&form, "edCodelistGrouName");
        // keyClicks() sends key events, so textEdited is emitted without help. The text goes
        // behind the existing name and gives "A Bekleidung & Schuhe".
        QTest::keyClicks(name, QStringLiteral(" & Schuhe"));
        auto *mappings = child<QTreeView>(&form, "tvCodeListMappingEntries");
        mappings->setCurrentIndex(mappings->model()->index(0, 0));
        child<QPushButton>(&form, "btDeleteMapping")->click();
        QVERIFY(form.isModified());
        auto *groups = child<QAbstractItemView>(&form, "tvMappingGroups");
        QModelIndex target;
        for (int row = 0; row < groups->model()->rowCount(); ++row)
            if (groups->model()->index(row, 0).data().toString() == QStringLiteral("B Möbel"))
                target = groups->model()->index(row, 0);
        QVERIFY(target.isValid());
        ModalAnswerer answer;
        if (writable) {
            groups->setCurrentIndex(target);
        } else {
            // Only the mapping table is away; the group table could still be written. The stored
            // name must be unchanged afterwards all the same, so name and mappings have to be
            // written as one unit.
            QCOMPARE(withoutTable("CodeListMappings", [&] { groups->setCurrentIndex(target); }), QString());
            // The way back to the shown group is queued.
            QTRY_COMPARE(groups->currentIndex().data().toString(), QStringLiteral("A Bekleidung"));
        }
        QCOMPARE(answer.seen.size(), writable ? 0 : 1);
        if (!writable)
            QVERIFY2(answer.seen.first().startsWith(QStringLiteral("error|can not save codelist mapping, error : ")),
                     qPrintable(answer.seen.first()));
        QCOMPARE(G::instance()->select({first}, G::WhereById).first().value(G::FieldName).toString(),
                 writable ? QStringLiteral("A Bekleidung & Schuhe") : QStringLiteral("A Bekleidung"));
        QCOMPARE(groupMappings(first), writable ? QStringList() : QStringList {QStringLiteral("Artikel.STOFF")});
        QCOMPARE(form.currentGroupId(), writable ? second : first);
        QCOMPARE(form.isModified(), !writable);
        QCOMPARE(name->text(), writable ? QStringLiteral("B Möbel") : QStringLiteral("A Bekleidung & Schuhe"));
        // Zero in both cases, for different reasons: the second group has no mappings, and the
        // first had its only one deleted on the page.
        QCOMPARE(mappings->model()->rowCount(), 0);
    }

    // In both editors Save and the state line follow the user's changes:
    // off and empty while a record is only shown (another one chosen
    // included), on with "Changed, not saved" after an edit, off again once
    // Save wrote it.
    void saveStateFollowsChanges_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::newRow("code lists") << false;
        QTest::newRow("mapping groups") << true;
    }
    void saveStateFollowsChanges()
    {
        QFETCH(bool, groups);
        // Owns whichever editor the case creates. Together with save, name and stored it lets the
        // common part below work on both forms, although their widgets have different names and
        // their records lie in different tables.
        std::unique_ptr<QWidget> form;
        QPushButton *save = nullptr;
        QLineEdit *name = nullptr;
        std::function<QString()> stored;
        // Typed keys: ASCII only.
        const QString typed = QStringLiteral(" - neu");
        if (groups) {
            const QUuid one = addGroup(QStringLiteral("Ersatzteile"));
            const QUuid other = addGroup(QStringLiteral("Zubehör"));
            auto *editor = new FormEditCodeListMappingGroups;
            form.reset(editor);
            form->show();
            // Another record is shown first, so that filling the fields a second time is covered
            // too and must not count as an edit.
            QVERIFY(editor->showGroup(other));
            QVERIFY(editor->showGroup(one));
            save = child<QPushButton>(editor, "btSaveGroup");
            name = child<QLineEdit>(editor, "edCodelistGrouName");
            stored = [one] { return G::instance()->select({one}, G::WhereById).first().value(G::FieldName).toString(); };
        } else {
            const QUuid one = addList(QStringLiteral("Ersatzteile"), L::UserList, {});
            const QUuid other = addList(QStringLiteral("Zubehör"), L::UserList, {});
            auto *editor = new FormEditCodeLists;
            form.reset(editor);
            form->show();
            QVERIFY(editor->showList(other));
            QVERIFY(editor->showList(one));
            save = child<QPushButton>(editor, "btSave");
            name = child<QLineEdit>(editor, "edName");
            stored = [this, one] { return storedName(one); };
        }
        auto *state = child<QLabel>(form.get(), "lbState");
        // child() returns null for a missing widget; stopping here gives a failed test instead of
        // a crash in the lines below.
        QVERIFY(save && name && state);
        QVERIFY(!save->isEnabled());
        QCOMPARE(state->text(), QString());
        QCOMPARE(name->text(), QStringLiteral("Ersatzteile"));

        // Puts the cursor at the end without selecting, so the keys append to the name:
        // "Ersatzteile" becomes "Ersatzteile - neu".
        name->end(false);
        QTest::keyClicks(name, typed);
        QVERIFY(save->isEnabled());
        QCOMPARE(state->text(), QStringLiteral("Changed, not saved"));
        QCOMPARE(stored(), QStringLiteral("Ersatzteile"));

        ModalAnswerer answer;
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(!save->isEnabled());
        QCOMPARE(state->text(), QString());
        QCOMPARE(stored(), QStringLiteral("Ersatzteile") + typed);
    }

    // An exported group, deleted, imports again into the database that
    // still holds the built-in lists.
    void exportedGroupImportsIntoPopulatedDatabase()
    {
        QVERIFY(db.count(QStringLiteral("CodeList"), QStringLiteral("\"ListType\" = 10")) > 0);
        const QUuid list = addList(QStringLiteral("Gefahrstoffe ☢"), L::UserList,
                                   {{QStringLiteral("GHS01"), QStringLiteral("Explosiv")}});
        const QUuid group = addGroup(QStringLiteral("Sicherheit"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("GHS"));
        // No extension here: exportGroup() adds ".json" to the name, as the check after the export
        // shows.
        const QString base = dir.filePath(QStringLiteral("sicherheit"));
        {
            FormEditCodeListMappingGroups form;
            QVERIFY(form.showGroup(group));
            ModalAnswerer answer;
            form.exportGroup(base);
            QCOMPARE(answer.seen, QStringList {QStringLiteral("Orvelo Itemvault - Export Codelist Mapping|Codelist "
                                                              "mappings exported successfully")});
        }
        const QString path = base + QStringLiteral(".json");
        QVERIFY(QFile::exists(path));
        // Mapping and group are deleted but the code list "Gefahrstoffe ☢" is not, so the import
        // also meets a list that already exists and must leave it with its one entry.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quote(QStringLiteral("CodeListMappings"))
                        + QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("FieldName"))
                        + QStringLiteral(" = 'GHS'"))
                    .isEmpty());
        // An item holding nothing but the id serves as the key of the delete.
        OrveloItem byId;
        byId.setValue(G::FieldId, group);
        QVERIFY(G::instance()->deleteRecords(byId, G::WhereById));

        FormEditCodeListMappingGroups form;
        ModalAnswerer answer;
        form.importFiles({path});
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(groupMappings(group), QStringList {QStringLiteral("Artikel.GHS")});
        QCOMPARE(storedCodes(list), QStringList {QStringLiteral("GHS01=Explosiv")});
        QVERIFY(form.showGroup(group));
    }

    // The dialog opens on the groups, with the code-list editor on the
    // second tab; a pending change that cannot be written keeps it open.
    void dialogTabsAndClose()
    {
        const QUuid id = addList(QStringLiteral("Öffnungszeiten"), L::UserList, {});
        EditCodeListDialog dialog;
        dialog.show();
        auto *tabs = child<QTabWidget>(&dialog, "Tab");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Codelist mappings"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Codelist"));
        tabs->setCurrentIndex(1);
        FormEditCodeLists *lists = dialog.codeListsPage();
        QVERIFY(lists->showList(id));
        auto *name = child<QLineEdit>(lists, "edName");
        // An empty name is what the save refuses, so the change stays pending without any database
        // failure. The signal is emitted because setText() alone does not count as typing.
        name->setText(QString());
        Q_EMIT name->textEdited(QString());
        const QString question = QStringLiteral("Orvelo Itemvault - Manage Codelists|There are unsaved changes:\n"
                                                "Codelist \"Öffnungszeiten\"\n\nDo you want to save them before closing?");
        {
            ModalAnswerer answer(QMessageBox::Save);
            dialog.accept();
            // The question names the list by its stored name, though the field is empty by now.
            // The refusal follows as a second box, and accept() must then leave the dialog open.
            QCOMPARE(answer.seen, (QStringList {question, QStringLiteral("Error|The codelist name must not be empty.")}));
        }
        QVERIFY(dialog.isVisible());
        // The form is still modified from the emptied name, so putting in a usable text is enough
        // for the next accept() to ask again and save.
        name->setText(QStringLiteral("Öffnungszeiten 🕘"));
        {
            ModalAnswerer answer(QMessageBox::Save);
            dialog.accept();
            QCOMPARE(answer.seen, QStringList {question});
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(storedName(id), QStringLiteral("Öffnungszeiten 🕘"));
        // Runs only with IV_SHOT_DIR set, and after the checks on closing, because it shows the
        // closed dialog again and switches it to the system lists.
        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            dialog.resize(964, 666);
            dialog.show();
            tabs->setCurrentIndex(1);
            child<QRadioButton>(lists, "rbSystem")->click();
            auto *view = child<QTreeView>(lists, "tvCodeList");
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row, 0).data().toString() == QLatin1String("5.19 Land.csv"))
                    view->setCurrentIndex(view->model()->index(row, 0));
            QApplication::processEvents();
            QVERIFY(IvTest::shoot(&dialog, "codelist-editor.png"));
        }
    }

    // Closing the dialog (Close, the window's close button, Escape) with
    // unsaved changes of a list (an entry, a new order, its description) or
    // of a group's mappings (a dropped data item) asks first: Save writes
    // and closes, unless the write fails (then the dialog stays with the
    // change and says why); Discard closes and writes nothing; Cancel stays
    // with the change. Without changes nothing is asked.
    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("change"); // none, entry, order, description, drop
        QTest::addColumn<QString>("how");    // button, window, escape
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failing");
        const int save = QMessageBox::Save;
        const int discard = QMessageBox::Discard;
        const int cancel = QMessageBox::Cancel;
        // In the rows without a change no box is expected, so the answer has no effect there. It
        // would come into play only if a question appeared after all, and that fails the
        // comparison with an empty list.
        QTest::newRow("nothing changed, Close") << "none" << "button" << save << false;
        QTest::newRow("nothing changed, Escape") << "none" << "escape" << cancel << false;
        QTest::newRow("nothing changed, window closed") << "none" << "window" << cancel << false;
        QTest::newRow("entry, Close, save") << "entry" << "button" << save << false;
        QTest::newRow("entry, window closed, discard") << "entry" << "window" << discard << false;
        QTest::newRow("entry, Escape, cancel") << "entry" << "escape" << cancel << false;
        QTest::newRow("entry, Close, save fails") << "entry" << "button" << save << true;
        QTest::newRow("order, Escape, save") << "order" << "escape" << save << false;
        QTest::newRow("order, Close, discard") << "order" << "button" << discard << false;
        QTest::newRow("description, window closed, save") << "description" << "window" << save << false;
        QTest::newRow("description, Escape, discard") << "description" << "escape" << discard << false;
        QTest::newRow("description, Close, cancel") << "description" << "button" << cancel << false;
        QTest::newRow("drop, window closed, save") << "drop" << "window" << save << false;
        QTest::newRow("drop, Escape, discard") << "drop" << "escape" << discard << false;
        QTest::newRow("drop, window closed, cancel") << "drop" << "window" << cancel << false;
        QTest::newRow("drop, Escape, save fails") << "drop" << "escape" << save << true;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, failing);
        const QString listName = QStringLiteral("Verpackung 📦");
        const QUuid list = addList(listName, L::UserList, {{QStringLiteral("K"), QStringLiteral("Karton")},
                                                           {QStringLiteral("F"), QStringLiteral("Folie 塑料")}});
        const QUuid group = addGroup(QStringLiteral("Logistik Ä"));
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("VERPACKUNG"));
        // State before the change, read from the database. The "After" values start equal to it
        // and only the branch for the current change alters them, so the final comparisons also
        // catch a side effect on data that was not edited.
        const QStringList codesBefore = storedCodes(list);
        const QStringList mappingsBefore = groupMappings(group);

        EditCodeListDialog dialog;
        dialog.show();
        FormEditCodeLists *lists = dialog.codeListsPage();
        QStringList codesAfter = codesBefore;
        QStringList mappingsAfter = mappingsBefore;
        QString descriptionAfter = listName;
        QString line;
        if (change == QLatin1String("drop")) {
            QVERIFY(dialog.groupsPage()->showGroup(group));
            child<QPushButton>(dialog.groupsPage(), "btEditMappings")->click();
            const QStringList path = dropDataItem(dialog.mappingPage(), codeListNode(dialog.mappingPage(), listName));
            QCOMPARE(path.size(), 2);
            mappingsAfter << path.join(QLatin1Char('.'));
            mappingsAfter.sort();
            line = QStringLiteral("Mappings of the group \"Logistik Ä\"");
        } else if (change != QLatin1String("none")) {
            child<QTabWidget>(&dialog, "Tab")->setCurrentIndex(1);
            QVERIFY(lists->showList(list));
            line = QStringLiteral("Codelist \"%1\"").arg(listName);
            if (change == QLatin1String("entry")) {
                child<QPushButton>(lists, "btAddEntry")->click();
                codesAfter.prepend(QStringLiteral("0=new entry"));
            } else if (change == QLatin1String("order")) {
                QAbstractItemModel *model = child<QAbstractItemView>(lists, "tvCodeListEntries")->model();
                // Row 1 is dropped on row 0 and lands before it, so K, F becomes F, K; codesAfter
                // is built in the same way.
                QModelIndexList row;
                for (int c = 0; c < model->columnCount(); ++c)
                    row << model->index(1, c);
                std::unique_ptr<QMimeData> data(model->mimeData(row));
                QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, model->index(0, 0)));
                codesAfter = QStringList {codesBefore.at(1), codesBefore.at(0)};
            } else {
                descriptionAfter = QStringLiteral("Kartonagen & Folien ✓");
                child<QTextEdit>(lists, "teDescription")->setPlainText(descriptionAfter);
            }
        }
        const bool asked = change != QLatin1String("none");
        // The line names the kind of change and the record. The same line is expected again in the
        // question, and once more at the end if the dialog stays open.
        QCOMPARE(dialog.unsavedChanges(), asked ? QStringList {line} : QStringList());

        ModalAnswerer answerer(answer);
        // A lambda, so that it can run directly or inside withoutTable(). btClose lies on the
        // groups page, and click() works on it even while the list tab is in front.
        const auto close = [&] {
            if (how == QLatin1String("button"))
                child<QPushButton>(dialog.groupsPage(), "btClose")->click();
            else if (how == QLatin1String("window"))
                dialog.close();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        };
        // The table taken away has to be the one the pending change is written to: the mappings
        // for a drop, the lists for an entry. Taking the other one would let the save succeed.
        if (failing)
            QCOMPARE(withoutTable(change == QLatin1String("drop") ? "CodeListMappings" : "CodeList", close), QString());
        else
            close();

        // Two flags give the expected outcome. With Save and a failing write, saved is false and
        // so is closed; Discard closes without saving; Cancel does neither; and a dialog without
        // changes closes with nothing saved.
        const bool saved = asked && answer == QMessageBox::Save && !failing;
        const bool closed = !asked || saved || answer == QMessageBox::Discard;
        if (asked) {
            QVERIFY(!answerer.seen.isEmpty());
            QCOMPARE(answerer.seen.first(), QStringLiteral("Orvelo Itemvault - Manage Codelists|There are unsaved changes:\n")
                                                + line + QStringLiteral("\n\nDo you want to save them before closing?"));
            // A failed save says why.
            QCOMPARE(answerer.seen.size(), failing ? 2 : 1);
        } else {
            QCOMPARE(answerer.seen, QStringList());
        }
        QCOMPARE(dialog.isVisible(), !closed);
        // Lists, mappings and description are compared for every kind of change: the one that was
        // edited must have moved on only if it was saved, the others not at all.
        QCOMPARE(storedCodes(list), saved ? codesAfter : codesBefore);
        QCOMPARE(groupMappings(group), saved ? mappingsAfter : mappingsBefore);
        QCOMPARE(storedList(list).value(L::FieldDescription).toString(), saved ? descriptionAfter : listName);
        // What stays open keeps the change on its page; what closed has none
        // left behind.
        QCOMPARE(dialog.unsavedChanges(), closed ? QStringList() : QStringList {line});
        // The mapping page stays in front only while the dialog stays open with the dropped item;
        // after saving or discarding, the stack is back on the groups page.
        if (change == QLatin1String("drop"))
            QCOMPARE(child<QStackedWidget>(&dialog, "stackedWidget")->currentWidget(),
                     closed ? static_cast<QWidget *>(dialog.groupsPage()) : static_cast<QWidget *>(dialog.mappingPage()));
        // After Discard the page shows the stored text again, which is the list's name; after
        // Cancel the typed text is still there.
        if (change == QLatin1String("description"))
            QCOMPARE(child<QTextEdit>(lists, "teDescription")->toPlainText(), closed ? (saved ? descriptionAfter : listName)
                                                                                       : descriptionAfter);
    }

    // Leaving a tab with unsaved changes of its pages (a list's entry or
    // description on the code-list tab; a group's name or a dropped data
    // item on the mappings tab) asks first: Save writes and switches, unless
    // the write fails (then the page stays with the change and says why);
    // Discard drops the change and switches; Cancel stays with the change.
    // Without changes nothing is asked. By a click on the tab and by the
    // program alike.
    void tabSwitchAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("change"); // none (either tab), entry, description, group, drop
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failing");
        const int save = QMessageBox::Save;
        const int discard = QMessageBox::Discard;
        const int cancel = QMessageBox::Cancel;
        // The two "none" rows differ in the tab they start from: "none-lists" leaves the list tab,
        // "none-groups" the mappings tab. Cancel as the answer would hold the switch back if a
        // question came up.
        QTest::newRow("nothing changed on the lists, click") << "none-lists" << true << cancel << false;
        QTest::newRow("nothing changed on the groups") << "none-groups" << false << cancel << false;
        QTest::newRow("entry, click, save") << "entry" << true << save << false;
        QTest::newRow("entry, discard") << "entry" << false << discard << false;
        QTest::newRow("entry, click, cancel") << "entry" << true << cancel << false;
        QTest::newRow("entry, click, save fails") << "entry" << true << save << true;
        QTest::newRow("description, save") << "description" << false << save << false;
        QTest::newRow("description, click, discard") << "description" << true << discard << false;
        QTest::newRow("description, save fails") << "description" << false << save << true;
        QTest::newRow("group name, click, save") << "group" << true << save << false;
        QTest::newRow("group name, discard") << "group" << false << discard << false;
        // This failure comes from the empty name itself, so no table is taken away for it.
        QTest::newRow("group name emptied, click, save fails") << "group" << true << save << true;
        QTest::newRow("drop, click, save") << "drop" << true << save << false;
        QTest::newRow("drop, discard") << "drop" << false << discard << false;
        QTest::newRow("drop, click, cancel") << "drop" << true << cancel << false;
        QTest::newRow("drop, save fails") << "drop" << false << save << true;
    }
    void tabSwitchAsksAboutUnsavedChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, click);
        QFETCH(int, answer);
        QFETCH(bool, failing);
        const QString listName = QStringLiteral("Gefahrstoffe ☢");
        const QString groupName = QStringLiteral("Sicherheit Ö");
        const QUuid list = addList(listName, L::UserList, {{QStringLiteral("GHS02"), QStringLiteral("Entzündbar 🔥")},
                                                           {QStringLiteral("GHS05"), QStringLiteral("Ätzend\ttief")}});
        const QUuid group = addGroup(groupName);
        addMapping(group, list, QStringLiteral("Artikel"), QStringLiteral("GHS"));
        const QStringList codesBefore = storedCodes(list);
        const QStringList mappingsBefore = groupMappings(group);
        // Queries on each call, so the call in the checks below gives the state after the switch.
        // A missing group gives an empty name.
        const auto storedGroupName = [&] {
            const QList<OrveloItem> found = G::instance()->select({group}, G::WhereById);
            return found.isEmpty() ? QString() : found.first().value(G::FieldName).toString();
        };

        EditCodeListDialog dialog;
        dialog.show();
        auto *tabs = child<QTabWidget>(&dialog, "Tab");
        FormEditCodeLists *lists = dialog.codeListsPage();
        // Entry and description are edited on the list tab, index 1; the group changes start on
        // tab 0, where the dialog opens.
        const bool onLists = change == QLatin1String("none-lists") || change == QLatin1String("entry")
                             || change == QLatin1String("description");
        if (onLists) {
            tabs->setCurrentIndex(1);
            QVERIFY(lists->showList(list));
        } else {
            QVERIFY(dialog.groupsPage()->showGroup(group));
        }
        QStringList codesAfter = codesBefore;
        QStringList mappingsAfter = mappingsBefore;
        QString descriptionAfter = listName;
        QString groupNameAfter = groupName;
        QString line;
        QString failure;
        const char *table = "CodeList";
        if (change == QLatin1String("entry")) {
            child<QPushButton>(lists, "btAddEntry")->click();
            codesAfter.prepend(QStringLiteral("0=new entry"));
            line = QStringLiteral("Codelist \"%1\"").arg(listName);
        } else if (change == QLatin1String("description")) {
            descriptionAfter = QStringLiteral("Piktogramme nach GHS/CLP — 全球统一");
            child<QTextEdit>(lists, "teDescription")->setPlainText(descriptionAfter);
            line = QStringLiteral("Codelist \"%1\"").arg(listName);
        } else if (change == QLatin1String("group")) {
            auto *name = child<QLineEdit>(dialog.groupsPage(), "edCodelistGrouName");
            // An empty name is refused by the save.
            groupNameAfter = failing ? QString() : QStringLiteral("Sicherheit & Umwelt 🌍");
            name->setText(groupNameAfter);
            Q_EMIT name->textEdited(groupNameAfter);
            // The question is expected with the stored group name, although the field holds
            // another text or none at this point.
            line = QStringLiteral("Mapping group \"%1\"").arg(groupName);
            // Set for each "group" row, but compared only when the save is to fail.
            failure = QStringLiteral("Error|The group name must not be empty.");
        } else if (change == QLatin1String("drop")) {
            child<QPushButton>(dialog.groupsPage(), "btEditMappings")->click();
            const QStringList path = dropDataItem(dialog.mappingPage(), codeListNode(dialog.mappingPage(), listName));
            QCOMPARE(path.size(), 2);
            mappingsAfter << path.join(QLatin1Char('.'));
            mappingsAfter.sort();
            line = QStringLiteral("Mappings of the group \"%1\"").arg(groupName);
            table = "CodeListMappings";
        }
        const bool asked = !change.startsWith(QLatin1String("none"));
        QCOMPARE(dialog.unsavedChanges(), asked ? QStringList {line} : QStringList());

        const int from = tabs->currentIndex();
        // The two tabs have the indexes 0 and 1, so the other one is 1 - from: starting on the
        // lists, from is 1 and to is 0.
        const int to = 1 - from;
        QStringList seen;
        const auto leave = [&] {
            ModalAnswerer answerer(answer);
            if (click) {
                QTabBar *bar = tabs->tabBar();
                // A click in the middle of the tab goes through the tab bar as a user's would; the
                // other branch switches from the program. The question must come up both ways.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(to).center());
            } else {
                tabs->setCurrentIndex(to);
            }
            // Copied out because the answerer ends with the lambda. It lives only for the switch,
            // so boxes opened later are not counted here.
            seen = answerer.seen;
        };
        // There are two kinds of failure: a text in "failure" means that the save refuses by
        // itself, otherwise the table is renamed away during the switch.
        if (failing && failure.isEmpty())
            QCOMPARE(withoutTable(table, leave), QString());
        else
            leave();

        const bool saved = asked && answer == QMessageBox::Save && !failing;
        // A failed save makes saved false, and as the answer was Save and not Discard, switched is
        // false as well: the dialog stays on the old tab.
        const bool switched = !asked || saved || answer == QMessageBox::Discard;
        if (asked) {
            QVERIFY(!seen.isEmpty());
            QCOMPARE(seen.first(), QStringLiteral("Orvelo Itemvault - Manage Codelists|There are unsaved changes:\n")
                                                + line + QStringLiteral("\n\nDo you want to save them before leaving the page?"));
            // A failed save says why.
            QCOMPARE(seen.size(), failing ? 2 : 1);
            if (failing && !failure.isEmpty())
                QCOMPARE(seen.last(), failure);
        } else {
            QCOMPARE(seen, QStringList());
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(tabs->currentIndex(), switched ? to : from);
        // After a refused switch the bar has to be set back as well, or the marked tab would not
        // match the page shown.
        QCOMPARE(tabs->tabBar()->currentIndex(), tabs->currentIndex());
        QCOMPARE(storedCodes(list), saved ? codesAfter : codesBefore);
        QCOMPARE(groupMappings(group), saved ? mappingsAfter : mappingsBefore);
        QCOMPARE(storedList(list).value(L::FieldDescription).toString(), saved ? descriptionAfter : listName);
        // For the emptied name the stored one must survive, since saved is false in that row.
        QCOMPARE(storedGroupName(), saved ? groupNameAfter : groupName);
        // What stayed keeps the change on its page; a switch leaves none
        // behind.
        QCOMPARE(dialog.unsavedChanges(), switched ? QStringList() : QStringList {line});
        if (change == QLatin1String("drop"))
            QCOMPARE(child<QStackedWidget>(&dialog, "stackedWidget")->currentWidget(),
                     switched ? static_cast<QWidget *>(dialog.groupsPage()) : static_cast<QWidget *>(dialog.mappingPage()));
        // Only a switch without saving, that is Discard, brings the stored description back; after
        // Save the typed text is the stored one, and after Cancel or a failure it is still
        // pending.
        if (change == QLatin1String("description"))
            QCOMPARE(child<QTextEdit>(lists, "teDescription")->toPlainText(),
                     switched && !saved ? listName : descriptionAfter);
        if (change == QLatin1String("group"))
            QCOMPARE(child<QLineEdit>(dialog.groupsPage(), "edCodelistGrouName")->text(),
                     switched && !saved ? groupName : groupNameAfter);

        // Coming back asks nothing more; closing afterwards asks only about
        // what stayed unsaved.
        ModalAnswerer closing(QMessageBox::Discard);
        // Does nothing when the switch was refused, as "from" is still the current tab. reject()
        // then asks once about the pending change, and Discard lets the dialog close. After a
        // completed switch neither step may bring up a box.
        tabs->setCurrentIndex(from);
        dialog.reject();
        QCOMPARE(closing.seen.size(), switched ? 0 : 1);
        QVERIFY(!dialog.isVisible());
    }
};

IV_TEST_CLASS(TestCodeListEditors)
#include "tst_codelist_editors.moc"
