/*
 * Checks the null test, the three-way comparison and the wildcard translation of Qt5Compat against
 * fixed tables. Qt Test runs each _data slot first and then calls the slot of the same name once
 * per row, so column names and types have to match the QFETCH lines there. The rows carry the
 * expected results, and the test slots add checks that hold for all rows, such as a swapped
 * comparison giving the opposite sign. No state passes from one test to the next.
 */
#include "TestMain.h"

#include "core/QtCompat.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QUuid>

class TestQtCompat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isNull_data()
    {
        // kept: what an item keeps when the value is written.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("kept");
        // Kept is not the opposite of null: an invalid variant is null and not kept, while the
        // null strings below are null and still kept. In this table a value that is not null is
        // always kept.
        QTest::newRow("invalid") << QVariant() << true << false;
        QTest::newRow("null string") << QVariant(QString()) << true << true;
        QTest::newRow("typed null string") << QVariant(QMetaType(QMetaType::QString)) << true << true;
        // QString("") is empty but not null, unlike QString(), so only the null flag differs from
        // the two rows above.
        QTest::newRow("empty string") << QVariant(QString("")) << false << true;
        QTest::newRow("text") << QVariant(QString("x")) << false << true;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << true << false;
        QTest::newRow("bytes") << QVariant(QByteArray("b")) << false << true;
        QTest::newRow("null date") << QVariant(QDate()) << true << true;
        QTest::newRow("date") << QVariant(QDate(2020, 1, 2)) << false << true;
        QTest::newRow("null datetime") << QVariant(QDateTime()) << true << true;
        // Among the null date and time types only QTime is dropped; QDate and QDateTime are kept,
        // so they cannot share one rule.
        QTest::newRow("null time") << QVariant(QTime()) << true << false;
        QTest::newRow("null uuid") << QVariant(QUuid()) << true << false;
        QTest::newRow("uuid") << QVariant(QUuid::createUuid()) << false << true;
        QTest::newRow("zero int") << QVariant(0) << false << true;
        // The variant holds an int of 0 here as well, but it was made without a value. It has to
        // answer differently from the zero above, so testing the number alone is not enough.
        QTest::newRow("typed null") << QVariant(QMetaType(QMetaType::Int)) << true << false;
        // Made null from the type alone: the held default answers.
        QTest::newRow("typed null bytes") << QVariant(QMetaType(QMetaType::QByteArray)) << true << false;
        QTest::newRow("typed null date") << QVariant(QMetaType(QMetaType::QDate)) << true << true;
        QTest::newRow("typed null time") << QVariant(QMetaType(QMetaType::QTime)) << true << false;
        QTest::newRow("typed null datetime") << QVariant(QMetaType(QMetaType::QDateTime)) << true << true;
        QTest::newRow("typed null uuid") << QVariant(QMetaType::fromType<QUuid>()) << true << false;
        QTest::newRow("typed null double") << QVariant(QMetaType(QMetaType::Double)) << true << false;
        // This variant is valid and made from a value; it counts as null because of the pointer it
        // holds.
        QTest::newRow("null pointer") << QVariant::fromValue<QObject *>(nullptr) << true << false;
        QTest::newRow("pointer") << QVariant::fromValue<QObject *>(this) << false << true;
    }
    void isNull()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, null);
        QFETCH(bool, kept);
        QCOMPARE(Qt5Compat::isNull(value), null);
        QCOMPARE(Qt5Compat::isKeptValue(value), kept);
    }

    void equals_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        // The exact result of compare(a, b): -1, 0 or 1, not just any number with the right sign.
        QTest::addColumn<int>("cmp");
        QTest::newRow("int int") << QVariant(3) << QVariant(3) << 0;
        QTest::newRow("int double") << QVariant(3) << QVariant(3.0) << 0;
        QTest::newRow("int longlong") << QVariant(3) << QVariant(qlonglong(4)) << -1;
        QTest::newRow("int text") << QVariant(12) << QVariant(QString("12")) << 0;
        // Shows that the text is compared as a number: 9 < 12 gives -1, while as text "9" would
        // come after "12" and give 1.
        QTest::newRow("text int less") << QVariant(QString("9")) << QVariant(12) << -1;
        QTest::newRow("text text") << QVariant(QString("a")) << QVariant(QString("b")) << -1;
        // Case decides the order: 'A' (65) comes before 'a' (97).
        QTest::newRow("text case") << QVariant(QString("A")) << QVariant(QString("a")) << -1;
        QTest::newRow("bool int") << QVariant(true) << QVariant(1) << 0;
        QTest::newRow("invalid invalid") << QVariant() << QVariant() << 0;
        // An invalid variant sorts before a valid one, even before 0, and is equal only to another
        // invalid one.
        QTest::newRow("invalid value") << QVariant() << QVariant(0) << -1;
        QTest::newRow("date date") << QVariant(QDate(2020, 1, 1)) << QVariant(QDate(2019, 1, 1)) << 1;
        const QUuid u = QUuid::createUuid();
        QTest::newRow("uuid text") << QVariant(u) << QVariant(u.toString()) << 0;
        // Both operands have the same 64 bits. Converting the unsigned one to qint64 would make it
        // -1 and the result 0, so the sign has to be looked at first.
        QTest::newRow("ulonglong big") << QVariant(quint64(18446744073709551615ULL)) << QVariant(qint64(-1)) << 1;
    }
    void equals()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, cmp);
        QCOMPARE(Qt5Compat::compare(a, b), cmp);
        // Swapping the operands must flip the sign: "9" against 12 gives -1, 12 against "9" gives
        // 1. Sorting relies on this.
        QCOMPARE(Qt5Compat::compare(b, a), -cmp);
        QCOMPARE(Qt5Compat::equals(a, b), cmp == 0);
        QCOMPARE(Qt5Compat::lessThan(a, b), cmp < 0);
        // Equal values need only agree on whether their canonical text is empty; the texts
        // themselves are not compared. Invalid pairs are left out.
        if (cmp == 0 && a.isValid())
            QCOMPARE(Qt5Compat::canonicalText(a).isEmpty(), Qt5Compat::canonicalText(b).isEmpty());
    }

    void wildcard_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        // The star crosses slashes, which Qt's own wildcard conversion does not allow by default
        // because it treats patterns as file paths.
        QTest::newRow("star over slash") << "a*z" << "a/b/z" << true;
        QTest::newRow("star empty") << "a*" << "a" << true;
        QTest::newRow("question") << "a?c" << "abc" << true;
        QTest::newRow("question none") << "a?c" << "ac" << false;
        // match() searches anywhere in the text, so the expression itself has to be anchored at
        // both ends for this row to fail.
        QTest::newRow("whole text") << "abc" << "xabcx" << false;
        QTest::newRow("dot literal") << "a.c" << "abc" << false;
        QTest::newRow("set") << "[ab]x" << "bx" << true;
        QTest::newRow("negated set") << "[!ab]x" << "bx" << false;
        // A bracket that is never closed stands for itself; passed on as it is, it would make the
        // expression invalid.
        QTest::newRow("unclosed bracket") << "[ab" << "[ab" << true;
        QTest::newRow("regex chars") << "(a+)" << "(a+)" << true;
        // A plain dot in a regular expression stops at a line break, so the star must be
        // translated to something that also matches "\n".
        QTest::newRow("newline") << "a*" << "a\nb" << true;
        QTest::newRow("emoji") << "*😀*" << "Bild 😀 1" << true;
        QTest::newRow("emoji other") << "😀" << "😁" << false;
        // The emoji takes two UTF-16 units but is one code point, and the question mark has to
        // consume it whole.
        QTest::newRow("question over emoji") << "a?b" << "a😀b" << true;
    }
    void wildcard()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        const QRegularExpression rx = Qt5Compat::wildcardToRegularExpression(pattern);
        // Checked first because an invalid expression matches nothing, and the rows expecting
        // false would then pass for the wrong reason.
        QVERIFY2(rx.isValid(), qPrintable(rx.errorString()));
        QCOMPARE(rx.match(text).hasMatch(), match);
    }
};

IV_TEST_CLASS(TestQtCompat)
#include "tst_qtcompat.moc"
