/*
 * Checks how OV_PathHelper turns text from data into file names and keeps the files in their
 * folder. A part goes through cleanPart, childPath joins it to a folder, and isInside judges the
 * resulting path, links included. writeNewFile and placeNewFile then put the content under a name
 * that is still free. The isPlain checks and isSafeMediaSource stand apart from this path: they
 * accept or refuse a text without changing it. The checks on texts are plain tables, while the
 * others build real files and links in temporary folders.
 */
#include "TestMain.h"

#include "core/OV_PathHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Names from data: cleaned parts never leave their folder; a taken name
// gets a number instead of replacing the file.
class TestPathHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // joinedStaysInside runs over this table as well, so a new row is also tested as a file name
    // in a real folder.
    void cleanPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("plain") << "Sortiment 1" << "Sortiment 1";
        // The leading dots go and both slashes become underscores. The inner dots may stay,
        // because without a slash next to them they are no step to the parent.
        QTest::newRow("parent steps") << "../../x" << "_.._x";
        QTest::newRow("slash") << "a/b" << "a_b";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("drive") << "C:x" << "C_x";
        // Each of the four control characters becomes one underscore. QStringLiteral is needed
        // here, as a plain literal would end at the NUL and lose the rest.
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\u0000d\u007f") << "a_b_c_d_";
        // U+202E makes the text after it display from right to left, so this name would be shown
        // as if it ended in jpg.
        QTest::newRow("bidi override") << QStringLiteral("abc\u202Egpj.exe") << "abc_gpj.exe";
        QTest::newRow("hidden") << ".hidden" << "hidden";
        // Nothing is left once the dots are dropped, so a single underscore stands in. The empty
        // part below gets the same, and neither gives an empty name.
        QTest::newRow("only dots") << ".." << "_";
        QTest::newRow("empty") << "" << "_";
        // Blanks and dots are dropped in any mixture at the start; the blank inside "Sortiment 1"
        // above stays.
        QTest::newRow("leading blanks and dots") << " . .x" << "x";
        QTest::newRow("emoji and region names") << QStringLiteral("Łužica Sorbian 🛠 Fryslân")
                                                << QStringLiteral("Łužica Sorbian 🛠 Fryslân");
    }
    void cleanPart()
    {
        QFETCH(QString, part);
        QFETCH(QString, cleaned);
        QCOMPARE(OV_PathHelper::cleanPart(part), cleaned);
    }

    // Names, extensions and media sources from a partner's data: only
    // plain ones pass.
    void namesFromData_data()
    {
        QTest::addColumn<int>("kind"); // 0 file name, 1 extension, 2 media source
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("name plain") << 0 << "0401_A121_s01.jpg" << true;
        QTest::newRow("name with umlaut") << 0 << QStringLiteral("Bürste.png") << true;
        QTest::newRow("name empty") << 0 << "" << false;
        QTest::newRow("name parent") << 0 << ".." << false;
        QTest::newRow("name with folder") << 0 << "a/b.jpg" << false;
        QTest::newRow("name with backslash") << 0 << "..\\b.jpg" << false;
        QTest::newRow("name hidden") << 0 << ".profile" << false;
        QTest::newRow("name drive") << 0 << "C:x.jpg" << false;
        QTest::newRow("name control") << 0 << QStringLiteral("a\nb.jpg") << false;
        // One more than the 255 that common file systems allow for a name.
        QTest::newRow("name too long") << 0 << QString(256, QLatin1Char('a')) << false;
        QTest::newRow("extension jpg") << 1 << "jpg" << true;
        // Five characters are the longest extension accepted; the six of the next row are refused.
        QTest::newRow("extension five") << 1 << "tiff5" << true;
        QTest::newRow("extension six") << 1 << "jpegxl" << false;
        QTest::newRow("extension empty") << 1 << "" << false;
        QTest::newRow("extension dot") << 1 << "j.g" << false;
        QTest::newRow("extension slash") << 1 << "a/b" << false;
        QTest::newRow("extension non-ascii") << 1 << QStringLiteral("jpé") << false;
        QTest::newRow("source https") << 2 << "https://cdn.example.org/p/a.jpg?x=1" << true;
        // The scheme of a URL is not case-sensitive, so the upper-case form has to pass too.
        QTest::newRow("source http upper") << 2 << "HTTP://cdn.example.org/a.jpg" << true;
        QTest::newRow("source relative") << 2 << "bilder/a.jpg" << true;
        QTest::newRow("source plain") << 2 << "a.jpg" << true;
        QTest::newRow("source empty") << 2 << "" << false;
        QTest::newRow("source parent") << 2 << "../../etc/passwd" << false;
        QTest::newRow("source inner parent") << 2 << "bilder/../../a.jpg" << false;
        // %2e is an encoded dot. The check has to see through the encoding, or the text would
        // become a parent step once it is decoded.
        QTest::newRow("source encoded parent") << 2 << "%2e%2e/a.jpg" << false;
        QTest::newRow("source encoded slash") << 2 << "..%2fa.jpg" << false;
        QTest::newRow("source absolute") << 2 << "/etc/passwd" << false;
        QTest::newRow("source backslash") << 2 << "..\\a.jpg" << false;
        QTest::newRow("source file url") << 2 << "file:///etc/passwd" << false;
        QTest::newRow("source javascript") << 2 << "javascript:alert(1)" << false;
        // "C:" can be read as a drive or as a URL scheme, and the text must be refused either way.
        QTest::newRow("source drive") << 2 << "C:/a.jpg" << false;
        QTest::newRow("source http without host") << 2 << "http:///a.jpg" << false;
        // Scheme and host are fine here, but the last part of the path decodes to "..", which is
        // no usable file name.
        QTest::newRow("source http encoded parent name") << 2 << "http://h.example/%2e%2e" << false;
        // The two slashes enclose an empty path segment.
        QTest::newRow("source double slash") << 2 << "a//b.jpg" << false;
    }
    void namesFromData()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // A kind other than 0 and 1 ends in the media source check, so a new kind needs its own
        // branch here.
        const bool result = kind == 0   ? OV_PathHelper::isPlainFileName(text)
                            : kind == 1 ? OV_PathHelper::isPlainExtension(text)
                                        : OV_PathHelper::isSafeMediaSource(text);
        QCOMPARE(result, accepted);
    }

    // A long part is cut to the byte cap, never inside a character.
    void cleanPartCapped_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("ascii") << QString(500, QLatin1Char('a')) << QString(OV_PathHelper::maxPartBytes, QLatin1Char('a'));
        // left() counts UTF-16 units and this emoji takes two of them: left(24) is twelve emoji or
        // 48 bytes, left(22) is eleven or 44 bytes.
        QString emoji;
        for (int i = 0; i < 100; ++i)
            emoji += QStringLiteral("🪚");
        // Four bytes each: twelve fit.
        QTest::newRow("emoji") << emoji << emoji.left(24);
        // One byte, then eleven emoji (45 bytes); the twelfth would pass 48.
        QTest::newRow("emoji after one byte") << QStringLiteral("x") + emoji << QStringLiteral("x") + emoji.left(22);
        // Two bytes each.
        QTest::newRow("umlauts") << QString(300, QChar(0x00e4)) << QString(24, QChar(0x00e4));
        QTest::newRow("short stays") << QStringLiteral("Fryslân") << QStringLiteral("Fryslân");
    }
    void cleanPartCapped()
    {
        QFETCH(QString, part);
        QFETCH(QString, cleaned);
        const QString result = OV_PathHelper::cleanPart(part);
        QCOMPARE(result, cleaned);
        // The cap counts UTF-8 bytes, so size() of the QString itself would prove too little: 24
        // umlauts already fill 48 bytes.
        QVERIFY(result.toUtf8().size() <= OV_PathHelper::maxPartBytes);
    }

    // Every cleaned name joined to a folder stays inside it.
    void joinedStaysInside_data()
    {
        cleanPart_data();
    }
    void joinedStaysInside()
    {
        QFETCH(QString, part);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The extension is added after the cleaning, so the cap cannot cut it off. The part ".."
        // gives the file name "_.log".
        const QString path = OV_PathHelper::childPath(dir.path(), OV_PathHelper::cleanPart(part) + QStringLiteral(".log"));
        QVERIFY(!path.isEmpty());
        QVERIFY(OV_PathHelper::isInside(dir.path(), path));
        // Stricter than isInside: the file has to lie directly in the folder, not in a sub folder.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }

    void isInside_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("inside");
        QTest::newRow("file") << "a.log" << true;
        QTest::newRow("sub folder") << "sub/a.log" << true;
        QTest::newRow("parent") << "../a.log" << false;
        // The path is judged by where it ends up: sub/../a.log is a.log in the folder itself.
        QTest::newRow("back in") << "sub/../a.log" << true;
        QTest::newRow("deep escape") << "sub/../../../etc/passwd" << false;
        // Inside means below the folder; the folder does not count as inside itself.
        QTest::newRow("the folder itself") << "." << false;
        QTest::newRow("link out") << "out/a.log" << false;
        QTest::newRow("file linked out") << "f.log" << false;
        QTest::newRow("file linked out in a sub folder") << "sub/f.log" << false;
        QTest::newRow("hidden file linked out") << ".f.log" << false;
        // The target does not exist yet, but writing through the link would create it in the other
        // folder, so a missing target must not pass as harmless.
        QTest::newRow("dangling link out") << "gone.log" << false;
        QTest::newRow("under a dangling folder link out") << "gonedir/a.log" << false;
        // This target is missing too, but it would be created in sub, so the link is accepted.
        QTest::newRow("dangling link in") << "later.log" << true;
        // The link points at itself and can never be resolved. The check has to come to an end and
        // refuse it.
        QTest::newRow("link loop") << "loop/a.log" << false;
    }
    void isInside()
    {
        QFETCH(QString, relative);
        QFETCH(bool, inside);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // QFile::link takes the target first and the name of the link second.
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath(QStringLiteral("out"))));
        // Only this target is really created; the links to new.log, newdir and later.log stay
        // dangling.
        QFile target(elsewhere.filePath(QStringLiteral("x.log")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QVERIFY(QFile::link(target.fileName(), dir.filePath(QStringLiteral("f.log"))));
        QVERIFY(QFile::link(target.fileName(), dir.filePath(QStringLiteral("sub/f.log"))));
        QVERIFY(QFile::link(target.fileName(), dir.filePath(QStringLiteral(".f.log"))));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("new.log")), dir.filePath(QStringLiteral("gone.log"))));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("newdir")), dir.filePath(QStringLiteral("gonedir"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub/later.log")), dir.filePath(QStringLiteral("later.log"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("loop")), dir.filePath(QStringLiteral("loop"))));
        // Joined as plain text, so the parent steps reach isInside unresolved.
        const QString path = dir.path() + QLatin1Char('/') + relative;
        QCOMPARE(OV_PathHelper::isInside(dir.path(), path), inside);
        // With the folders kept, also once they are known.
        const OV_PathHelper::FolderScope folders;
        // A good path goes first so that folders are already known when the path in question is
        // asked twice. Each answer must be the same as without the scope; a remembered folder must
        // not hide a link that leads out.
        QVERIFY(OV_PathHelper::isInside(dir.path(), dir.filePath(QStringLiteral("sub/a.log"))));
        QCOMPARE(OV_PathHelper::isInside(dir.path(), path), inside);
        QCOMPARE(OV_PathHelper::isInside(dir.path(), path), inside);
    }

    // A taken name gets -2, -3 before the extension; the first file keeps
    // its content.
    void takenNameGetsNumber()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2026-01-02--03-04-05_Import.log"));
        // value_or turns a failure into an empty path, which fails the comparison instead of
        // reading a result that is not there.
        QCOMPARE(OV_PathHelper::writeNewFile(path, "first").value_or(QString()), path);
        // The wanted path is the same in all three calls; the helper finds the free number itself
        // and returns the path it really used.
        const QString second = OV_PathHelper::writeNewFile(path, "second").value_or(QString());
        QCOMPARE(second, dir.filePath(QStringLiteral("2026-01-02--03-04-05_Import-2.log")));
        const QString third = OV_PathHelper::writeNewFile(path, "third").value_or(QString());
        QCOMPARE(third, dir.filePath(QStringLiteral("2026-01-02--03-04-05_Import-3.log")));
        QFile first(path);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("first"));
        QFile last(third);
        QVERIFY(last.open(QIODevice::ReadOnly));
        QCOMPARE(last.readAll(), QByteArray("third"));
    }

    // A folder that cannot be written gives no path and a reason.
    // A placed file never replaces one of its name (the next free name is
    // taken) and no empty file is claimed on the way; with keepFrom the
    // pending name stays a second name of the same file.
    void placeNeverReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BMS_1.xml"));
        QVERIFY(OV_PathHelper::writeNewFile(path, "stored").value_or(QString()) == path);
        // The order matters for the expected names: the first round takes -2, the second -3. At
        // the end the folder holds four entries, the three BMS_1 files and .b.part, which is why
        // the final listing includes hidden names.
        for (const bool keep : {false, true}) {
            const QString from = dir.filePath(keep ? QStringLiteral(".b.part") : QStringLiteral(".a.part"));
            QFile pending(from);
            QVERIFY(pending.open(QIODevice::WriteOnly) && pending.write("new") == 3);
            // Closed first, so that the bytes have left QFile's buffer before the file is placed
            // and read under its new name.
            pending.close();
            const QString placed = OV_PathHelper::placeNewFile(from, path, keep).value_or(QString());
            QCOMPARE(placed, dir.filePath(keep ? QStringLiteral("BMS_1-3.xml") : QStringLiteral("BMS_1-2.xml")));
            // Without keep the pending name is gone after placing; with keep it is still there.
            QCOMPARE(QFile::exists(from), keep);
            QFile file(placed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("new"));
        }
        QFile first(path);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("stored"));
        // Nothing else: no empty claim, no temporary name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // /proc is a virtual file system of the Linux kernel in which no folder can be created, so the
    // write fails even when the test runs as root.
    void unwritableFolder()
    {
        const OV_Result<QString> written = OV_PathHelper::writeNewFile(QStringLiteral("/proc/iv-no-such/x.log"), "x");
        QVERIFY(!written);
        QVERIFY(!written.errorMessage().isEmpty());
    }
};

IV_TEST_CLASS(TestPathHelper)
#include "tst_path_helper.moc"
