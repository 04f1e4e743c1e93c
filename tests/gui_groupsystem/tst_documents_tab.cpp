// The documents tab of the group-system editor on the program's database:
// files added through the "Add images" dialog are copied into the media
// folder with their checksum (another file of the same name kept, the copy
// under a free name), a failed copy adds no row and says why, the dialog's
// choices store codes, removal and descriptions.

#include "DialogDbFixture.h"
#include "FileDialogChoice.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "codelists/Orvelo_CodeList.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "groupsystem/GroupSystemEntryDocument_Model.h"
#include "gui/groupsystem/GroupSystemDocumentDelegates.h"
#include "gui/groupsystem/GroupSystemDocumentsTab.h"
#include "gui/groupsystem/addImagesGroupSystemDialog.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Codes = QList<std::pair<QString, QString>>;

// True only if the file opens and takes every byte of data. Opening does not create folders, so a
// path in a folder that does not exist gives false. An existing file is replaced, not appended to.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Upper-case hex of the MD5 sum, the form the Checksum column is compared with: "a" gives
// 0CC175B9C0F1B6A831C399E269772661.
QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

// Presses a button of the next "Add images" dialog (none: leaves it open).
class AddDialogAnswer : public QObject
{
public:
    // The dialog is modal, so the call that opens it does not return until it is closed. The
    // object must therefore exist before that call; its timer then ticks inside the dialog's own
    // event loop and presses the button from there.
    explicit AddDialogAnswer(const char *button)
        : m_button(button)
    {
        // A tick that finds no modal widget, or one of another type such as a file dialog or a
        // message box, does nothing and the timer goes on. This lets the object wait through other
        // dialogs that come first.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<addImagesGroupSystemDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The rows are counted before the click because the click can end the dialog.
            rows = dialog->model()->rowCount();
            dialog->findChild<QPushButton *>(QLatin1String(m_button))->click();
        });
        m_timer.start(10);
    }
    // Stays -1 until an "Add images" dialog has been met, so "no dialog" differs from a dialog
    // with 0 rows.
    int rows = -1;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char *m_button;
    QTimer m_timer;
};

} // namespace

