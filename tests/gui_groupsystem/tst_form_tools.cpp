// The group-system editor's search with next/previous, its CSV templates
// and its export button, on the program's database.
//
// "Baum", shown sorted by Sequence (GroupId "GroupName"):
//   AB3 "Able"; 10 "Tab" (collapsed: 102 "ABLE", 101 "Zeta"); 30 "none"

#include "DialogDbFixture.h"
#include "GroupSystemEditorOpen.h"
#include "TestMain.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/items/KQ_LaguageListModel.h"
#include "gui/groupsystem/GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemExportDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"
#include "gui/groupsystem/GroupSystemFormTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// An active language whose iso code doubles as its native name, which is all these tests need.
KQ_Language active(int id, const QString &iso)
{
    KQ_Language l;
    l.setId(id);
    l.setIso(iso);
    l.setNativeLanguageName(iso);
    l.setActive(true);
    return l;
}

// "(missing)" sets a file that cannot be opened apart from an empty one; templateRefusals() uses
// it as an expected value.
QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The columns that come first whatever the languages are; templates() appends the language columns
// to them. The documents template below has no language columns.
const QByteArray kBase("GroupId;GroupName;Parent;Description;Sequence");
const QByteArray kDocuments("GroupId;DokArt;Sequence;Quelle;DokTyp;Description");

} // namespace

