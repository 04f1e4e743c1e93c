// The care-status legend: sixteen states with a tick or a cross per data
// group, as read from the built-in file and drawn by its delegate; one
// window that closing only hides.

#include "TestMain.h"

#include "gui/articletools/PflegestatusDialog.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Each slot builds its own model or dialog, so no state passes from one test to the next. The
// model checks go through the delegate's static markOf(), which gives text, colour and weight
// without painting, so no window is needed until closeHides().
class TestCareStatusLegend : public QObject
{
    Q_OBJECT

    // "x" or the tick per flag column of a row, as the delegate draws it.
    static QString marksOf(const QAbstractItemModel *model, int row)
    {
        // Joins the delegate's texts left to right, so the result can be compared with one short
        // string. A column for which the delegate gives no text adds nothing, and the string gets
        // shorter than four characters.
        QString marks;
        // Column 0 holds the status number, so the flags start at 1.
        for (int column = 1; column < model->columnCount(); ++column)
            marks += OV_PflegestatusLegendeDelegate::markOf(model->index(row, column)).text;
        return marks;
    }

private Q_SLOTS:
    void legendRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("marks");
        const QString tick = QStringLiteral("\u2713");
        // The marks stand in header order: Mediendaten, Medientexte, Sachmerkmale, KlassenIDs. In
        // the rows chosen here they match the status written with four binary digits, a tick for
        // 1: status 5 is 0101 and gives cross, tick, cross, tick; status 8 is 1000 and gives one
        // tick in front.
        QTest::newRow("0: four crosses") << 0 << "0" << QStringLiteral("xxxx");
        QTest::newRow("1: class ids") << 1 << "1" << QStringLiteral("xxx") + tick;
        QTest::newRow("5: media texts and class ids") << 5 << "5" << QStringLiteral("x") + tick + "x" + tick;
        QTest::newRow("8: media data") << 8 << "8" << tick + QStringLiteral("xxx");
        QTest::newRow("10: media data and properties") << 10 << "10" << tick + "x" + tick + "x";
        QTest::newRow("15: four ticks") << 15 << "15" << tick + tick + tick + tick;
    }
    void legendRows()
    {
        QFETCH(int, row);
        QFETCH(QString, status);
        QFETCH(QString, marks);
        // No load() is called, so the sixteen rows must be there from construction alone.
        PflegestatusTableModel model;
        QCOMPARE(model.rowCount(), 16);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.index(row, 0).data().toString(), status);
        // In column 0 the delegate must pass the number through as text; treated like a flag,
        // status 1 would turn into a tick.
        QCOMPARE(OV_PflegestatusLegendeDelegate::markOf(model.index(row, 0)).text, status);
        QCOMPARE(marksOf(&model, row), marks);
    }

    // A tick is green, a cross red, both bold; the status black.
    void colours()
    {
        PflegestatusTableModel model;
        // Row 0 has only crosses and row 15 only ticks, so these cells give one sample of each
        // mark.
        const auto cross = OV_PflegestatusLegendeDelegate::markOf(model.index(0, 1));
        const auto tick = OV_PflegestatusLegendeDelegate::markOf(model.index(15, 4));
        const auto status = OV_PflegestatusLegendeDelegate::markOf(model.index(3, 0));
        QCOMPARE(cross.colour, QColor(200, 20, 20));
        QCOMPARE(tick.colour, QColor(20, 200, 20));
        QCOMPARE(status.colour, QColor(0, 0, 0));
        QVERIFY(cross.bold && tick.bold && !status.bold);
    }

    // The header names the groups; the rows carry no numbers of their own.
    void headers()
    {
        PflegestatusTableModel model;
        QStringList texts;
        for (int section = 0; section < model.columnCount(); ++section)
            texts << model.headerData(section, Qt::Horizontal).toString();
        QCOMPARE(texts, QStringList({"Status", "Mediendaten", "Medientexte", "Sachmerkmale", "KlassenIDs"}));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        // A valid check state would make a Qt view draw its own check box beside the delegate's
        // mark.
        QVERIFY(!model.index(0, 1).data(Qt::CheckStateRole).isValid());
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    }

    // A short row shows nothing in its missing columns; text that is no
    // number reads as 0; a missing file leaves the legend empty.
    void otherFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("marks");
        // The first line is the header and gives no row, whatever it contains. The row after it
        // has the status and two flags, so two ticks come out and the last two columns add
        // nothing.
        QTest::newRow("short row") << QByteArray("h\r\n7;1;1") << 1 << "7" << QStringLiteral("\u2713\u2713");
        // Only 1 counts as set: the flags 0, 2, 1, 0 give cross, cross, tick, cross.
        QTest::newRow("no number") << QByteArray("h\r\nzwei;0;2;1;0") << 1 << "0" << QStringLiteral("xx\u2713x");
        QTest::newRow("header only") << QByteArray("h") << 0 << QString() << QString();
    }
    void otherFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, rows);
        QFETCH(QString, status);
        QFETCH(QString, marks);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("legend.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes, so load() finds the whole content on disk.
        file.close();
        PflegestatusTableModel model;
        model.load(path);
        QCOMPARE(model.rowCount(), rows);
        if (rows > 0) {
            QCOMPARE(model.index(0, 0).data().toString(), status);
            QCOMPARE(marksOf(&model, 0), marks);
        }
        // The model is used again on purpose: where the first file gave a row, a failed load has
        // to remove it, not keep the old legend.
        model.load(dir.filePath(QStringLiteral("missing.csv")));
        QCOMPARE(model.rowCount(), 0);
    }

    // Modeless; Close hides it, so it shows again as it was.
    void closeHides()
    {
        QWidget parent;
        // The parent on the stack owns the dialog and deletes it at the end of the slot.
        auto *dialog = new PflegestatusDialog(&parent);
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Pflegestatus Legende"));
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("tvPflegestatus"));
        QVERIFY(view && view->model() == dialog->model());
        QVERIFY(qobject_cast<OV_PflegestatusLegendeDelegate *>(view->itemDelegate()));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The picture is taken only when the variable names a directory; processEvents() lets the
        // new column widths take effect before the grab.
        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            view->resizeColumnsToContents();
            QApplication::processEvents();
            QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/care-status-legend.png")));
        }
        // This size is the state that has to survive hiding. It is set after the picture, which
        // therefore shows the dialog as it opens.
        dialog->resize(640, 560);
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("pbClose"));
        QVERIFY(close);
        // A QPointer becomes null when its object is destroyed, so it is checked before the dialog
        // is used again after the click.
        QPointer<PflegestatusDialog> alive(dialog);
        close->click();
        QVERIFY(alive);
        QVERIFY(!dialog->isVisible());
        dialog->show();
        QCOMPARE(dialog->size(), QSize(640, 560));
    }
};

IV_TEST_CLASS(TestCareStatusLegend)
#include "tst_care_status_legend.moc"
