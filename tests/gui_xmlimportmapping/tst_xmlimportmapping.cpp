// The XML import mapping view opened by the main window's action: the
// exchange schema's element tree beside the article data definition's
// fields, nothing to press but Cancel, built afresh on every opening.

#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "app/mainwindow/MainWindow.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"
#include "gui/importtools/FormXMLImportMapping.h"
#include "gui/importtools/XMLImportProfileDialog.h"
#include "xml/XsdModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// The child row of parent whose column 0 reads name, or whose column 1
// (the schema's kind) reads kind when name is empty.
QModelIndex childRow(const QAbstractItemModel *model, const QModelIndex &parent, const QString &name,
                     const QString &kind = QString())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!name.isEmpty() ? index.data().toString() == name
                            : model->index(row, 1, parent).data().toString() == kind)
            return index;
    }
    return QModelIndex();
}

// The row of a schema path: "ORVELOXML/:complexType/:sequence/ARTIKEL", a
// step ":kind" picks a nameless node by its kind.
QModelIndex schemaRow(const QAbstractItemModel *model, const QString &path)
{
    QModelIndex at;
    for (const QString &step : path.split(QLatin1Char('/'))) {
        at = step.startsWith(QLatin1Char(':')) ? childRow(model, at, QString(), step.mid(1))
                                               : childRow(model, at, step);
        if (!at.isValid())
            return at;
    }
    return at;
}

// The proxy row of a field path ("article,EAN"), depth first.
QModelIndex fieldRow(const QAbstractItemModel *model, const QString &path, const QModelIndex &parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(OV_DataDefinitionItem::FieldNamePath).toStringList().join(QLatin1Char(',')) == path)
            return index;
        const QModelIndex found = fieldRow(model, path, index);
        if (found.isValid())
            return found;
    }
    return QModelIndex();
}

// Triggers the window's menu entry and runs look on the dialog while it is
// open; the dialog is closed afterwards by close (Cancel when empty).
// Returns whether the entry was offered and the dialog seen.
bool whileOpen(MainWindow *window, const std::function<void(XMLImportProfileDialog *)> &look,
               const std::function<void(XMLImportProfileDialog *)> &close = {})
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<XMLImportProfileDialog *>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        seen = true;
        poll.stop();
        look(dialog);
        if (close)
            close(dialog);
        else
            dialog->findChild<QAbstractButton *>(QStringLiteral("btCancelImportMapping"))->click();
        // A close that did not end the loop: end it so the test goes on.
        if (dialog->isVisible())
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    });
    // The entry as the Configuration › Import menu offers it.
    QAction *entry = nullptr;
    if (auto *menu = window->findChild<QMenu *>(QStringLiteral("menuImport_2")))
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("XML Import Profiles"))
                entry = action;
    if (!entry || !entry->isVisible() || !entry->isEnabled())
        return false;
    poll.start(10);
    entry->trigger();
    return seen;
}

} // namespace