// Each test starts from the same small tree, stored by seed(), and the languages de and en; open()
// then shows the editor, with "Baum" chosen or with no group system. The tests find the form's
// widgets by object name, click them and read back the current tree entry, the files written or
// the boxes shown. For dialogs that block the click, a timer started beforehand looks at the
// dialog and closes it.
class TestGroupSystemFormTools : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    QString problem;
    QUuid baum;
    OV_GroupSystemModel systems;
    // The language list is shared beyond the model objects that set it, so the state found at the
    // start is kept here and put back at the end.
    QList<KQ_Language> savedLanguages;

    // Empties the tables and stores the tree again under the same id, so edits made by one test do
    // not reach the next. Returns the first error, empty on success.
    QString seed()
    {
        QString error = db.clear({QStringLiteral("GroupMapEntry"), QStringLiteral("GroupSystemEntryText"),
                                  QStringLiteral("GroupSystemEntryDocument"), QStringLiteral("GroupSystemEntry"),
                                  QStringLiteral("GroupSystem")});
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystem (Id, Name) VALUES (?, ?)"), {db.uuid(baum), QStringLiteral("Baum")});
        // Stored in another order than shown.
        const QList<QStringList> entries{{"1", "1", "root", "0", "1"},     {"30", "none", "leaf", "1", "3"},
                                         {"10", "Tab", "node", "1", "2"},  {"101", "Zeta", "leaf", "10", "2"},
                                         {"102", "ABLE", "leaf", "10", "1"}, {"AB3", "Able", "leaf", "1", "1"}};
        // The columns are GroupId, GroupName, GroupType, Parent and Sequence. Sorting by the last
        // one within a parent gives AB3, 10, 30 below the root and 102, 101 below 10.
        for (const QStringList &e : entries) {
            if (!error.isEmpty())
                break;
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                            {db.uuid(QUuid::createUuid()), db.uuid(baum), e.at(0), e.at(1), e.at(2), e.at(3), e.at(4)});
        }
        return error;
    }
    // With choose false a null id is passed, which makes openGroupSystemEditor() skip the choice,
    // so the form has no group system.
    std::unique_ptr<GroupSystemDialog> open(bool choose = true)
    {
        return openGroupSystemEditor(&systems, choose ? baum : QUuid());
    }
    // GroupId of the current row, read from column 0 whichever column is current; "-" if there is
    // no current entry.
    static QString current(GroupSystemForm *form)
    {
        const QModelIndex index = form->findChild<QTreeView *>(QStringLiteral("tvGroupSystem"))->currentIndex();
        return index.isValid() ? index.siblingAtColumn(0).data().toString() : QStringLiteral("-");
    }
    static void click(GroupSystemForm *form, const char *name)
    {
        form->findChild<QPushButton *>(QLatin1String(name))->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gstools"));
        baum = QUuid::createUuid();
        savedLanguages = KQ_LaguageListModel::languageList();
    }
    void cleanupTestCase()
    {
        // The temporary model is gone after this line, but the list it sets stays.
        KQ_LaguageListModel().setLanguages(savedLanguages);
        db.tearDown();
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(), QString());
        // Set before each test because templates() puts other languages in place.
        KQ_LaguageListModel().setLanguages({active(12, QStringLiteral("de")), active(77, QStringLiteral("en"))});
    }

    // Steps: "n" next, "p" previous, "=text" a new search text; the
    // current entry after each step.
    void search_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("visited");
        // "ab" is found regardless of case in AB3 "Able", 10 "Tab" and 102 "ABLE", the last of
        // them below the collapsed 10. A fourth "next" stays on 102 and does not wrap round.
        QTest::newRow("next stops at the last") << "=ab n n n n" << "AB3 10 102 102";
        // With no hit visited yet, "previous" begins at the last one, 102, and further clicks stay
        // on the first, AB3.
        QTest::newRow("previous starts at the last, stops at the first") << "=ab p p p p" << "102 10 AB3 AB3";
        QTest::newRow("back and forth") << "=ab n n p n" << "AB3 10 AB3 10";
        // After two steps the search stood on 10; the new text "A" starts from the first hit again
        // and not from there.
        QTest::newRow("new text starts again") << "=ab n n =A n" << "AB3 10 AB3";
        // 102 comes before 101 because its Sequence is lower; by GroupId it would be the other way
        // round.
        QTest::newRow("by GroupId, in the order shown") << "=10 n n n" << "10 102 101";
        QTest::newRow("no hit") << "=qq n p" << "- -";
        // The lone "=" empties the search text; the next click then leaves the current entry where
        // it was.
        QTest::newRow("emptied") << "=ab n = n" << "AB3 AB3";
    }
    void search()
    {
        QFETCH(QString, steps);
        QFETCH(QString, visited);
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        auto *edit = form->findChild<QLineEdit *>(QStringLiteral("edSearchText"));
        QStringList seen;
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            // A text step adds nothing to seen, so visited has one item for each click only.
            if (step.startsWith(QLatin1Char('='))) {
                edit->setText(step.mid(1));
                continue;
            }
            click(form, step == QLatin1String("n") ? "btFindNext" : "btFindPrev");
            seen << current(form);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), visited);
    }

    // Adding or deleting entries searches again with the text shown.
    void searchFollowsEdits()
    {
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        form->findChild<QLineEdit *>(QStringLiteral("edSearchText"))->setText(QStringLiteral("ab"));
        {
            // The answerer lives only in this block, so the one created for the deletion further
            // down does not overlap with it.
            ModalAnswerer answerer(QMessageBox::Ok, QStringLiteral("ABX"));
            form->addEntry(false);
        }
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            click(form, "btFindNext");
            seen << current(form);
        }
        // The new entry is reached as the fourth hit without the text being typed again, so the
        // hits were collected anew after the edit.
        QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("AB3 10 102 ABX"));
        {
            ModalAnswerer answerer(QMessageBox::Yes);
            // The fourth click above left ABX current, so that is the entry deleted.
            form->deleteSelectedEntries();
        }
        // Back to the last remaining hit; a hit list still holding ABX would not lead to 102 in
        // this way.
        click(form, "btFindPrev");
        QCOMPARE(current(form), QStringLiteral("102"));
    }

    // A hit made current loads its entry.
    void hitLoadsEntry()
    {
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        // Lower case on purpose, and the match 101 "Zeta" lies below the collapsed entry 10.
        form->findChild<QLineEdit *>(QStringLiteral("edSearchText"))->setText(QStringLiteral("zeta"));
        click(form, "btFindNext");
        QVERIFY(form->entryLoaded());
        QCOMPARE(current(form), QStringLiteral("101"));
    }

    void templates_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QByteArray>("entries");
        // Each language adds a name and a description column with its code in upper case, so de
        // gives GroupName-DE and GroupDescription-DE. The "-" also separates the column name from
        // the code, and om-KE, which contains one itself, gets no columns.
        QTest::newRow("codes with - left out")
            << QStringList{"de", "en", "om-KE"}
            << kBase + ";GroupName-DE;GroupDescription-DE;GroupName-EN;GroupDescription-EN";
        QTest::newRow("no language") << QStringList() << kBase;
    }
    void templates()
    {
        QFETCH(QStringList, codes);
        QFETCH(QByteArray, entries);
        QList<KQ_Language> languages;
        // The ids only have to differ; the columns come from the codes.
        for (int i = 0; i < codes.size(); ++i)
            languages << active(100 + i, codes.at(i));
        KQ_LaguageListModel().setLanguages(languages);
        // No group system is chosen, as the templates do not depend on one.
        auto dialog = open(false);
        QTemporaryDir dir;
        ModalAnswerer answerer;
        dialog->form()->tools()->writeTemplates(dir.path());
        QCOMPARE(content(dir.filePath(QStringLiteral("GroupSystemTemplate.csv"))), entries);
        QCOMPARE(content(dir.filePath(QStringLiteral("GroupSystemDokuments.csv"))), kDocuments);
        QCOMPARE(answerer.seen, QStringList{QStringLiteral("Created|Temp file created at:\n") + dir.path()});
    }

    void templateRefusals_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("documents");
        QTest::addColumn<QString>("seen");
        // The folder is not created for the user: both the message and the absent file are
        // checked.
        QTest::newRow("no folder") << false << int(QMessageBox::Ok) << QByteArray("(missing)")
                                   << "Dir does not exists|The dir does not exist.\nPlease select a dir that exists.";
        QTest::newRow("existing kept") << true << int(QMessageBox::No) << QByteArray("old")
                                       << "Exists|One of the files already exists.\nOverwrite it?";
        QTest::newRow("existing overwritten") << true << int(QMessageBox::Yes) << kDocuments
                                              << "Exists|One of the files already exists.\nOverwrite it?";
    }
    void templateRefusals()
    {
        QFETCH(bool, folderExists);
        QFETCH(int, answer);
        QFETCH(QByteArray, documents);
        QFETCH(QString, seen);
        auto dialog = open(false);
        QTemporaryDir dir;
        const QString folder = folderExists ? dir.path() : dir.filePath(QStringLiteral("missing"));
        // Only the documents file is put in place, so one existing file is enough to bring up the
        // question. old goes out of scope at the end of the block, which closes the file and
        // writes its content out before the templates are made.
        if (folderExists) {
            QFile old(dir.filePath(QStringLiteral("GroupSystemDokuments.csv")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ModalAnswerer answerer(answer);
        dialog->form()->tools()->writeTemplates(folder);
        QVERIFY(!answerer.seen.isEmpty());
        // Only the first box is compared, because a "Yes" lets the writing go on, and that can end
        // with a box of its own, as in templates().
        QCOMPARE(answerer.seen.first(), seen);
        QCOMPARE(content(folder + QStringLiteral("/GroupSystemDokuments.csv")), documents);
    }

    // The export opens with the form's group system; without one it asks
    // for it. The import stays disabled without codec names.
    void exportButton()
    {
        {
            auto dialog = open(false);
            ModalAnswerer answerer;
            click(dialog->form(), "pbExportCSV");
            QCOMPARE(answerer.seen, QStringList{QStringLiteral("Select group|Please select a groupsystem!")});
            QVERIFY(!dialog->form()->findChild<QPushButton *>(QStringLiteral("pbImportCSV"))->isEnabled());
        }
        auto dialog = open();
        // Stays as it is if the dialog never comes up, so the final comparison then shows what
        // happened.
        QString chosen = QStringLiteral("(not opened)");
        QTimer poll;
        // The click below returns only when the export dialog is closed. The timer runs in that
        // dialog's event loop, reads the preselected system and rejects the dialog, which lets the
        // click return.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *export_ = qobject_cast<GroupSystemExportDialog *>(QApplication::activeModalWidget())) {
                chosen = export_->findChild<QComboBox *>(QStringLiteral("cbGroupSystem"))->currentText();
                export_->reject();
            }
        });
        poll.start(10);
        click(dialog->form(), "pbExportCSV");
        QCOMPARE(chosen, QStringLiteral("Baum"));
    }

    // With codec names the import opens for the form's group system, with
    // those names to choose from; without a group system it asks for one.
    void importButton()
    {
        // Declared before the dialogs and so destroyed after them, since the form's tools are
        // handed a pointer to it.
        QStringListModel codecs(QStringList{QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1")});
        {
            auto dialog = open(false);
            // Handing over the names is what enables the button; in exportButton() it stays
            // disabled without them.
            dialog->form()->tools()->setCodecNames(&codecs);
            QVERIFY(dialog->form()->findChild<QPushButton *>(QStringLiteral("pbImportCSV"))->isEnabled());
            ModalAnswerer answerer;
            click(dialog->form(), "pbImportCSV");
            QCOMPARE(answerer.seen, QStringList{QStringLiteral("Select group|Please select a groupsystem!")});
        }
        auto dialog = open();
        dialog->form()->tools()->setCodecNames(&codecs);
        QString chosen = QStringLiteral("(not opened)");
        // -1 means that the import dialog was never met, unlike an encoding box with 0 items.
        int encodings = -1;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *import = qobject_cast<GroupSystemCSVImport *>(QApplication::activeModalWidget())) {
                chosen = import->findChild<QComboBox *>(QStringLiteral("cbGroupSystem"))->currentText();
                encodings = import->findChild<QComboBox *>(QStringLiteral("cbEncoding"))->count();
                import->reject();
            }
        });
        poll.start(10);
        click(dialog->form(), "pbImportCSV");
        QCOMPARE(chosen, QStringLiteral("Baum"));
        // Exactly the two names given, with no further item such as a placeholder.
        QCOMPARE(encodings, 2);
    }
};

IV_TEST_CLASS(TestGroupSystemFormTools)
#include "tst_form_tools.moc"
