/*
 * Checks the shipped user interface description against the generator that writes it and the
 * registries its entries refer to. initTestCase() loads the action table and the data definitions,
 * then reads the JSON document once into a tree of entries, which the test functions share. Most
 * tests walk that tree or the raw JSON depth first, gather ids or counts in local tables, and
 * assert on them after the walk. Others compare bytes with the source file and with freshly
 * generated output, or read small entries of their own. Entries refer to each other by text id, so
 * many checks only make sense once a whole walk is done.
 */
#include "TestMain.h"

#include "articletools/OV_Actions.h"
#include "core/items/Orvelo_Artikel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "editor/OV_UiDescriptionGenerator.h"
#include "editor/OV_UiEntry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

// Returns an empty array when the file cannot be opened, the same as for an empty file, so callers
// have to check the content.
QByteArray uiDocTestRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Every entry object below (and with) the given one, depth first.
void uiDocTestWalk(const QJsonObject &o, const std::function<void(const QJsonObject &)> &visit)
{
    // The object itself is visited before its children. A missing "childs" key yields an empty
    // array, which ends the recursion at a leaf.
    visit(o);
    for (const QJsonValue &c : o.value(QLatin1String("childs")).toArray())
        uiDocTestWalk(c.toObject(), visit);
}

// Unlike uiDocTestWalk(), this does not visit the entry it is given, only those below it. Tests
// that need the root as well have to add it themselves, as entryIdsUnique() does.
void uiDocTestWalkEntries(const OV_UiEntry &e, const std::function<void(const OV_UiEntry &)> &visit)
{
    for (const OV_UiEntry &c : e.children()) {
        visit(c);
        uiDocTestWalkEntries(c, visit);
    }
}

} // namespace

