/*
 * Drives the add-article, reference and delete-list dialogs through their child widgets, found by
 * object name, and then compares message boxes, stored Article rows, emitted signals and the
 * dialog's visibility or result. init() clears the backend before each test and stores one article
 * in the pool, so the counts start at 1 for the pool and 0 for the assortment. A message box
 * blocks the call that opened it, so a BoxAnswerer has to be alive before that call; its timer
 * presses a button and records the text, which the test compares afterwards.
 */
#include "ArticleFixture.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/articlelist/DeleteArticlesDlg.h"
#include "gui/articlelist/addArticleDialog.h"
#include "gui/articlelist/selectAssortmentAddArticleDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

using namespace ArticleFixture;

namespace {

// Answers every message box that shows while it runs: the given button
// when the box has it, else OK; records each box's text.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton reply = QMessageBox::Yes)
        : m_answer(reply)
    {
        // The timer also fires inside the event loop that a message box runs while it is open, and
        // that is how a box gets answered although the test itself is waiting in a click or a
        // focus change.
        connect(&m_timer, &QTimer::timeout, this, [this]() { answer(); });
        m_timer.start(10);
    }
    QStringList texts;

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // A closed box can still be in the list of top-level widgets; skipping hidden ones
            // keeps its text from being recorded twice.
            if (!box || !box->isVisible())
                continue;
            texts.append(box->text());
            QAbstractButton *button = box->button(m_answer);
            // A Yes/No question gets the chosen answer, while a message that offers only OK is
            // closed with OK, so one answerer serves a question and the message that follows it.
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
        }
    }
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

} // namespace