class TestXmlImportMapping : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("xmlmap")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
    }
    void cleanupTestCase()
    {
        window.reset();
    }

    void schemaTreeShowsTheExchangeFormat_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::newRow("root element") << "ORVELOXML" << "complexType";
        QTest::newRow("nameless type kept") << "ORVELOXML/:complexType" << "complexType";
        QTest::newRow("nameless sequence kept") << "ORVELOXML/:complexType/:sequence" << "sequence";
        QTest::newRow("article element") << "ORVELOXML/:complexType/:sequence/ARTIKEL" << "element";
        QTest::newRow("type expanded below its element")
            << "ORVELOXML/:complexType/:sequence/ARTIKEL/ARTIKELType" << "complexType";
    }
    void schemaTreeShowsTheExchangeFormat()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QString seenKind;
        int below = -1;
        QVERIFY(whileOpen(window.get(), [&](XMLImportProfileDialog *dialog) {
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("tvXMLObjTreeView"));
            const QModelIndex row = schemaRow(view->model(), path);
            seenKind = row.siblingAtColumn(1).data().toString();
            below = view->model()->rowCount(row);
        }));
        QCOMPARE(seenKind, kind);
        // Every step of the path leads somewhere: the expansion kept its nodes.
        QVERIFY(below > 0);
    }

    void targetTreeShowsTheArticleFields_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("definition") << "article";
        QTest::newRow("key field") << "article,EAN";
        QTest::newRow("text field") << "article,ARTIKELNAME";
    }
    void targetTreeShowsTheArticleFields()
    {
        QFETCH(QString, path);
        bool found = false;
        bool sequenceHidden = false;
        QVERIFY(whileOpen(window.get(), [&](XMLImportProfileDialog *dialog) {
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("tvXMLInternalMapping"));
            QVERIFY(qobject_cast<OV_MapImportDataProxyModel *>(view->model()));
            found = fieldRow(view->model(), path).isValid();
            sequenceHidden = view->isColumnHidden(4) && !view->isColumnHidden(0);
        }));
        QVERIFY(found);
        QVERIFY(sequenceHidden);
    }

    // A viewer: Cancel is the only button, the schema row stays empty and
    // neither tree takes an edit or a drop.
    void nothingPretendsToAct()
    {
        QStringList buttons;
        QString schemaText = QStringLiteral("unread");
        bool readOnly = false;
        QList<QAbstractItemView::EditTriggers> triggers;
        QList<QAbstractItemView::DragDropMode> dragModes;
        QVERIFY(whileOpen(window.get(), [&](XMLImportProfileDialog *dialog) {
            dialog->show();
            dialog->findChild<QTreeView *>(QStringLiteral("tvXMLObjTreeView"))->expandToDepth(4);
            dialog->findChild<QTreeView *>(QStringLiteral("tvXMLInternalMapping"))->expandToDepth(0);
            IvTest::shoot(dialog, "xml-import-mapping.png");
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                if (button->isVisible())
                    buttons << button->objectName();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            schemaText = edit->text();
            readOnly = edit->isReadOnly();
            for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
                triggers << view->editTriggers();
                dragModes << view->dragDropMode();
            }
        }));
        QCOMPARE(buttons, QStringList{QStringLiteral("btCancelImportMapping")});
        QCOMPARE(schemaText, QString());
        QVERIFY(readOnly);
        QCOMPARE(triggers.size(), 2);
        for (const auto t : triggers)
            QCOMPARE(t, QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
        for (const auto m : dragModes)
            QCOMPARE(m, QAbstractItemView::NoDragDrop);
    }

    void closesAndIsDestroyed_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window close") << false;
    }
    void closesAndIsDestroyed()
    {
        QFETCH(bool, byCancel);
        QPointer<XMLImportProfileDialog> opened;
        Qt::WindowFlags flags;
        bool closedByItself = false;
        auto close = [&](XMLImportProfileDialog *dialog) {
            if (byCancel)
                dialog->findChild<QAbstractButton *>(QStringLiteral("btCancelImportMapping"))->click();
            else
                dialog->close();
            closedByItself = !dialog->isVisible();
        };
        QVERIFY(whileOpen(window.get(), [&](XMLImportProfileDialog *dialog) {
            opened = dialog;
            flags = dialog->windowFlags();
        }, close));
        QVERIFY(closedByItself);
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(opened.isNull());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A second opening builds both trees again from the schema and the
    // data definition: the first one's expansion does not empty them.
    void openedTwiceBuildsAfresh()
    {
        QList<int> schemaRows;
        QList<int> targetRows;
        QList<const QObject *> forms;
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(whileOpen(window.get(), [&](XMLImportProfileDialog *dialog) {
                FormXMLImportMapping *form = dialog->mappingForm();
                forms << form;
                const QAbstractItemModel *schema = form->schemaModel();
                const QModelIndex type = schemaRow(schema, QStringLiteral("ORVELOXML/:complexType/:sequence/ARTIKEL/ARTIKELType"));
                schemaRows << (type.isValid() ? schema->rowCount(type) : -1);
                const QModelIndex article = fieldRow(form->targetProxy(), QStringLiteral("article"));
                targetRows << (article.isValid() ? form->targetProxy()->rowCount(article) : -1);
            }));
        }
        QCOMPARE(schemaRows.size(), 2);
        QVERIFY(schemaRows.at(0) > 0);
        QCOMPARE(schemaRows.at(1), schemaRows.at(0));
        QVERIFY(targetRows.at(0) > 0);
        QCOMPARE(targetRows.at(1), targetRows.at(0));
    }
};

IV_TEST_CLASS(TestXmlImportMapping)
#include "tst_xmlimportmapping.moc"
