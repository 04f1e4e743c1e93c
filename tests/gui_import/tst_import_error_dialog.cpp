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

// Reads the display text of each column in a top-level row. Empty cells stay in the list as empty
// strings, so positions match the columns.
QStringList shownRow(const QTreeView *view, int row)
{
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells;
}

// Replaces whatever the file held before. False means that it could not be opened or that fewer
// bytes were taken than given; the file is closed on return, before the dialog reads it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each slot builds its own dialog and finds the widgets by object name, so the slots do not depend
// on each other, but the names are part of what is tested.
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
        // Set on purpose: the two id cells are expected to stay empty even when the error carries
        // an id.
        error.setValue(OV_ImportError::FieldId1, QStringLiteral("id-1"));
        error.setValue(OV_ImportError::FieldLineNumber, 12);
        error.setValue(OV_ImportError::FieldColumnNumber, 4);
        // The offset is set last but shown before line and column, so the row ends with 311, 12,
        // 4.
        error.setValue(OV_ImportError::FieldCharacterOffset, 311);
        dialog.setErrors({error});
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(shownRow(view, 0), (QStringList{"4006381333931", "ARTIKEL/PREIS", "PREIS", "Prüfziffer falsch ❌", "",
                                                 "", "311", "12", "4"}));
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QString());

        // Goes from one row with nine columns to two rows with one column. The model is asked from
        // the view again each time, so the checks also hold if the dialog sets a new one.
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
        // No path is set yet, so the press must leave the log empty.
        load->click();
        QCOMPARE(log->toPlainText(), QString());

        const QString logPath = dir.filePath(QStringLiteral("Änderungen 🧾.log"));
        // Setting the path changes the label at once, even though the file does not exist; the
        // press after it still shows nothing.
        dialog.setChangeLogFile(logPath);
        QCOMPARE(label->text(), logPath);
        load->click();
        QCOMPARE(log->toPlainText(), QString());
        QVERIFY(writeBytes(logPath, "erste Zeile\n"));
        load->click();
        QCOMPARE(log->toPlainText(), QStringLiteral("erste Zeile\n"));
        // The whole file is written anew with one more line. Adding to the shown text instead of
        // replacing it would show "erste Zeile" twice.
        QVERIFY(writeBytes(logPath, "erste Zeile\nzweite Zeile ü\n"));
        load->click();
        QCOMPARE(log->toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile ü\n"));

        // A missing file gives false and leaves the text empty.
        QVERIFY(!dialog.loadImportFile(dir.filePath(QStringLiteral("fehlt.csv"))));
        QCOMPARE(file->toPlainText(), QString());
        const QString csv = dir.filePath(QStringLiteral("lieferung.csv"));
        const QByteArray longLine = QByteArray(3000, 'x');
        // The NUL is added as a QByteArray of length one, because a plain string literal would end
        // at it. The text behind it must not appear, while the line of 3000 characters must come
        // through unbroken.
        QVERIFY(writeBytes(csv, "EAN;TEXT1\n" + longLine + "\nSchlu\xc3\x9f" + QByteArray(1, '\0') + "dahinter"));
        QVERIFY(dialog.loadImportFile(csv));
        QCOMPARE(file->toPlainText(), QString::fromUtf8("EAN;TEXT1\n" + longLine + "\nSchluß"));
        QCOMPARE(file->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // The source file is decoded by the code page it was imported with; a
    // byte-order mark wins, no or an unknown name means UTF-8.
    void importFileInItsCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("shown");

        // The bytes FC and E4 are "ü" and "ä" in Latin-1 but not valid UTF-8 here, so decoding
        // with the wrong code page would show.
        QTest::newRow("Latin-1") << QByteArray("GTIN;Name\n1;M\xfcller K\xe4se\n") << QStringLiteral("ISO-8859-1")
                                 << QStringLiteral("GTIN;Name\n1;Müller Käse\n");
        // Byte 80 is the euro sign in Windows-1252 and a control character in ISO-8859-1, which
        // tells the two apart.
        QTest::newRow("Windows-1252 euro") << QByteArray("5 \x80") << QStringLiteral("Windows-1252")
                                           << QStringLiteral("5 €");
        // The literal is split because "e" is a hex digit and would otherwise be read as part of
        // the escape before it.
        QTest::newRow("no code page: UTF-8") << QByteArray("Stra\xc3\x9f" "e") << QString() << QStringLiteral("Straße");
        // EF BB BF is the UTF-8 mark. Read as ISO-8859-1, the two bytes after it would show as two
        // characters instead of "ü", and the mark itself must not be shown.
        QTest::newRow("byte-order mark wins") << QByteArray("\xef\xbb\xbf\xc3\xbc") << QStringLiteral("ISO-8859-1")
                                              << QStringLiteral("ü");
    }

    void importFileInItsCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quelle.csv"));
        QVERIFY(writeBytes(path, bytes));
        ImportErrorDialog dialog;
        QVERIFY(dialog.loadImportFile(path, codePage));
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("edImportFile"))->toPlainText(), shown);
    }

    // At most the first 5 MB show, with a note below them when more follow.
    void importFileCutAtItsLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("cut");
        // The limit is inclusive: 5242880 bytes show in full without a note, and 5242881 bytes
        // lose the last one and get the note.
        QTest::newRow("exactly the limit") << ImportErrorDialog::shownFileBytes << false;
        QTest::newRow("one byte more") << ImportErrorDialog::shownFileBytes + 1 << true;
    }

    void importFileCutAtItsLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, cut);
        // Fixes the number itself, since the data rows are built from the same constant and would
        // follow any change to it.
        QCOMPARE(ImportErrorDialog::shownFileBytes, qint64(5 * 1024 * 1024));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gross.csv"));
        QByteArray bytes(size, 'a');
        // A newline at index 99, 199 and so on makes lines of 99 letters, so the editor does not
        // get one line of 5 MB.
        for (qint64 i = 99; i < size; i += 100)
            bytes[i] = '\n';
        QVERIFY(writeBytes(path, bytes));
        ImportErrorDialog dialog;
        QVERIFY(dialog.loadImportFile(path));
        const QString text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edImportFile"))->toPlainText();
        const QString note = QStringLiteral("\n(Only the first 5 MB of the file are shown.)");
        // The bytes are plain ASCII, so one byte is one character and the sizes below can be
        // compared directly. For the smaller file this is the whole content.
        const QString head = QString::fromLatin1(bytes.left(ImportErrorDialog::shownFileBytes));
        // Length, beginning and end together leave room for nothing but the head and, when cut,
        // the note.
        QCOMPARE(text.size(), head.size() + (cut ? note.size() : 0));
        QVERIFY(text.startsWith(head));
        QCOMPARE(text.endsWith(note), cut);
    }
};

IV_TEST_CLASS(TestImportErrorDialog)
#include "tst_import_error_dialog.moc"