// Each test gets a fresh group system with one entry and no documents from init(), while the code
// lists and the media path are set once in initTestCase(). A test writes files into the "in"
// folder, hands their paths to the tab and then compares three things: the table rows, the files
// in the media folder and the tab's model. Dialogs that open on the way are answered by helper
// objects created just before the call that opens them.
class TestGroupSystemDocumentsTab : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    // Empty while the set-up has worked. addList() and addMapping() write their error here, a
    // later one replacing an earlier one, and init() checks it before each test.
    QString problem;
    // Id of the single group-system entry, made anew by init(); addDocument() attaches its rows to
    // it.
    QUuid entry;
    // Holds the subfolders "in" (the files a user picks) and "media" (where the copies go). The
    // folder itself lasts for the whole run; init() clears the two subfolders.
    QTemporaryDir dir;

    // Gives the path only. A test that expects copies has to create the folder itself, and "folder
    // missing" depends on its absence.
    QString media() const { return dir.filePath(QStringLiteral("media")); }
    QString picked(const QString &name) const { return dir.filePath(QStringLiteral("in/") + name); }
    // Stores a user code list and returns its id. The id comes back even if the insert fails; the
    // failure is then found in problem.
    QUuid addList(const QString &name, const Codes &codes)
    {
        using L = OV_CodeList_Db_Object;
        OrveloItem list;
        const QUuid id = QUuid::createUuid();
        list.setValue(L::FieldId, id);
        list.setValue(L::FieldName, name);
        list.setValue(L::FieldListType, int(L::UserList));
        list.setValue(L::FieldVersionNumber, QStringLiteral("1"));
        QList<OV_CodeListEntry> entries;
        // The last argument is the position counted from 1: it is worked out before the append, so
        // JPG gets 1, JPEG 2 and PNG 3.
        for (const auto &[code, description] : codes)
            entries.append(OV_CodeListEntry(code, description, int(entries.size()) + 1));
        Orvelo_CodeList document;
        document.setCodes(entries);
        // The JSON is taken from an Orvelo_CodeList that was given the entries, so the row holds
        // the format that class produces and not one written by hand here.
        list.setValue(L::FieldJson, document.value(Orvelo_CodeList::FieldCodes));
        if (!L::instance()->insertItem(list))
            problem = L::instance()->lastError();
        return id;
    }
    // Ties a code list to one field of "Medien" within the mapping group. DOKUMENTTYP gets the
    // file types and DOKUMENTART the kinds B and D, which is how the dialog comes by its choices.
    void addMapping(const QUuid &group, const QUuid &list, const QString &field)
    {
        using M = OV_CodeListMapping_Db_Object;
        OrveloItem mapping;
        mapping.setValue(M::FieldId, QUuid::createUuid());
        mapping.setValue(M::FieldGroupId, group);
        mapping.setValue(M::FieldCodeListId, list);
        mapping.setValue(M::FieldDataDefId, QStringLiteral("Medien"));
        mapping.setValue(M::FieldFieldName, field);
        if (!M::instance()->insertItem(mapping))
            problem = M::instance()->lastError();
    }
    // Reads the table itself and not the tab's model, so it shows what was really stored. A NULL
    // column becomes an empty part: a row from addDocument(3, "old.jpg") reads "3|old.jpg||".
    QStringList storedDocuments()
    {
        QStringList rows;
        QSqlQuery query(db.db());
        query.exec(QStringLiteral("SELECT Sequence, Source, DocumentType, Checksum FROM GroupSystemEntryDocument ORDER BY Sequence"));
        while (query.next())
            rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString()}
                        .join(QLatin1Char('|'));
        return rows;
    }
    // Hidden files are listed too, so a leftover with a leading dot would show up in the
    // comparison. The names come sorted, and a folder that does not exist gives an empty list.
    QStringList mediaFiles() const { return QDir(media()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Inserts a document past the tab, without type or checksum, and returns the error text, empty
    // on success. Call it before setEntry(), as the tests do, so that the tab finds the row when
    // it loads the entry.
    QString addDocument(int sequence, const QString &source)
    {
        return db.exec(QStringLiteral("INSERT INTO GroupSystemEntryDocument (Id, GroupSystemEntryId, Sequence, DocumentGroup, "
                                      "Source) VALUES (?, ?, ?, 'B', ?)"),
                       {db.uuid(QUuid::createUuid()), db.uuid(entry), sequence, source});
    }

private Q_SLOTS:
    // The database has to be up before anything is inserted, hence the early return. A failure
    // here is only noted in problem; init() reports it.
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gsdocstab"));
        if (!problem.isEmpty())
            return;
        using G = OV_CodeListMappingGroup_Db_Object;
        OrveloItem group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(G::FieldId, groupId);
        group.setValue(G::FieldName, QStringLiteral("G"));
        group.setValue(G::FieldGroupTypeId, 360);
        if (!G::instance()->insertItem(group))
            problem = G::instance()->lastError();
        // addList() is an argument and so runs first: the list is stored before the mapping that
        // names it.
        addMapping(groupId, addList(QStringLiteral("types"), {{"JPG", "Bild"}, {"JPEG", "Bild"}, {"PNG", "Grafik"}}),
                   QStringLiteral("DOKUMENTTYP"));
        addMapping(groupId, addList(QStringLiteral("kinds"), {{"B", "Bild"}, {"D", "Datenblatt"}}), QStringLiteral("DOKUMENTART"));
        OV_ClassSystemManager::instance()->setConnection(OV_TableObjectFactory::connection());
        // The folder does not exist yet at this point; only its path is set.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, media());
    }
    void cleanupTestCase() { db.tearDown(); }
    // Rebuilds the rows and folders so that no test depends on what another left behind.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // The tables are named from the dependent ones up: documents, then entries, then systems.
        QString error = db.clear({QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("GroupSystemEntry"),
                                  QStringLiteral("GroupSystem")});
        const QUuid system = QUuid::createUuid();
        entry = QUuid::createUuid();
        // Each step runs only if the ones before it worked, so error keeps the first failure.
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystem (Id, Name) VALUES (?, 'Baum')"), {db.uuid(system)});
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, '10', '10', 'leaf', '1', '1', 0)"),
                            {db.uuid(entry), db.uuid(system)});
        QCOMPARE(error, QString());
        // The media folder is removed and not made again, while "in" is emptied and recreated
        // because the tests write their picked files there.
        QDir(media()).removeRecursively();
        QDir(dir.filePath(QStringLiteral("in"))).removeRecursively();
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("in"))));
    }

    // Picked files through the dialog into the folder: the sequence goes on
    // from the entry's largest, a file of another type is left out, and a
    // different file of the same name stays beside the copy.
    void addFiles_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QStringList>("expectedFiles");
        QTest::addColumn<int>("warnings");
        // The largest stored sequence is 7, so the new rows get 8, 9 and 10, though the entry has
        // only two documents; c.txt uses up no number. The folder already holds a pic.png with the
        // content "old", so the picked one with "new" is stored as pic-2.png, and its row carries
        // that name and the checksum of "new".
        QTest::newRow("copied") << true
                                << QStringList{"3|old.jpg||", "7|x.png||", "8|a.jpg|JPG|" + md5("a"),
                                               "9|b.jpeg|JPEG|" + md5("b"), "10|pic-2.png|PNG|" + md5("new")}
                                << QStringList{"a.jpg", "b.jpeg", "pic-2.png", "pic.png"} << 0;
        // Three files are accepted by the dialog, yet one message is expected, and it names a.jpg,
        // the first of them. The two earlier rows stay as they were.
        QTest::newRow("folder missing") << false << QStringList{"3|old.jpg||", "7|x.png||"} << QStringList() << 1;
    }
    void addFiles()
    {
        QFETCH(bool, folderExists);
        QFETCH(QStringList, expectedRows);
        QFETCH(QStringList, expectedFiles);
        QFETCH(int, warnings);
        QCOMPARE(addDocument(3, QStringLiteral("old.jpg")), QString());
        QCOMPARE(addDocument(7, QStringLiteral("x.png")), QString());
        // This pic.png differs in content from the picked file of the same name, which is what
        // forces the free name.
        if (folderExists) {
            QVERIFY(QDir().mkpath(media()));
            QVERIFY(writeFile(media() + QStringLiteral("/pic.png"), "old"));
        }
        QVERIFY(writeFile(picked(QStringLiteral("a.jpg")), "a"));
        QVERIFY(writeFile(picked(QStringLiteral("b.jpeg")), "b"));
        QVERIFY(writeFile(picked(QStringLiteral("c.txt")), "c"));
        QVERIFY(writeFile(picked(QStringLiteral("pic.png")), "new"));

        GroupSystemDocumentsTab tab;
        tab.setEntry(entry);
        QCOMPARE(tab.model()->rowCount(), 2);
        // Both helpers must exist before addDocumentFiles(): one collects the message boxes, the
        // other presses "add_btn" in the dialog.
        ModalAnswerer boxes;
        AddDialogAnswer answer("add_btn");
        tab.addDocumentFiles({picked(QStringLiteral("a.jpg")), picked(QStringLiteral("b.jpeg")),
                              picked(QStringLiteral("c.txt")), picked(QStringLiteral("pic.png"))});
        // Four files are picked but only three become rows, as c.txt has no type in the code list.
        QCOMPARE(answer.rows, 3);
        QCOMPARE(storedDocuments(), expectedRows);
        QCOMPARE(mediaFiles(), expectedFiles);
        // The model must show the new rows without the entry being set again.
        QCOMPARE(tab.model()->rowCount(), expectedRows.size());
        QCOMPARE(boxes.seen.size(), warnings);
        if (warnings)
            QVERIFY2(boxes.seen.first().contains(picked(QStringLiteral("a.jpg"))), qPrintable(boxes.seen.first()));
        if (folderExists)
            QCOMPARE(QFile(media() + QStringLiteral("/pic.png")).open(QIODevice::ReadOnly), true);
    }

    // The media folder exists and the dialog did have its row, so the empty table and folder can
    // only come from the cancel button.
    void cancelledAddsNothing()
    {
        QVERIFY(QDir().mkpath(media()));
        QVERIFY(writeFile(picked(QStringLiteral("a.jpg")), "a"));
        GroupSystemDocumentsTab tab;
        tab.setEntry(entry);
        AddDialogAnswer answer("cancel_btn");
        tab.addDocumentFiles({picked(QStringLiteral("a.jpg"))});
        QCOMPARE(answer.rows, 1);
        QCOMPARE(storedDocuments(), QStringList());
        QCOMPARE(mediaFiles(), QStringList());
    }

    // The file dialog offers the document-type codes in lower case.
    void fileFilter()
    {
        GroupSystemDocumentsTab tab;
        // The codes were stored as JPG, JPEG, PNG but are offered in alphabetical order. The blank
        // before the bracket is part of the expected text. No entry has to be set for this.
        QCOMPARE(tab.fileFilter(), QStringLiteral("Images (*.jpeg *.jpg *.png )"));
    }

    // The "+ New image" row below the documents adds files as the button
    // does: the file dialog, then the "Add images" dialog.
    void newImageRow()
    {
        QVERIFY(QDir().mkpath(media()));
        QVERIFY(writeFile(picked(QStringLiteral("a.jpg")), "a"));
        GroupSystemDocumentsTab tab;
        tab.resize(500, 600);
        // isVisible() is true only for a widget whose window is shown, so the tab has to be shown
        // before the checks below.
        tab.show();
        tab.setEntry(entry);
        auto *view = tab.findChild<QTableView *>(QStringLiteral("tvMedien"));
        QVERIFY(view);
        OV_NewEntryRow *row = nullptr;
        // The row is picked by the view it belongs to, so the test does not depend on the tab
        // having just one such row.
        for (OV_NewEntryRow *candidate : tab.findChildren<OV_NewEntryRow *>()) {
            if (candidate->view() == view)
                row = candidate;
        }
        QVERIFY(row);
        QCOMPARE(row->text(), QStringLiteral("+ New image"));
        QVERIFY(row->isVisible());
        // QRect::bottom() is top plus height minus 1, so a row directly below the view starts at
        // bottom() + 1.
        QVERIFY(row->geometry().top() >= view->geometry().bottom());
        QStringList chosen;
        QTimer files;
        // The timer keeps ticking after the choice is made, since the dialog closes only later;
        // the check on chosen stops a second choice.
        connect(&files, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !chosen.isEmpty())
                return;
            chosen = chooseInFileDialog(dialog, picked(QStringLiteral("a.jpg")));
            // Queued, so that accept() runs after this handler has returned to the event loop and
            // not from within it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        files.start(10);
        // Both timers run at the same time, but each acts only on its own type of dialog, so the
        // file dialog is answered first and "Add images" after it.
        AddDialogAnswer answer("add_btn");
        QTest::mouseClick(row, Qt::LeftButton);
        // Waits with the event loop running, as the dialogs may still be open or not yet opened
        // when mouseClick() returns.
        QTRY_COMPARE(answer.rows, 1);
        QCOMPARE(chosen, QStringList{picked(QStringLiteral("a.jpg"))});
        // An entry without documents starts its sequence at 1.
        QTRY_COMPARE(storedDocuments(), QStringList{"1|a.jpg|JPG|" + md5("a")});
    }

    // setEntry() is not called. A modal dialog would run an event loop and let the timer count its
    // rows, so -1 afterwards means that none was opened.
    void noEntryNoDialog()
    {
        GroupSystemDocumentsTab tab;
        AddDialogAnswer answer("add_btn");
        tab.addDocumentFiles({picked(QStringLiteral("a.jpg"))});
        QCOMPARE(answer.rows, -1);
    }

    // The choices store the code of the chosen text; a code that is no
    // offered text leaves the first text current.
    void codeChoices()
    {
        addImagesGroupSystemDialog dialog(entry, {picked(QStringLiteral("a.jpg"))}, 0);
        DocArt_Delegate *kinds = dialog.kindDelegate();
        // Shown as "code - description", while the cell gets the code alone, as checked below.
        QCOMPARE(kinds->texts(), QStringList({"B - Bild", "D - Datenblatt"}));
        // A model with a single cell takes the place of the documents table, so the delegates can
        // be driven without a view.
        QStandardItemModel cells(1, 1);
        // Declared before the editors so that it is destroyed after them. Deleting an editor
        // removes it from its parent; the other way round the parent would delete it first and the
        // unique_ptr a second time.
        QWidget parent;
        std::unique_ptr<QWidget> editor(kinds->createEditor(&parent, QStyleOptionViewItem(), cells.index(0, 0)));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        // Z is neither B nor D, so the box stays on index 0, "B - Bild".
        cells.setData(cells.index(0, 0), QStringLiteral("Z"));
        kinds->setEditorData(box, cells.index(0, 0));
        QCOMPARE(box->currentIndex(), 0);
        // Index 1 is "D - Datenblatt", of which setModelData() stores only "D".
        box->setCurrentIndex(1);
        kinds->setModelData(box, &cells, cells.index(0, 0));
        QCOMPARE(cells.data(cells.index(0, 0)).toString(), QStringLiteral("D"));

        OnlyNumbersColumn_Delegate numbers;
        // An empty cell that goes through the editor unchanged comes out as 1, not 0.
        cells.setData(cells.index(0, 0), QVariant());
        std::unique_ptr<QWidget> spinEditor(numbers.createEditor(&parent, QStyleOptionViewItem(), cells.index(0, 0)));
        auto *spin = qobject_cast<QSpinBox *>(spinEditor.get());
        QVERIFY(spin);
        numbers.setEditorData(spin, cells.index(0, 0));
        numbers.setModelData(spin, &cells, cells.index(0, 0));
        QCOMPARE(cells.data(cells.index(0, 0)).toInt(), 1);
        // QSpinBox limits setValue() to its range, so 123456 is stored as 99999.
        spin->setValue(123456);
        numbers.setModelData(spin, &cells, cells.index(0, 0));
        QCOMPARE(cells.data(cells.index(0, 0)).toInt(), 99999);
    }

    // Picked files the code list DOKUMENTTYP gives no type for are named
    // in the dialog, with the reason (an empty list on a fresh database).
    void skippedFilesAreNamed_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("shown");
        // a.jpg matches JPG and is not named; c.txt has no TXT in the list.
        QTest::newRow("type not listed") << QStringList{"JPG", "PNG"}
                                         << "Not added: c.txt. Their types are not in the code list DOKUMENTTYP.";
        // With no codes at all both files are named, and the reason points to the list itself and
        // not to the types.
        QTest::newRow("empty code list") << QStringList()
                                         << "Not added: a.jpg, c.txt. The code list DOKUMENTTYP has no entries, so no "
                                            "file type can be given; fill the code lists (Update Codelists) first.";
        QTest::newRow("all listed") << QStringList{"JPG", "TXT"} << QString();
    }
    void skippedFilesAreNamed()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, shown);
        QHash<QString, int> codes;
        // Maps each type to its position: JPG 0, PNG 1.
        for (const QString &type : std::as_const(types))
            codes.insert(type, int(codes.size()));
        // The files are not written to disk here; their names are enough to decide on the type.
        const QStringList files{picked(QStringLiteral("a.jpg")), picked(QStringLiteral("c.txt"))};
        // The static function is tried with the codes of the data row. The dialog below uses the
        // stored list, so that part expects the same text for each row.
        QCOMPARE(addImagesGroupSystemDialog::skippedText(files, codes), shown);
        // The dialog on this database's list (JPG, JPEG, PNG) shows its text.
        addImagesGroupSystemDialog dialog(entry, files, 0);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbSkipped"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Not added: c.txt. Their types are not in the code list DOKUMENTTYP."));
        // The dialog is never shown, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the label would appear along with it.
        QVERIFY(label->isVisibleTo(&dialog));
        QCOMPARE(dialog.model()->rowCount(), 1);
    }

    // The preview reads the named file, else the file of that name in the
    // media folder; a file that is no picture shows none.
    void preview_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<bool>("picture");
        QTest::newRow("in the media folder") << "p.png" << "Resolution : 3 x 2" << true;
        // FULL is swapped in preview() for the path of full.png in the "in" folder.
        QTest::newRow("full path") << "FULL" << "Resolution : 3 x 2" << true;
        // A file that exists but cannot be read as a picture gives "0 x 0"; one that is not there,
        // as in the next row, leaves the size empty.
        QTest::newRow("no picture") << "note.png" << "Resolution : 0 x 0" << false;
        QTest::newRow("missing") << "gone.png" << "Resolution : " << false;
    }
    void preview()
    {
        QFETCH(QString, source);
        QFETCH(QString, resolution);
        QFETCH(bool, picture);
        QVERIFY(QDir().mkpath(media()));
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        // p.png lies only in the media folder and full.png only in "in", so each of them can be
        // found in one way only.
        QVERIFY(image.save(media() + QStringLiteral("/p.png")));
        QVERIFY(image.save(picked(QStringLiteral("full.png"))));
        QVERIFY(writeFile(media() + QStringLiteral("/note.png"), "text"));
        if (source == QLatin1String("FULL"))
            source = picked(QStringLiteral("full.png"));
        QCOMPARE(addDocument(1, source), QString());
        GroupSystemDocumentsTab tab;
        tab.resize(400, 400);
        tab.setEntry(entry);
        auto *view = tab.findChild<QTableView *>(QStringLiteral("tvMedien"));
        // The preview belongs to the current row, so the document has to be made current first.
        view->setCurrentIndex(view->model()->index(0, 0));
        QCOMPARE(tab.findChild<QLabel *>(QStringLiteral("resolutionLb"))->text(), resolution);
        QCOMPARE(!tab.findChild<QLabel *>(QStringLiteral("imageView"))->pixmap().isNull(), picture);
    }

    void removeSelected_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // Rows 0 and 2 go; the document between them keeps its sequence 2 and is not renumbered to
        // 1.
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{"2|two.jpg||"};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{"1|one.jpg||", "2|two.jpg||", "3|three.jpg||"};
    }
    void removeSelected()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QCOMPARE(addDocument(1, QStringLiteral("one.jpg")), QString());
        QCOMPARE(addDocument(2, QStringLiteral("two.jpg")), QString());
        QCOMPARE(addDocument(3, QStringLiteral("three.jpg")), QString());
        GroupSystemDocumentsTab tab;
        tab.setEntry(entry);
        ModalAnswerer boxes(answer);
        // These are view rows counted from 0, so they stand for the sequences 1 and 3, and the
        // question speaks of 2 documents.
        tab.removeViewRows({0, 2});
        QCOMPARE(boxes.seen, QStringList{"Delete Images|Are you sure you want to delete the selected 2 documents?"});
        QCOMPARE(storedDocuments(), left);
        // Table and model are both compared, so a row removed from only one of them is noticed.
        QCOMPARE(tab.model()->rowCount(), left.size());
    }

    void description_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("boxes");
        const QString d254(254, QLatin1Char('d'));
        // 254 plus 1 characters just fit, so the input box is the only one; one character more
        // brings a second box and the text is cut to 255.
        QTest::newRow("255") << d254 + QStringLiteral("d") << d254 + QStringLiteral("d") << 1;
        QTest::newRow("256 cut") << d254 + QStringLiteral("dd") << d254 + QStringLiteral("d") << 2;
        // Characters, not UTF-16 units: an emoji is one and is never split.
        QTest::newRow("emoji as the 255th") << d254 + QStringLiteral("😀") << d254 + QStringLiteral("😀") << 1;
        // The text has 256 characters but 257 UTF-16 units, as the emoji takes two. Cutting to 255
        // characters has to drop both units together.
        QTest::newRow("emoji as the 256th cut whole")
            << d254 + QStringLiteral("d😀") << d254 + QStringLiteral("d") << 2;
    }
    void description()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, boxes);
        QCOMPARE(addDocument(1, QStringLiteral("one.jpg")), QString());
        GroupSystemDocumentsTab tab;
        tab.setEntry(entry);
        auto *view = tab.findChild<QTableView *>(QStringLiteral("tvMedien"));
        ModalAnswerer answers(QMessageBox::Ok, typed);
        // A double-click in column 2 opens no box; the description is edited from column 4.
        tab.on_tvMedien_doubleClicked(view->model()->index(0, 2));
        QCOMPARE(answers.seen.size(), 0);
        tab.on_tvMedien_doubleClicked(view->model()->index(0, 4));
        QCOMPARE(answers.seen.size(), boxes);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Description FROM GroupSystemEntryDocument")).toString(), stored);
        // toUcs4() counts code points, so 254 letters and an emoji give "255 of 255", where
        // QString::size() would say 256.
        QCOMPARE(tab.findChild<QLabel *>(QStringLiteral("labelDescrMax"))->text(),
                 QStringLiteral("%1 of 255").arg(stored.toUcs4().size()));
    }
};

IV_TEST_CLASS(TestGroupSystemDocumentsTab)
#include "tst_documents_tab.moc"
