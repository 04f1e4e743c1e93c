/*
 * Checks version 1 and random identifiers down to their bit fields, their uniqueness under load,
 * the reading and writing of their text, and the server environment setting. Tests with a fixed
 * time go through createUuidAt(), which makes the time fields predictable while the rest of the id
 * stays variable. verifyLayout() holds the rules for the text form and is shared by the layout and
 * time field tests. The environment is one process-wide object, so its test sets a starting value
 * before the value under test.
 */
#include "TestMain.h"

#include "core/Uuid.h"
#include "core/shell/OV_ServerEnvironment.h"

#include <QDateTime>
#include <QSet>
#include <QTest>
#include <QThread>

// Time-based identifiers, their text form and the server environment.
class TestIdentifiers : public QObject
{
    Q_OBJECT

    static void verifyLayout(const QString &text)
    {
        // The length comes first because the index accesses below rely on 36 characters. A failed
        // check leaves just this helper: the calling test is marked as failed but goes on.
        QCOMPARE(text.size(), 36);
        QCOMPARE(text, text.toLower());
        for (int dash : {8, 13, 18, 23})
            QCOMPARE(text.at(dash), QLatin1Char('-'));
        QCOMPARE(text.at(14), QLatin1Char('1')); // version 1
        // The variant occupies the top two bits of this digit as binary 10, which leaves 8, 9, a
        // and b.
        QVERIFY2(QStringLiteral("89ab").contains(text.at(19)), qPrintable(text)); // RFC 4122 variant
        bool ok = false;
        // The node starts at character 24, behind the last dash, and its first byte is two hex
        // digits. A real network card address has the lowest bit clear there, so a set bit cannot
        // clash with one.
        const int nodeByte = text.mid(24, 2).toInt(&ok, 16);
        QVERIFY(ok);
        QVERIFY2(nodeByte & 1, qPrintable(text)); // random node marked
    }

private Q_SLOTS:
    void layout()
    {
        // Clock sequence and node vary between ids, so a wrongly masked bit could pass by luck in
        // a single one. Many rounds make that unlikely.
        for (int i = 0; i < 200; ++i)
            verifyLayout(uuidToString(createUuid(1)));
    }

