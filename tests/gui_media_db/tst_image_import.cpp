// The image import dialog: status of dropped pictures, usages per picture
// entered, pre-filled from a picture of the same base name and numbered at
// import, invalid and duplicate languages reported, each picture's file,
// media row and usages written together or not at all.

#include "DataStateDb.h"
#include "MediaTestFiles.h"
#include "MessageBoxCloser.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "gui/media/ImportImageDialog.h"
#include "media/OV_ImageCache.h"
#include "media/OV_ImportMediaController.h"
#include "models/OV_MediaObjectModel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Drives the import dialog through its models, selection and import button, against a real
// database and media folder. Before each test the database and the folders are emptied, one
// article is created and its media rows are loaded into the model the dialog gets as target. A
// test that adds rows itself has to call loadTarget() again, or the dialog works with the older
// state; failedRowLeavesNothing() uses just that. Results are read back from the tables and the
// folder as well as from the dialog, because these have to stay in step when an import fails.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// A usage: language id, free text, purpose, transcript.
struct Usage
{
    // The dialogs here offer languages 1 and 2, so 0 and 9 count as invalid.
    int language;
    QString text;
    QString purpose;
    QString transcript;
};

} // namespace

// Lets the list serve as a test data column. The macro has to stand outside any namespace and
// after the struct is complete.
Q_DECLARE_METATYPE(QList<Usage>)

class TestImageImport : public QObject
{
    Q_OBJECT
    DataStateDb db;
    // Kept from initTestCase() so that init() can check it before each test.
    QString problem;
    QTemporaryDir dir;
    QString media;
    QString drops;
    QUuid article;
    OV_ImportMediaController controller;
    Orvelo_Medien_DB_Object mediaTable;
    // Points to mediaTable and is declared after it, so it is destroyed first.
    std::unique_ptr<OV_MediaObjectModel> target;