// The shipped description (":/files/ui.json") as the editor reads it.
class TestUiDocument : public QObject
{
    Q_OBJECT
private:
    // The same document in three forms: the bytes, the parsed object and the entry tree. They are
    // filled once in initTestCase() and must not be changed by a test, since later ones rely on
    // them.
    QByteArray shipped;
    QJsonObject shippedObject;
    OV_UiEntry root;

private Q_SLOTS:
    void initTestCase()
    {
        // Actions and data definitions are set up before the document is read, because reading an
        // entry registers its list id only if the data definition is known as a detail.
        OV_Actions::initActionTable();
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        QVERIFY(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        shipped = uiDocTestRead(QStringLiteral(":/files/ui.json"));
        QVERIFY(!shipped.isEmpty());
        QJsonParseError error;
        // The parse error is compared first, so broken JSON is reported as such and not as a
        // missing object.
        const QJsonDocument doc = QJsonDocument::fromJson(shipped, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());
        shippedObject = doc.object();
        root = OV_UiEntry::create();
        OV_UiEntry::fromJson(shippedObject, root);
    }

    // Read and written again: the same document, byte for byte.
    void roundTripUnchanged()
    {
        // Comparing objects ignores layout and shows whether content was lost; the byte comparison
        // after it also covers key order, indentation and line ends.
        QCOMPARE(OV_UiEntry::toJson(root), shippedObject);
        QCOMPARE(OV_UiDescriptionGenerator::document(root), shipped);
    }

    // The compiled-in file is the one in the source tree, and that is what
    // the generator writes now.
    void shippedFileIsCurrent()
    {
        // IV_SOURCE_DIR is joined to the path as a string literal at compile time, so this test
        // needs the source tree to be present where it runs.
        const QByteArray source = uiDocTestRead(QStringLiteral(IV_SOURCE_DIR "/src/resources/ui.json"));
        // Sizes are compared first for a short, readable failure. An unreadable source file gives
        // size 0 and fails here as well.
        QCOMPARE(source.size(), shipped.size());
        QVERIFY(source == shipped);
        const QByteArray generated = OV_UiDescriptionGenerator::document(OV_UiDescriptionGenerator::generate());
        // On a mismatch the generated text is written to the temporary directory, so that it can
        // be compared with the shipped file. The test fails whether or not that write succeeds.
        if (generated != shipped) {
            QFile out(QDir::tempPath() + QStringLiteral("/ui.generated.json"));
            if (out.open(QIODevice::WriteOnly))
                out.write(generated);
            QFAIL(qPrintable(QStringLiteral("src/resources/ui.json is out of date: run genuijson (output in %1)")
                                 .arg(out.fileName())));
        }
    }

    void rootAndPages()
    {
        QCOMPARE(root.controlType(), int(OV_UiEntry::Tab));
        QCOMPARE(root.description(), QString());
        QVERIFY(root.parameterTypeMap().isEmpty());
        QStringList titles;
        for (const OV_UiEntry &page : root.children()) {
            QCOMPARE(page.controlType(), int(OV_UiEntry::Tab));
            titles << page.description();
        }
        const QStringList expected{"Artikel Basisdaten", "Preise", "Medientexte", "Medien", "Zuordnungen",
                                   "Klassifikation", "Kontaktangaben", "Module", "Regulation",
                                   "Nachhaltigkeitsangaben", "Gefahrgutangaben", "Gefahrg. 1WS"};
        // The order of the pages counts as well as their titles. The generator's own list is held
        // against the same expectation, so a page added in one place only is noticed.
        QCOMPARE(titles, expected);
        QCOMPARE(OV_UiDescriptionGenerator::pageTitles(), expected);
    }

    // Every bound control names a field or list the registry knows; lists
    // name detail definitions.
    void dataDefIdsResolve()
    {
        OV_DataDefinitionRegistry *registry = OV_DataDefinitionRegistry::instance();
        QStringList unknown;
        QStringList notLists;
        int bound = 0;
        // A return inside the lambda leaves only the current entry and the walk goes on. Bad ids
        // are therefore collected and reported together after it, instead of stopping at the
        // first.
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (e.dataDefId().isEmpty())
                return;
            ++bound;
            const OV_DataDefinitionItem *item = registry->definitionItem(e.dataDefId());
            if (!item) {
                unknown << e.dataDefId();
                return;
            }
            const bool list = e.controlType() == OV_UiEntry::TableView || e.controlType() == OV_UiEntry::TreeView;
            // Works in both directions: a table or tree bound to a plain field is wrong, and so is
            // a single control bound to a detail definition.
            if (list != item->isDetail())
                notLists << e.dataDefId();
        });
        // Without this, a document in which no entry had an id would pass the two checks below.
        QVERIFY(bound > 0);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(' '))));
        QVERIFY2(notLists.isEmpty(), qPrintable(notLists.join(QLatin1Char(' '))));
        // The control kinds that bind data all carry an id.
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            // These kinds have nothing to show without a data definition. Other kinds, such as
            // tabs or row breaks, may leave the id empty and fall to the default.
            switch (e.controlType()) {
            case OV_UiEntry::LineEdit:
            case OV_UiEntry::ComboBox:
            case OV_UiEntry::TextEditor:
            case OV_UiEntry::Checkbox:
            case OV_UiEntry::DateEdit:
            case OV_UiEntry::TableView:
            case OV_UiEntry::TreeView:
            case OV_UiEntry::Image:
                QVERIFY2(!e.dataDefId().isEmpty(), qPrintable(e.id().toString()));
                break;
            default:
                break;
            }
        });
    }

    void actionKeysKnown()
    {
        const QHash<QString, int> known = OV_Actions::actionIdsByKey();
        int keys = 0;
        // Walks the raw JSON rather than the entries, so the keys are checked as they are written
        // in the file, including those of the root object.
        uiDocTestWalk(shippedObject, [&](const QJsonObject &o) {
            for (const QJsonValue &key : o.value(QLatin1String("actions")).toArray()) {
                ++keys;
                QVERIFY2(known.contains(key.toString()), qPrintable(key.toString()));
            }
            // A missing "buttonActionId" reads as -1. Buttons need an action that has a title, and
            // any other control must be left at -1.
            const int button = o.value(QLatin1String("buttonActionId")).toInt(-1);
            if (o.value(QLatin1String("uicontrol")).toString() == QLatin1String("Button"))
                QVERIFY(!OV_Actions::actionTitle(button).isEmpty());
            else
                QCOMPARE(button, -1);
        });
        QVERIFY(keys > 0);
    }

    // List ids are unique, every parent list exists and is the list of an
    // enclosing container's table or tree.
    void listIds()
    {
        // Counts how often each list id occurs. Entries without a list id are skipped, or the
        // empty text would show up as a duplicate.
        QHash<QString, int> seen;
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (!e.listModelId().isEmpty())
                ++seen[e.listModelId()];
        });
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        // A second walk is needed because an entry's parent list may be looked up only once the
        // ids of the whole tree are known.
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (e.parentListModelId().isEmpty())
                return;
            QVERIFY2(seen.contains(e.parentListModelId()), qPrintable(e.parentListModelId()));
            // A list that named itself as parent would pass the check above, so it is ruled out
            // separately.
            QVERIFY(e.parentListModelId() != e.listModelId());
        });
        // Reading registered each list of a detail definition.
        for (const QString &id : {QStringLiteral("ID_Medien"), QStringLiteral("ID_Medienverwendung"),
                                  QStringLiteral("classification")})
            QVERIFY2(OV_UiEntry::listModelIds().contains(id), qPrintable(id));
    }

    // A list is shown once below the same parent list.
    void listsShownOnce()
    {
        QHash<QString, int> views;
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            // The key joins parent list and data definition, for example
            // "ID_Medien>MedienSprache". The same data may thus appear under two different
            // parents, but not twice under one.
            if (e.controlType() == OV_UiEntry::TableView || e.controlType() == OV_UiEntry::TreeView)
                ++views[e.parentListModelId() + QLatin1Char('>') + e.dataDefId()];
        });
        QVERIFY(views.size() > 1);
        for (auto it = views.cbegin(); it != views.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }

    // Reading registers the list id of a detail definition only.
    void readingRegistersListsOfDetails_data()
    {
        // The cases cover a list, a list below a list, a plain article field, an unknown name and
        // an empty one; only the first two are details and get registered.
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<bool>("registered");
        QTest::newRow("detail list") << "KeyWord" << true;
        QTest::newRow("sub-list") << "MedienSprache" << true;
        QTest::newRow("article field") << "articleEAN" << false;
        QTest::newRow("unknown") << "NoSuchList" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readingRegistersListsOfDetails()
    {
        QFETCH(QString, dataDefId);
        QFETCH(bool, registered);
        // The id is made from the data tag, for example "ID_ReadTest_detail_list". The registered
        // ids are shared by all entries, so each case needs its own id, or one case could see what
        // another had registered.
        const QString id = QStringLiteral("ID_ReadTest_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(QJsonObject{{QStringLiteral("dataDefId"), dataDefId}, {QStringLiteral("listModelId"), id},
                                         {QStringLiteral("uicontrol"), QStringLiteral("TableView")}}, e);
        // The entry keeps its list id even when it is not registered; only the shared list of ids
        // differs.
        QCOMPARE(e.listModelId(), id);
        QCOMPARE(OV_UiEntry::listModelIds().contains(id), registered);
        // A second entry with the same id is read all the same.
        OV_UiEntry again = OV_UiEntry::create();
        OV_UiEntry::fromJson(OV_UiEntry::toJson(e), again);
        QCOMPARE(again.listModelId(), id);
    }

    void parameterCombos()
    {
        QHash<QString, int> combos;
        QSet<QString> usedByFields;
        // Combo boxes and the fields that depend on them are gathered in one walk and matched
        // afterwards, so a field may come before its combo box in the tree.
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (e.controlType() == OV_UiEntry::PraramComboBox) {
                QCOMPARE(e.parameterType(), QStringLiteral("Language"));
                ++combos[e.parameterTypeId()];
            } else if (!e.parameterTypeMap().isEmpty()) {
                // Takes the parameter stored under key 0 as the one the field depends on.
                usedByFields.insert(e.parameterTypeMap().value(0));
            }
        });
        // value() gives 0 for an id that was never counted, so this fails for a missing combo box
        // as well as for a doubled one.
        QCOMPARE(combos.value(QStringLiteral("Lang_Artikeltexte_1")), 1);
        QCOMPARE(combos.value(QStringLiteral("Lang_Medientexte_1a")), 1);
        // Every parameter a field depends on has its combo box.
        for (const QString &id : std::as_const(usedByFields))
            QVERIFY2(combos.contains(id), qPrintable(id));
        QVERIFY(OV_UiEntry::parameterTypeIds().contains(QStringLiteral("Lang_Medientexte_1a")));
    }

    // Named controls: kind, field and the list whose current row they show.
    void namedControls_data()
    {
        // An empty parent or list id is an expectation too: the entry must then have none. Ids are
        // compared with case, so "MedienVerwendung" as data and "ID_Medienverwendung" as list are
        // both spelled as the document has them.
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parentList");
        QTest::addColumn<QString>("listId");
        QTest::newRow("media list") << "Medien" << "TableView" << "" << "ID_Medien";
        QTest::newRow("document kind") << "MedienDOKUMENTART" << "ComboBox" << "ID_Medien" << "";
        QTest::newRow("document type") << "MedienDOKUMENTTYP" << "ComboBox" << "ID_Medien" << "";
        // The same field is bound twice, to an edit line and to an image, which is why the control
        // name is part of the search.
        QTest::newRow("source edit") << "MedienQUELLE" << "LineEdit" << "ID_Medien" << "";
        QTest::newRow("source image") << "MedienQUELLE" << "Image" << "ID_Medien" << "";
        QTest::newRow("order") << "MedienREIHENFOLGE" << "LineEdit" << "ID_Medien" << "";
        QTest::newRow("main image") << "MedienKMZMainImage" << "Checkbox" << "ID_Medien" << "";
        QTest::newRow("stand-in") << "MedienSTELLVERTRETER" << "Checkbox" << "ID_Medien" << "";
        QTest::newRow("validity") << "MedienGueltigkeit" << "TableView" << "ID_Medien" << "ID_MedienGueltigkeit";
        QTest::newRow("languages") << "MedienSprache" << "TableView" << "ID_Medien" << "ID_MedienSprache";
        QTest::newRow("usage") << "MedienVerwendung" << "TableView" << "ID_Medien" << "ID_Medienverwendung";
        QTest::newRow("usage text") << "MedienVerwendungFREITEXT" << "LineEdit" << "ID_Medienverwendung" << "";
        QTest::newRow("usage purpose") << "MedienVerwendungVERWENDUNGSZWECK" << "LineEdit" << "ID_Medienverwendung" << "";
        QTest::newRow("audio transcript") << "MedienVerwendungAUDIOTRANSCRIPT" << "TextEditor" << "ID_Medienverwendung" << "";
        QTest::newRow("classification") << "Classification" << "TableView" << "" << "classification";
        QTest::newRow("attribute tree") << "ClassifiAttribs" << "TreeView" << "classification" << "ID_ClassifiAttribs";
        QTest::newRow("flags") << "Flags" << "TableView" << "" << "ID_Flags";
    }
    void namedControls()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QString, control);
        QFETCH(QString, parentList);
        QFETCH(QString, listId);
        int found = 0;
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (e.dataDefId() != dataDefId || e.controlName() != control)
                return;
            ++found;
            QCOMPARE(e.parentListModelId(), parentList);
            QCOMPARE(e.listModelId(), listId);
        });
        // The comparisons run only for matching entries, so without this count a renamed field
        // would pass unseen. A second matching entry fails too.
        QCOMPARE(found, 1);
    }

    // What the entries hand the form builder for its layout: field length as
    // maximum and a counter position on text controls, spans and heights.
    void fieldEntries_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("labelTextCount");
        // Length and counter go together: line edits with a limit have counter value 2, text
        // editors 64, and controls without a text limit have 0 for both.
        QTest::newRow("35 characters") << "articleTEXT2" << "LineEdit" << 35 << 2;
        QTest::newRow("13 characters") << "articleHERSTELLERILN" << "LineEdit" << 13 << 2;
        QTest::newRow("long text") << "ArtikelTextGroupTEXT1" << "TextEditor" << 8000 << 64;
        QTest::newRow("512 characters") << "articleBEFOERDERUNGSANGABE" << "TextEditor" << 512 << 64;
        QTest::newRow("number") << "articlePALETTENEINHEITEN" << "LineEdit" << 0 << 0;
        QTest::newRow("bool") << "articleBIOZID" << "Checkbox" << 0 << 0;
        QTest::newRow("date") << "articleAUSLAUFDATUM" << "DateEdit" << 0 << 0;
    }
    void fieldEntries()
    {
        QFETCH(QString, dataDefId);
        QFETCH(QString, control);
        QFETCH(int, maxLength);
        QFETCH(int, labelTextCount);
        int found = 0;
        // Searches by field and control name as namedControls() does, and again needs exactly one
        // match for the comparisons to mean anything.
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            if (e.dataDefId() != dataDefId || e.controlName() != control)
                return;
            ++found;
            QCOMPARE(e.maxLength(), maxLength);
            QCOMPARE(e.labelTextCount(), labelTextCount);
        });
        QCOMPARE(found, 1);
    }

    // Grid rows: fields take two columns each, two to a row; every row is
    // closed by a "NewRow" before a wide entry.
    void gridRows()
    {
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &container) {
            // Holds the first free column of the current row and starts at 0 for each container,
            // as every container has a grid of its own.
            int used = 0;
            for (const OV_UiEntry &e : container.children()) {
                if (e.controlType() == OV_UiEntry::NewRow) {
                    used = 0;
                    continue;
                }
                // Tabs outside a tab widget are left out of the column count.
                if (e.controlType() == OV_UiEntry::Tab && container.controlType() != OV_UiEntry::TabWidget)
                    continue;
                // An entry may leave a gap but must not start inside the one before it.
                QVERIFY2(e.col() >= used, qPrintable(e.id().toString()));
                // An entry takes colSpan() + 1 columns. A field at column 0 with span 1 makes used
                // 2, a second at column 2 makes it 4, and the row is full; a third one without a
                // "NewRow" between would exceed 4.
                used = e.col() + e.colSpan() + 1;
                QVERIFY2(used <= 4, qPrintable(e.id().toString()));
            }
        });
    }

    void entryIdsUnique()
    {
        // Set and counter both start with the root, which the walk does not visit.
        QSet<QUuid> ids{root.id()};
        int entries = 1;
        uiDocTestWalkEntries(root, [&](const OV_UiEntry &e) {
            ++entries;
            QVERIFY(!e.id().isNull());
            ids.insert(e.id());
        });
        // The set keeps each id once, so two entries sharing an id leave it smaller than the
        // number of entries.
        QCOMPARE(ids.size(), entries);
    }
};

IV_TEST_CLASS(TestUiDocument)
#include "tst_ui_document.moc"