    void timeFields_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("prefix");
        // The text begins with the low part of the time: 0x01B21DD213814000 splits into 13814000,
        // 1dd2 and 01b2, and the version digit turns the last into 11b2.
        QTest::newRow("epoch") << qint64(0) << QStringLiteral("13814000-1dd2-11b2-");
        // 2000-01-01 00:00:00 UTC: t = 946684800000 * 10000 + 0x1B21DD213814000.
        QTest::newRow("y2k") << qint64(946684800000) << QStringLiteral("63b00000-bfde-11d3-");
        // One millisecond is 10000 steps of 100 ns, or 0x2710, and 13814000 + 2710 is 13816710 in
        // hex.
        QTest::newRow("one ms later") << qint64(1) << QStringLiteral("13816710-1dd2-11b2-");
    }
    void timeFields()
    {
        QFETCH(qint64, msecs);
        QFETCH(QString, prefix);
        const QString text = uuidToString(createUuidAt(msecs));
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        verifyLayout(text);
    }

    // t counts 100 ns at millisecond resolution: its decimal tail is 0000.
    void timeReadsBack()
    {
        // The two clock readings enclose the creation. Both bounds are inclusive below, as all
        // three moments may fall into the same millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QUuid id = createUuid(1);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // The mask drops the version digit from the high part. The casts must come before the
        // shifts, because the 16-bit fields would otherwise be shifted as int, too narrow for 32
        // or 48 places.
        const quint64 t = (quint64(id.data3 & 0x0FFF) << 48) | (quint64(id.data2) << 32) | id.data1;
        const quint64 base = 0x01B21DD213814000ULL;
        // This holds because the offset between the two epochs is itself a multiple of 10000.
        QCOMPARE(t % 10000, 0ULL);
        const qint64 msecs = qint64((t - base) / 10000);
        QVERIFY(msecs >= before && msecs <= after);
    }

    void sameMillisecondStillUnique()
    {
        QSet<QUuid> seen;
        // With the time fixed, the first three groups are equal in all 1000 ids, so the difference
        // has to come from the clock sequence and node.
        for (int i = 0; i < 1000; ++i)
            seen.insert(createUuidAt(1700000000000));
        QCOMPARE(seen.size(), 1000);
    }

    // Each thread takes its random bytes from a block of its own: ids made
    // on several threads at once, and more than one block's worth, repeat none.
    void uniqueAcrossThreads()
    {
        constexpr int perThread = 2000;
        // The outer list gets its final size before the threads take references to its elements.
        // Growing it later could move them. Each thread writes to its own element, so no lock is
        // needed.
        QList<QList<QUuid>> made(4);
        QList<QThread *> threads;
        for (QList<QUuid> &list : made) {
            threads.append(QThread::create([&list] {
                // Alternating the argument mixes both kinds of id in one thread, so they draw on
                // the random bytes in turn.
                for (int i = 0; i < perThread; ++i)
                    list.append(createUuid(i % 2));
            }));
        }
        for (QThread *thread : std::as_const(threads))
            thread->start();
        QSet<QUuid> seen;
        for (qsizetype t = 0; t < threads.size(); ++t) {
            // A list may be read only after its thread has ended. The thread object belongs to the
            // caller and is deleted after the wait.
            QVERIFY(threads.at(t)->wait(30000));
            delete threads.at(t);
            for (const QUuid &id : std::as_const(made.at(t))) {
                QVERIFY(!id.isNull());
                seen.insert(id);
            }
        }
        QCOMPARE(seen.size(), qsizetype(made.size()) * perThread);
        QCOMPARE(createUuid(0).variant(), QUuid::DCE);
    }

    void nullToString()
    {
        QCOMPARE(uuidToString(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    }

    // The text fast path reads what QUuid reads or leaves the text to it;
    // the writer gives QUuid's braced text.
    void uuidText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        const QByteArray braced = QUuid::createUuid().toByteArray(QUuid::WithBraces);
        QTest::newRow("braced") << braced << true;
        // Skipping the first of the 38 bytes and taking 36 leaves the id without its braces.
        QTest::newRow("bare") << braced.mid(1, 36) << true;
        QTest::newRow("upper case") << braced.toUpper() << true;
        QTest::newRow("null") << QByteArray("{00000000-0000-0000-0000-000000000000}") << true;
        QTest::newRow("all bits") << QByteArray("{ffffffff-ffff-ffff-ffff-ffffffffffff}") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("one brace") << QByteArray(braced.chopped(1)) << false;
        QTest::newRow("text behind") << QByteArray(braced + "x") << false;
        // The length is still right, but the first group has seven digits and the second five, so
        // the dash position alone must cause the refusal.
        QTest::newRow("dash moved") << QByteArray("{0000000-00000-0000-0000-000000000000}") << false;
        QTest::newRow("not hex") << QByteArray("{0000000g-0000-0000-0000-000000000000}") << false;
        QTest::newRow("no dashes") << QByteArray("{00000000000000000000000000000000}") << false;
        // The letter is two bytes in UTF-8 and neither is a hex digit.
        QTest::newRow("umlaut") << QByteArray("{0000000\xc3\xa4-0000-0000-0000-00000000000}") << false;
    }
    void uuidText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        QUuid read;
        QCOMPARE(uuidFromCanonicalText(text, read), taken);
        if (taken) {
            QCOMPARE(read, QUuid(QString::fromUtf8(text)));
            // The leading x shows that the writer appends and keeps what is already in the buffer.
            // Bare or upper case input also comes out braced and in lower case.
            QByteArray out("x");
            appendBracedUuid(out, read);
            QCOMPARE(out, "x" + read.toString(QUuid::WithBraces).toUtf8());
        }
    }

    void serverEnvironment_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::newRow("stage") << 0 << 1 << 1;
        QTest::newRow("prod") << 1 << 2 << 2;
        QTest::newRow("back to none") << 2 << 0 << 0;
        QTest::newRow("3 ignored") << 1 << 3 << 1;
        QTest::newRow("-1 ignored") << 2 << -1 << 2;
    }
    void serverEnvironment()
    {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, expected);
        OV_ServerEnvironment &env = OV_ServerEnvironment::instance();
        // The instance keeps its value between rows, so a valid start is set first. A refused
        // value such as 3 must then leave that start in place.
        env.setEnvironment(start);
        env.setEnvironment(set);
        QCOMPARE(env.environment(), expected);
        QCOMPARE(&OV_ServerEnvironment::instance(), &env);
    }

    // The two readers differ in case and fallback: the client setting knows "STAGE" and "PROD" and
    // gives 0 for the rest, while the console option gives 1 for "stage" and 2 for the others
    // here. Blanks are not trimmed.
    void environmentTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("console");
        QTest::newRow("STAGE") << "STAGE" << 1 << 2;
        QTest::newRow("PROD") << "PROD" << 2 << 2;
        QTest::newRow("stage") << "stage" << 0 << 1;
        QTest::newRow("empty") << "" << 0 << 2;
        QTest::newRow("STAGE with blank") << "STAGE " << 0 << 2;
    }
    void environmentTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, client);
        QFETCH(int, console);
        QCOMPARE(OV_ServerEnvironment::fromClientSetting(text), client);
        QCOMPARE(OV_ServerEnvironment::fromConsoleOption(text), console);
    }
};

IV_TEST_CLASS(TestIdentifiers)
#include "tst_identifiers.moc"