    QUrl drop(const QString &name, const QSize &size = QSize(6, 4))
    {
        MediaTestFiles::writePicture(drops + QLatin1Char('/') + name, size);
        return QUrl::fromLocalFile(drops + QLatin1Char('/') + name);
    }
    // The article's media rows in the model, as the editor holds them.
    void loadTarget()
    {
        // The old model is destroyed here, and a dialog gets the bare pointer, so call this before
        // dialog(). The article must exist too, as it is both the parent value and the key of the
        // select.
        target = std::make_unique<OV_MediaObjectModel>();
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        target->dataDef = manager->dataDefById(manager->dataDefNo(QStringLiteral("Medien")));
        target->columns = {371, 380, Orvelo_Medien::FieldDokumentArt, Orvelo_Medien::FieldQuelle, Orvelo_Medien::FieldFileName};
        target->dbObject = &mediaTable;
        target->setParentField(Orvelo_Medien::FieldArticleId);
        target->setParentValue(article);
        target->resetRows(mediaTable.select({article}, Orvelo_Medien_DB_Object::WhereArticle));
    }
    std::unique_ptr<ImportImageDialog> dialog(const QList<QUrl> &urls)
    {
        auto d = std::make_unique<ImportImageDialog>();
        d->setMediaController(&controller);
        // Ids 2 and 1 in that order, with 1 given twice, so the dialog has to cope with unsorted
        // and repeated entries.
        d->setLanguages({QStringLiteral("2-English"), QStringLiteral("1-Deutsch"), QStringLiteral("1 - doppelt")});
        // The target goes in before the pictures, because their status and pre-filled usages
        // depend on its rows.
        d->setTargetModel(target.get());
        d->importItems(urls);
        return d;
    }
    void selectPicture(ImportImageDialog &d, int row)
    {
        // Changing the current picture switches usageModel() to that picture's usages, which
        // enterUsages() relies on.
        d.imageView()->setCurrentIndex(d.imageModel()->index(row, 2));
    }
    void enterUsages(ImportImageDialog &d, int row, const QList<Usage> &usages)
    {
        selectPicture(d, row);
        Import_MedienVerwendungModel *model = d.usageModel();
        for (const Usage &usage : usages) {
            const int at = model->rowCount();
            // A failed check here leaves only this helper; the test itself goes on.
            QVERIFY(model->insertRows(at, 1));
            // Language 0 is the new row's value already.
            model->setData(model->index(at, 0), usage.language);
            model->setData(model->index(at, 1), usage.text);
            model->setData(model->index(at, 2), usage.purpose);
            model->setData(model->index(at, 3), usage.transcript);
        }
    }
    QStringList storedUsages()
    {
        QSqlQuery query(db.connection.database());
        query.prepare(QStringLiteral("SELECT MedienSeq, Seq, LanguageId, FREITEXT, AUDIOTRANSCRIPT FROM %1 WHERE ArticleId = ?")
                          .arg(db.sqlTable(QStringLiteral("MedienVerwendung"))));
        query.addBindValue(db.sqlValue(article));
        QStringList rows;
        // A query error comes back as a single row, so the caller's comparison fails with the
        // database's message in the output.
        if (!query.exec())
            return {query.lastError().text()};
        // Media sequence, slash, usage number, language, text and transcript. An empty transcript
        // leaves a trailing blank, as in "2/1 1 a ".
        while (query.next())
            rows.append(QStringLiteral("%1/%2 %3 %4 %5").arg(query.value(0).toString(), query.value(1).toString(),
                                                            query.value(2).toString(), query.value(3).toString(),
                                                            query.value(4).toString()));
        rows.sort();
        return rows;
    }
    QStringList storedSources()
    {
        QStringList sources;
        for (const Orvelo_Medien &row : mediaTable.select({article}, Orvelo_Medien_DB_Object::WhereArticle))
            sources.append(row.value(Orvelo_Medien::FieldSequence).toString() + QLatin1Char(' ')
                           + row.value(Orvelo_Medien::FieldQuelle).toString());
        sources.sort();
        return sources;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("image_import"));
        QVERIFY(dir.isValid());
        media = dir.filePath(QStringLiteral("medien"));
        drops = dir.filePath(QStringLiteral("abgelegt"));
        mediaTable.setConnection(db.connection);
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // This removes the temporary folder itself as well; mkpath() creates it again along with
        // the two subfolders.
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(media));
        QVERIFY(QDir().mkpath(drops));
        controller.setMediaPath(db.clientId, media);
        controller.setCurrentClient(db.clientId);
        article = db.addArticle(db.addAssortment(db.clientId, QStringLiteral("S1")), QStringLiteral("4000000000021"));
        QCOMPARE(db.errors, QStringList());
        loadTarget();
    }
    void cleanupTestCase() { db.tearDown(); }

    void statusOfDroppedPictures()
    {
        db.addMedium(article, 1, QStringLiteral("KMZ"), QStringLiteral("JPG"), QStringLiteral("schon.jpg"));
        loadTarget();
        // The file has 12 bytes, and the size check at the end uses that to show it was not
        // overwritten.
        MediaTestFiles::writeFile(media + QStringLiteral("/anders.png"), "andere Datei");
        // Three cases: a name the article already has as a row, a name taken only by a file in the
        // media folder, and a new one.
        auto d = dialog({drop(QStringLiteral("schon.jpg")), drop(QStringLiteral("anders.png")), drop(QStringLiteral("neu.gif"))});
        Import_MedienModel *images = d->imageModel();
        QCOMPARE(images->rowCount(), 3);
        const auto status = [&](int row) { return images->rows.at(row).value(ImportImageDialog::FieldStatus).toString(); };
        const auto skipped = [&](int row) { return images->rows.at(row).value(ImportImageDialog::FieldSkip).toBool(); };
        QCOMPARE(status(0), QStringLiteral("not imported! item exists"));
        QVERIFY(skipped(0));
        QCOMPARE(status(1), QStringLiteral("not imported! different image with same name"));
        QVERIFY(skipped(1));
        // A picture that can be imported has a status of twelve blanks, not an empty string.
        QCOMPARE(status(2), QString(12, QLatin1Char(' ')));
        QVERIFY(!skipped(2));
        QCOMPARE(images->data(images->index(2, 4)).toString(), QStringLiteral("GIF"));
        QCOMPARE(images->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bild"));
        // Runs only when IV_SHOT_DIR is set; otherwise the test goes straight on to the import.
        const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
        if (!shots.isEmpty()) {
            OV_ImageCache thumbnails;
            d->setImageCache(&thumbnails);
            enterUsages(*d, 2, {{1, QStringLiteral("Vorderseite"), QStringLiteral("Shop"), {}}});
            d->show();
            // Painting is what requests the thumbnails, so this first grab is thrown away and the
            // saved one follows once they are loaded.
            d->grab();
            // Thumbnails arrive from the pool and repaint their cells.
            QTRY_VERIFY_WITH_TIMEOUT(thumbnails.bytes() >= 3 * 1024, 10000);
            QCoreApplication::processEvents();
            QVERIFY(d->grab().save(shots + QStringLiteral("/image-import-dialog.png")));
            d->hide();
            // The cache dies with this block while the dialog lives on, so it has to be taken out
            // first.
            d->setImageCache(nullptr);
        }

        // Has to exist before the click: a modal box would otherwise block click() until someone
        // answered it.
        MessageBoxCloser boxes;
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Skipped pictures use up no sequence: neu.gif was dropped third but gets 2, right after
        // the stored 1.
        QCOMPARE(storedSources(), (QStringList {"1 schon.jpg", "2 neu.gif"}));
        QCOMPARE(QFileInfo(media + QStringLiteral("/anders.png")).size(), qint64(12));
        QVERIFY(QFileInfo::exists(media + QStringLiteral("/neu.gif")));
        QVERIFY(!QFileInfo::exists(media + QStringLiteral("/schon.jpg")));
    }

    void usagesAreNumberedAndChecked_data()
    {
        QTest::addColumn<QList<Usage>>("usages");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("messages");
        const QString title = QStringLiteral("Orvelo Itemvault - Import Images|");
        QTest::newRow("one usage with transcript")
            << QList<Usage> {{2, QStringLiteral("Front"), QStringLiteral("Web"), QStringLiteral("Ein Hund läuft 🐕")}}
            << QStringList {QStringLiteral("2/1 2 Front Ein Hund läuft 🐕")} << QStringList();
        // Language 1 is taken by the first usage, so the second is a duplicate, and 9 is not on
        // offer. Only the first is stored. Invalid languages are reported before duplicates, with
        // the row given as language;text;purpose.
        QTest::newRow("duplicate and invalid language")
            << QList<Usage> {{1, QStringLiteral("a"), QStringLiteral("p"), {}}, {1, QStringLiteral("b"), QStringLiteral("q"), {}},
                             {9, QStringLiteral("c"), QStringLiteral("r"), {}}}
            << QStringList {QStringLiteral("2/1 1 a ")}
            << QStringList {title + QStringLiteral("There is one or multiple non valid languageIds that can't be imported: \r\n 9;c;r\r\n \r\n ")
                                + QStringLiteral("%SOURCE%"),
                            title + QStringLiteral("There is duplicates that can't be imported: \r\n 1;b;q\r\n \r\n ")
                                + QStringLiteral("%SOURCE%")};
        // Numbers follow the position in the list, not the count of stored rows: the usage at
        // position 2 is left out, so the third keeps 3.
        QTest::newRow("gap left by an invalid one")
            << QList<Usage> {{1, QStringLiteral("a"), {}, {}}, {0, QStringLiteral("b"), {}, {}}, {2, QStringLiteral("c"), {}, {}}}
            << QStringList {QStringLiteral("2/1 1 a "), QStringLiteral("2/3 2 c ")}
            << QStringList {title + QStringLiteral("There is one or multiple non valid languageIds that can't be imported: \r\n 0;b;\r\n \r\n ")
                                + QStringLiteral("%SOURCE%")};
        QTest::newRow("no usages") << QList<Usage>() << QStringList() << QStringList();
    }
    void usagesAreNumberedAndChecked()
    {
        QFETCH(QList<Usage>, usages);
        QFETCH(QStringList, messages);
        auto d = dialog({drop(QStringLiteral("bild.png"))});
        enterUsages(*d, 0, usages);
        QSignalSpy refreshed(d.get(), &ImportImageDialog::refreshMedienVerwendung);
        MessageBoxCloser boxes;
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        // The messages end with the picture's URL, which depends on the temporary folder, so the
        // data rows carry a placeholder.
        for (QString &message : messages)
            message.replace(QStringLiteral("%SOURCE%"), QUrl::fromLocalFile(drops + QStringLiteral("/bild.png")).toString());
        QCOMPARE(boxes.boxes, messages);
        QTEST(storedUsages(), "stored");
        QFETCH(QStringList, stored);
        // One signal for the import even when two usages were stored, and none if there were none.
        QCOMPARE(refreshed.count(), stored.isEmpty() ? 0 : 1);
        // An article without media rows gives its first picture sequence 2, the same as one whose
        // highest is 1.
        QCOMPARE(storedSources(), QStringList {QStringLiteral("2 bild.png")});
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    void usagesFollowTheirPicture()
    {
        auto d = dialog({drop(QStringLiteral("a.png")), drop(QStringLiteral("b.png"))});
        enterUsages(*d, 0, {{1, QStringLiteral("zu a"), {}, {}}});
        enterUsages(*d, 1, {{2, QStringLiteral("zu b"), {}, {}}, {1, QStringLiteral("auch b"), {}, {}}});
        selectPicture(*d, 0);
        QCOMPARE(d->usageModel()->rowCount(), 1);
        QCOMPARE(d->usageModel()->data(d->usageModel()->index(0, 1)).toString(), QStringLiteral("zu a"));
        // Editing a picture's attributes keeps its usages.
        QVERIFY(d->imageModel()->setData(d->imageModel()->index(0, 2), QStringLiteral("ABB")));
        selectPicture(*d, 1);
        QCOMPARE(d->usageModel()->rowCount(), 2);
        // Two cells of the first usage and one of the second selected: both rows go.
        d->usageView()->selectionModel()->select(d->usageModel()->index(0, 1), QItemSelectionModel::Select);
        d->usageView()->selectionModel()->select(d->usageModel()->index(0, 2), QItemSelectionModel::Select);
        d->usageView()->selectionModel()->select(d->usageModel()->index(1, 0), QItemSelectionModel::Select);
        d->deleteSelectedEntries();
        QCOMPARE(d->usageModel()->rowCount(), 0);
        selectPicture(*d, 0);
        QCOMPARE(d->usageModel()->rowCount(), 1);
        MessageBoxCloser boxes;
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        QCOMPARE(storedUsages(), QStringList {QStringLiteral("2/1 1 zu a ")});
    }

    void addNewEntryNeedsOnePicture_data()
    {
        QTest::addColumn<int>("selectedCells");
        QTest::addColumn<int>("added");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 0;
    }
    void addNewEntryNeedsOnePicture()
    {
        QFETCH(int, selectedCells);
        auto d = dialog({drop(QStringLiteral("a.png"))});
        d->imageView()->selectionModel()->clearSelection();
        // Both cells lie in the same row, so with two selected a single picture is refused as
        // well: cells count, not rows.
        for (int c = 0; c < selectedCells; ++c)
            d->imageView()->selectionModel()->select(d->imageModel()->index(0, 2 + c), QItemSelectionModel::Select);
        MessageBoxCloser boxes;
        d->addNewEntry();
        QFETCH(int, added);
        QCOMPARE(d->usageModel()->rowCount(), added);
        QCOMPARE(boxes.boxes.size(), 1 - added);
        // A new entry starts with language 1, though 2 comes first in the list given to the
        // dialog.
        if (added)
            QCOMPARE(d->usageModel()->data(d->usageModel()->index(0, 0)).toInt(), 1);
    }

    void usagesOfTheSameBaseNameArePrefilled()
    {
        db.addMedium(article, 4, QStringLiteral("KMZ"), QStringLiteral("JPG"), QStringLiteral("photo.jpg"));
        loadTarget();
        OrveloItem usage;
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const int usageDef = manager->dataDefNo(QStringLiteral("MedienVerwendung"));
        usage.setDataDef(manager->dataDefById(usageDef));
        usage.setValue(QStringLiteral("LanguageId"), 2);
        usage.setValue(QStringLiteral("Seq"), 1);
        usage.setValue(QStringLiteral("MedienSeq"), 4);
        usage.setValue(QStringLiteral("FREITEXT"), QStringLiteral("übernommen"));
        // The usage is put into the model only, after loadTarget() since a reload would replace
        // the item. So storedUsages() below shows just what the import wrote.
        target->item(0)->setList(usageDef, {usage});
        // photo.png shares the base name with photo.jpg but not the file name, so it counts as a
        // new picture and takes over the usage; other.png gets nothing.
        auto d = dialog({drop(QStringLiteral("photo.png")), drop(QStringLiteral("other.png"))});
        selectPicture(*d, 0);
        QCOMPARE(d->usageModel()->rowCount(), 1);
        QCOMPARE(d->usageModel()->data(d->usageModel()->index(0, 1)).toString(), QStringLiteral("übernommen"));
        selectPicture(*d, 1);
        QCOMPARE(d->usageModel()->rowCount(), 0);
        MessageBoxCloser boxes;
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        // Renumbered for the new picture (sequence 5).
        QCOMPARE(storedUsages(), QStringList {QStringLiteral("5/1 2 übernommen ")});
    }

    void failedRowLeavesNothing()
    {
        // A row of the next sequence exists in the table, not in the model.
        db.addMedium(article, 2, QStringLiteral("KMZ"), QStringLiteral("JPG"), QStringLiteral("versteckt.jpg"));
        // init() loaded the target before that row was added, so the dialog sees no media and
        // picks sequence 2, which the table already holds.
        auto d = dialog({drop(QStringLiteral("neu.png"))});
        enterUsages(*d, 0, {{1, QStringLiteral("x"), {}, {}}});
        MessageBoxCloser boxes;
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("Error|")), qPrintable(boxes.boxes.first()));
        QVERIFY(d->result() != int(QDialog::Accepted));
        QVERIFY(!QFileInfo::exists(media + QStringLiteral("/neu.png")));
        QCOMPARE(storedSources(), QStringList {QStringLiteral("2 versteckt.jpg")});
        QCOMPARE(storedUsages(), QStringList());
        // The target model gains no row, and the picture is still listed in the dialog after the
        // failure.
        QCOMPARE(target->rowCount(), 0);
        QCOMPARE(d->imageModel()->rowCount(), 1);
    }

    void otherTargetWritesNothing()
    {
        // Declared before the dialog so that it outlives it.
        QStandardItemModel other;
        auto d = dialog({drop(QStringLiteral("a.png"))});
        // Replaces the target dialog() has set. A model of another type is no error: the dialog is
        // accepted, but neither rows nor files are written.
        d->setTargetModel(&other);
        d->findChild<QPushButton *>(QStringLiteral("btImport"))->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(storedSources(), QStringList());
        QVERIFY(!QFileInfo::exists(media + QStringLiteral("/a.png")));
    }
};

IV_TEST_CLASS(TestImageImport)
#include "tst_image_import.moc"
