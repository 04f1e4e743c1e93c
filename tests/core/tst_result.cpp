// The one result type: a value or the error that stopped it.

#include "TestMain.h"

#include "core/items/OV_Result.h"

#include <QTest>

#include <memory>

namespace {

// A percentage from its text: the kind of operation the result type serves.
OV_Result<int> percentOf(const QString &text)
{
    bool ok = false;
    // toInt() returns 0 on failure, which is also a valid percentage, so only the flag tells them
    // apart. It is false for empty text and for numbers too large for int as well.
    const int value = text.toInt(&ok);
    if (!ok)
        return OV_ResultError(QStringLiteral("not a number: %1").arg(text), text, 3);
    // Both ends belong to the range: 0 and 100 pass, 101 fails. This error is given neither detail
    // nor code, so the test can see the defaults.
    if (value < 0 || value > 100)
        return OV_ResultError(QStringLiteral("out of range: %1").arg(value));
    return value;
}

// Drops the number and keeps only success or failure. The error of an OV_Result<int> can be
// returned as an OV_Result<>, because the error type does not depend on the value type.
OV_Result<> checkPercent(const QString &text)
{
    const OV_Result<int> percent = percentOf(text);
    if (!percent)
        return percent.error();
    return {};
}

// The value type cannot be copied, so this only compiles if the result takes its value by move.
OV_Result<std::unique_ptr<QString>> ownedText(const QString &text)
{
    if (text.isEmpty())
        return OV_ResultError(QStringLiteral("empty"));
    return std::make_unique<QString>(text);
}

} // namespace

class TestResult : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valueOrError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("code");
        QTest::newRow("value") << QStringLiteral("42") << true << 42 << QString() << QString() << 0;
        QTest::newRow("zero is a value") << QStringLiteral("0") << true << 0 << QString() << QString() << 0;
        QTest::newRow("error with detail and code") << QStringLiteral("x") << false << -1
                                                    << QStringLiteral("not a number: x") << QStringLiteral("x") << 3;
        // "101" parses as a number and fails only at the range check: the detail stays empty and
        // the code is the default one.
        QTest::newRow("error with the default code") << QStringLiteral("101") << false << -1
                                                     << QStringLiteral("out of range: 101") << QString()
                                                     << int(OV_Error::WorkerErrorCode);
    }
    void valueOrError()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(int, code);

        const OV_Result<int> result = percentOf(text);
        QCOMPARE(result.ok(), ok);
        QCOMPARE(bool(result), ok);
        // The fallback -1 lies outside 0 to 100, so it cannot be mistaken for a parsed value, not
        // even in the row for 0.
        QCOMPARE(result.value_or(-1), value);
        // errorMessage() may be asked on success too and is then empty; error() is read only in
        // the failure branch below.
        QCOMPARE(result.errorMessage(), message);
        if (ok) {
            QCOMPARE(*result, value);
        } else {
            QCOMPARE(result.error().message(), message);
            QCOMPARE(result.error().detail(), detail);
            QCOMPARE(result.error().code(), code);
        }

        // The void result passes the same error on unchanged.
        const OV_Result<> checked = checkPercent(text);
        QCOMPARE(checked.ok(), ok);
        QCOMPARE(checked.errorMessage(), message);
        if (!ok)
            QCOMPARE(checked.error().code(), code);
    }

    // A copy keeps its own value; the error survives copying and assignment.
    void copies()
    {
        OV_Result<QString> first = QStringLiteral("a");
        OV_Result<QString> second = first;
        // Changes the copy in place. If both results shared one string, first would read "ab" as
        // well.
        second.value() += QLatin1Char('b');
        QCOMPARE(*first, QStringLiteral("a"));
        QCOMPARE(*second, QStringLiteral("ab"));
        QCOMPARE(second->size(), 2);

        // Assigning an error replaces the value held, and the later assignment from first replaces
        // the error again, so a result can change sides in both directions.
        second = OV_ResultError(QStringLiteral("gone"));
        QVERIFY(!second);
        QCOMPARE(second.error().message(), QStringLiteral("gone"));
        second = first;
        QCOMPARE(second.value(), QStringLiteral("a"));

        OV_Result<> failed = OV_ResultError(QStringLiteral("failed"));
        const OV_Result<> kept = failed;
        // The copy was taken before this assignment and must keep its message although the source
        // is now a success.
        failed = OV_Result<>();
        QVERIFY(failed.ok());
        QCOMPARE(kept.errorMessage(), QStringLiteral("failed"));
    }

    // A value that can only move is handed out by moving the result.
    void moveOnlyValue()
    {
        OV_Result<std::unique_ptr<QString>> owned = ownedText(QStringLiteral("kept"));
        QVERIFY(owned.ok());
        // Calling value() on the moved result hands the pointer out. Without std::move it would
        // have to be copied, which unique_ptr forbids. Ownership is then with text, and owned is
        // not read again.
        const std::unique_ptr<QString> text = std::move(owned).value();
        QVERIFY(text);
        QCOMPARE(*text, QStringLiteral("kept"));

        const OV_Result<std::unique_ptr<QString>> none = ownedText(QString());
        QVERIFY(!none.has_value());
        QCOMPARE(none.errorMessage(), QStringLiteral("empty"));
    }
};

IV_TEST_CLASS(TestResult)
#include "tst_result.moc"