// The add-article, reference and delete-list dialogs: each refuses bad
// input with its message and writes nothing then.
class TestArticleDialogs : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    QString problem;
    QUuid pool;
    QUuid assortment;

    int rows(const QUuid &assortmentId)
    {
        return backend.count(QStringLiteral("Article"), QStringLiteral(" WHERE AssortmentId = ?"), {assortmentId});
    }
    // Builds a new creation object for each call on the backend's articles, with the pool of the
    // current test set. The pointer is borrowed: the backend keeps ownership.
    OV_ArticleCreation creation()
    {
        OV_ArticleCreation made(backend.articles.get());
        made.setPoolAssortmentId(pool);
        return made;
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artdlg")); }
    void init()
    {
        IV_REQUIRE_READY(problem);
        backend.clear();
        const QUuid client = QUuid::createUuid();
        pool = backend.addAssortment(client);
        assortment = backend.addAssortment(client);
        // This one article makes poolRows 1 when nothing was written and 2 when an article was
        // added. The case "in the pool already" types the same GTIN.
        QCOMPARE(backend.store({article(pool, "4006381333931")}), QString());
    }
    void cleanupTestCase() { backend.tearDown(); }

    void addArticle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("toPool");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("poolRows");
        QTest::addColumn<int>("assortmentRows");
        const QString ask = QStringLiteral("Do you really want to add the new product?");
        // 4000000000013 is a valid GTIN: weighting its first twelve digits 1, 3, 1, 3 and so on
        // gives 4 + 1 * 3 = 7, and 3 fills that up to 10. With 4 as the last digit, as in the next
        // case, the check fails.
        QTest::newRow("no vendor code") << "4000000000013" << "" << false << int(QMessageBox::Yes)
                                        << QStringList{ask, "GTIN and Vendor Code can't be empty."} << 1 << 0;
        // The question takes the focus from the GTIN field, which then
        // tells what is wrong with it too (the boxes compare unordered).
        QTest::newRow("wrong check digit")
            << "4000000000014" << "V-1" << false << int(QMessageBox::Yes)
            << QStringList{ask, "Error while validating GTIN:\nInvalid check digit", "GTIN length invalid."} << 1 << 0;
        // With the letters dropped the field holds "4000", four digits, so the complaint is about
        // the length and not the check digit.
        QTest::newRow("letters are not typed")
            << "40a00b" << "V-1" << false << int(QMessageBox::Yes)
            << QStringList{ask, "Error while validating GTIN:\nInvalid length", "GTIN length invalid."} << 1 << 0;
        QTest::newRow("in the pool already") << "4006381333931" << "V-1" << false << int(QMessageBox::Yes)
                                             << QStringList{ask, "GTIN already exists."} << 1 << 0;
        QTest::newRow("answered no") << "4000000000013" << "V-1" << false << int(QMessageBox::No) << QStringList{ask}
                                     << 1 << 0;
        QTest::newRow("pool") << "4000000000013" << QString::fromUtf8("Mutter-\xF0\x9F\x94\xA9") << true
                              << int(QMessageBox::Yes) << QStringList{ask, "Product successfully added to pool."} << 2
                              << 0;
        // Adding to an assortment also puts the article in the pool: the pool goes from 1 to 2
        // rows and the assortment from 0 to 1.
        QTest::newRow("assortment") << "4000000000013" << "V-1" << false << int(QMessageBox::Yes)
                                    << QStringList{ask, "Product added successfully."} << 2 << 1;
    }
    void addArticle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, vendor);
        QFETCH(bool, toPool);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(int, poolRows);
        QFETCH(int, assortmentRows);
        addArticleDialog dialog;
        dialog.setArticleCreation(creation());
        dialog.setAssortmentId(toPool ? pool : assortment);
        QSignalSpy added(&dialog, &addArticleDialog::articleAdded);
        dialog.show();
        // Key events pass through the field's own input handling, which the letters case needs.
        // The vendor code is set with setText() because that also takes text which simulated keys
        // cannot type, such as the emoji.
        QTest::keyClicks(dialog.findChild<QLineEdit *>("ean_tb"), typed);
        dialog.findChild<QLineEdit *>("VendoProdNbr_tb")->setText(vendor);
        {
            BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
            dialog.findChild<QPushButton *>("add_tbn")->click();
            std::sort(answerer.texts.begin(), answerer.texts.end());
            std::sort(boxes.begin(), boxes.end());
            QCOMPARE(answerer.texts, boxes);
        }
        QCOMPARE(rows(pool), poolRows);
        QCOMPARE(rows(assortment), assortmentRows);
        // A new article shows in the pool count for both targets, so this one number tells whether
        // the dialog must have closed and emitted articleAdded once with the chosen assortment.
        const bool written = poolRows > 1;
        QCOMPARE(dialog.isVisible(), !written);
        QCOMPARE(added.count(), written ? 1 : 0);
        if (written)
            QCOMPARE(added.at(0).at(0).toUuid(), toPool ? pool : assortment);
    }

    // Leaving the GTIN field checks it and tells why it fails; it blocks
    // nothing.
    void gtinHint_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("valid") << "4006381333931" << QStringList();
        // The weighted sum of 400638133393 is 89, so the check digit has to be 1; the 2 typed here
        // is off by one.
        QTest::newRow("check digit") << "4006381333932"
                                     << QStringList{"Error while validating GTIN:\nInvalid check digit"};
        QTest::newRow("seven digits") << "1234567" << QStringList{"Error while validating GTIN:\nInvalid length"};
    }
    void gtinHint()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        addArticleDialog dialog;
        dialog.setArticleCreation(creation());
        dialog.show();
        // Focus changes reach the fields only in an active window, and the check under test hangs
        // on the GTIN field losing focus.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *ean = dialog.findChild<QLineEdit *>("ean_tb");
        ean->setFocus();
        QTest::keyClicks(ean, typed);
        BoxAnswerer answerer;
        dialog.findChild<QLineEdit *>("VendoProdNbr_tb")->setFocus();
        QCOMPARE(answerer.texts, boxes);
        QCOMPARE(rows(pool), 1);
    }

    void referenceArticles_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("made");
        // -1 leaves the combo box untouched. Row 0, the pool, is then the target, and it already
        // holds the chosen articles, so none is added.
        QTest::newRow("first row is the pool")
            << -1 << "" << "" << QStringList{"articles couldn't be added. Articles already exists in the chosen assormtent."}
            << 0;
        QTest::newRow("assortment chosen") << 1 << "" << "" << QStringList{"article added successfully."} << 2;
        QTest::newRow("reference text, digits only")
            << 1 << "12a3" << "123" << QStringList{"article added successfully."} << 2;
    }
    void referenceArticles()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, boxes);
        QFETCH(int, made);
        // With the article from init() the pool now holds two, which is the 2 expected in the
        // "made" column.
        const Orvelo_Artikel second = article(pool, "4000000000013");
        QCOMPARE(backend.store({second}), QString());
        QStandardItemModel assortments(0, 2);
        for (const auto &entry : QList<std::pair<QUuid, QString>>{{pool, "POOL"}, {assortment, "Sortiment \u00e4"}}) {
            auto *id = new QStandardItem;
            id->setData(entry.first, selectAssortmentAddArticleDialog::assortmentIdRole);
            assortments.appendRow({id, new QStandardItem(entry.second)});
        }
        QList<Orvelo_Artikel> poolRows;
        backend.articles->select(poolRows, {pool}, Orvelo_Artikel_Db_Object::WhereAssortment);
        QHash<QUuid, QString> chosen;
        for (const Orvelo_Artikel &item : std::as_const(poolRows))
            chosen.insert(item.id(), item.ean());
        QCOMPARE(chosen.size(), 2);
        selectAssortmentAddArticleDialog dialog;
        dialog.setArticleCreation(creation());
        dialog.setAssortmentModel(&assortments);
        dialog.setArticles(chosen);
        QCOMPARE(dialog.targetAssortmentId(), pool);
        QSignalSpy added(&dialog, &selectAssortmentAddArticleDialog::articlesAdded);
        dialog.show();
        if (row >= 0)
            dialog.findChild<QComboBox *>("AssortmentCb")->setCurrentIndex(row);
        QTest::keyClicks(dialog.findChild<QLineEdit *>("ReferenceAssortment_tb"), typed);
        {
            BoxAnswerer answerer;
            dialog.findChild<QPushButton *>("add_btn")->click();
            QCOMPARE(answerer.texts, boxes);
        }
        QCOMPARE(rows(assortment), made);
        QCOMPARE(added.count(), made > 0 ? 1 : 0);
        QCOMPARE(dialog.isVisible(), made == 0);
        if (made > 0) {
            // An empty reference is expected as NULL, which needs IS NULL: in SQL a comparison
            // with = finds no NULL rows. Either query must count as many rows as were made.
            QCOMPARE(backend.count(QStringLiteral("Article"),
                                   stored.isEmpty() ? QStringLiteral(" WHERE AssortmentId = ? AND URSPRUNGSSORTIMENT IS NULL")
                                                    : QStringLiteral(" WHERE AssortmentId = ? AND URSPRUNGSSORTIMENT = ?"),
                                   stored.isEmpty() ? QVariantList{assortment} : QVariantList{assortment, stored}),
                     made);
        }
    }

    void deleteList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("delete products") << "btDeleteArticles" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "btCancel" << int(QDialog::Rejected);
        QTest::newRow("window closed") << "" << int(QDialog::Rejected);
    }
    void deleteList()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        // Model and delegate are declared before the dialog, so they outlive the view that points
        // to them.
        QStandardItemModel model(2, 3);
        QStyledItemDelegate names;
        DeleteArticlesDlg dialog;
        dialog.setModel(&model);
        auto *view = dialog.findChild<QTreeView *>("tvArticles");
        QCOMPARE(view->model(), &model);
        dialog.setAssortmentColumn(-1, &names);
        QCOMPARE(view->itemDelegateForColumn(1), nullptr);
        dialog.setAssortmentColumn(1, &names);
        QCOMPARE(view->itemDelegateForColumn(1), &names);
        // exec() blocks, so the click is queued and runs once its event loop has started.
        // Capturing by reference works because exec() returns before this function does.
        QTimer::singleShot(0, &dialog, [&]() {
            if (button.isEmpty())
                dialog.close();
            else
                dialog.findChild<QPushButton *>(button)->click();
        });
        QCOMPARE(dialog.exec(), result);
    }
};

IV_TEST_CLASS(TestArticleDialogs)
#include "tst_article_dialogs.moc"
