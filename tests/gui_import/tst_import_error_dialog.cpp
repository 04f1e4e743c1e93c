// The import error list: errors or plain texts, the change log read on each
// "Load log", the imported file's text.

#include "TestMain.h"

#include "gui/import/ImportErrorDialog.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

QStringList shownRow(const QTreeView *view, int row)
{
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestImportErrorDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The errors in the columns EAN, object, field, message, two empty id
    // columns, offset, line, column; the texts afterwards replace them.
    void errorsThenTexts()
    {
        ImportErrorDialog dialog;
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("tvErrors"));
        QVERIFY(view);
        OV_ImportError error(QStringLiteral("Prüfziffer falsch ❌"), 3, QStringLiteral("4006381333931"));
        error.setObjectText(QStringLiteral("ARTIKEL/PREIS"));
        error.setFieldName(QStringLiteral("PREIS"));
        error.setValue(OV_ImportError::FieldId1, QStringLiteral("id-1"));
        error.setValue(OV_ImportError::FieldLineNumber, 12);
        error.setValue(OV_ImportError::FieldColumnNumber, 4);
        error.setValue(OV_ImportError::FieldCharacterOffset, 311);
        dialog.setErrors({error});
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(shownRow(view, 0), (QStringList{"4006381333931", "ARTIKEL/PREIS", "PREIS", "Prüfziffer falsch ❌", "",
                                                 "", "311", "12", "4"}));
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QString());

        dialog.setMessages({QStringLiteral("Feld „A B“ ist kein Bezeichner"), QStringLiteral("ਦੂਜੀ ਗਲਤੀ")});
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(view->model()->columnCount(), 1);
        QCOMPARE(shownRow(view, 1), QStringList{QStringLiteral("ਦੂਜੀ ਗਲਤੀ")});
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("edChangedItems"));
        QVERIFY(tabs);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // "Load log" reads the change log again on each press; without a path
    // or file it does nothing. The import file's text ends at a NUL and
    // keeps long lines whole.
    void changeLogAndImportFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImportErrorDialog dialog;
        auto *load = dialog.findChild<QPushButton *>(QStringLiteral("btLoadLog"));
        auto *log = dialog.findChild<QTextEdit *>(QStringLiteral("teChangedItems"));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbChangedLog"));
        auto *file = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edImportFile"));
        QVERIFY(load && log && label && file);
        QCOMPARE(label->text(), QStringLiteral("Changed items"));
        load->click();
        QCOMPARE(log->toPlainText(), QString());

        const QString logPath = dir.filePath(QStringLiteral("Änderungen 🧾.log"));
        dialog.setChangeLogFile(logPath);
        QCOMPARE(label->text(), logPath);
        load->click();
        QCOMPARE(log->toPlainText(), QString());
        QVERIFY(writeBytes(logPath, "erste Zeile\n"));
        load->click();
        QCOMPARE(log->toPlainText(), QStringLiteral("erste Zeile\n"));
        QVERIFY(writeBytes(logPath, "erste Zeile\nzweite Zeile ü\n"));
        load->click();
        QCOMPARE(log->toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile ü\n"));

        QVERIFY(!dialog.loadImportFile(dir.filePath(QStringLiteral("fehlt.csv"))));
        QCOMPARE(file->toPlainText(), QString());
        const QString csv = dir.filePath(QStringLiteral("lieferung.csv"));
        const QByteArray longLine = QByteArray(3000, 'x');
        QVERIFY(writeBytes(csv, "EAN;TEXT1\n" + longLine + "\nSchlu\xc3\x9f" + QByteArray(1, '\0') + "dahinter"));
        QVERIFY(dialog.loadImportFile(csv));
        QCOMPARE(file->toPlainText(), QString::fromUtf8("EAN;TEXT1\n" + longLine + "\nSchluß"));
        QCOMPARE(file->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
};

IV_TEST_CLASS(TestImportErrorDialog)
#include "tst_import_error_dialog.moc"
