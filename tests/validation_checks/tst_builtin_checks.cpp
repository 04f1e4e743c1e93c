// Every check of the built-in profile, run by the script engine against
// articles built in memory: the complete article passes each check, and the
// cases of CheckCases.cpp pass or fail as listed.

#include "CheckArticleBuilder.h"
#include "CheckCases.h"
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "articlelist/OV_ArticleCache.h"
#include "validation/OV_JSObjects.h"
#include "validation/OV_ValidationProfileFile.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString kBuiltin = QStringLiteral(":/files/IV4_Prüfungen_DE.json");

// The engine's own texts for a script that broke instead of deciding.
const QRegularExpression scriptFault(
    QStringLiteral("(Reference|Type|Syntax|Range|Eval|URI)Error|^Error|undefined|timed out|is not a function"));

// Keeps the order of the findings, so comparing the result with a list checks texts, count and
// order together.
QStringList messagesOf(const QList<OV_ValidationError> &findings)
{
    QStringList messages;
    for (const OV_ValidationError &f : findings)
        messages.append(f.error());
    return messages;
}

} // namespace

// initTestCase() reads the profile into checksByName and checkNames; Qt Test calls it before the
// data functions, which build their rows from these members. The test functions then go through
// run(), which sets up a new article and a new script engine for each call, so no state of one
// case reaches the next.
class BuiltinChecksTest : public QObject
{
    Q_OBJECT

    QHash<QString, OV_ValidationDefEntry> checksByName;
    QStringList checkNames; // in file order

    // Runs one check on the article described by the changes; the findings.
    QList<OV_ValidationError> run(const QString &checkName, const QStringList &changes, bool *result)
    {
        return run(QStringList{checkName}, changes, result);
    }
    // Runs the checks together in one engine.
    QList<OV_ValidationError> run(const QStringList &names, const QStringList &changes, bool *result)
    {
        // The changes are appended to those of the complete article and applied in order, so a
        // case overrides only what it names and "~" or "-" can take away what the complete article
        // brought in.
        CheckArticleBuilder builder;
        if (!builder.apply(completeArticle() + changes)) {
            // qFail() records the failure but does not leave the function, hence the explicit
            // return. *result stays unwritten on these paths, which is why the callers preset it
            // to the value they do not expect.
            QTest::qFail(qPrintable(builder.error()), __FILE__, __LINE__);
            return {};
        }
        std::unique_ptr<Orvelo_Artikel> article = builder.article();
        if (!article) {
            QTest::qFail(qPrintable(builder.error()), __FILE__, __LINE__);
            return {};
        }
        QJSEngine engine;
        const OV_ValidationScript::Globals globals = OV_ValidationScript::install(engine, false);
        globals.article->setTimeLimit(5000);
        QMap<QUuid, QJSValue> functions;
        QHash<QUuid, OV_ValidationDefEntry> definitions;
        for (const QString &name : names) {
            const OV_ValidationDefEntry check = checksByName.value(name);
            // A final script has to evaluate to a function, as in (function(){ ... }), which
            // runChecks() can call later. Anything else ends the run here, with its text in the
            // failure message.
            const QJSValue function = globals.article->evaluate(check.finalScript());
            if (!function.isCallable()) {
                QTest::qFail(qPrintable(name + QStringLiteral(": no function: ") + function.toString()), __FILE__,
                             __LINE__);
                return {};
            }
            // Both maps use the check's id as key, so function and definition belong together. Two
            // checks with one id would overwrite each other; initTestCase() rules that out for the
            // profile.
            functions.insert(check.id(), function);
            definitions.insert(check.id(), check);
        }
        globals.article->setChecks(functions);
        globals.article->setDefinitions(definitions);

        OV_ArticleCache cache;
        if (builder.hasPackage()) {
            std::unique_ptr<Orvelo_Artikel> package = builder.package();
            if (!package) {
                QTest::qFail(qPrintable(builder.error()), __FILE__, __LINE__);
                return {};
            }
            cache.preload({*package});
            // The entry points to the package article by its Id, and the list of entries is filed
            // under the EAN of the article. The builder has put that same EAN into UMVERPACKUNGEAN
            // of the package, so the two sides match.
            OV_JSArticle::PackageEntry entry;
            entry.articleId = package->value(QStringLiteral("Id")).toUuid();
            entry.count = package->value(QStringLiteral("UMVERPACKUNGANZAHL")).toInt();
            entry.unit = package->value(QStringLiteral("UMVERPACKUNGEINHEIT")).toString();
            globals.article->setArticleCache(&cache);
            globals.article->setPackages({{article->value(QStringLiteral("EAN")).toString(), {entry}}});
        }
        globals.article->clearFindings();
        globals.article->setArticle(article.get(), &engine);
        *result = globals.article->runChecks();
        // The findings are fetched before the article is taken away from the script object, and
        // the article is detached while it still exists, since it is a local that goes when the
        // function returns.
        const QList<OV_ValidationError> findings = globals.article->findings();
        globals.article->setArticle(nullptr, &engine);
        return findings;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        const OV_Result<OV_ValidationProfileEntry> read = OV_ValidationProfileFile::read(kBuiltin);
        QVERIFY2(read.ok(), qPrintable(read.errorMessage()));
        const OV_ValidationProfileEntry &profile = *read;
        QCOMPARE(profile.name(), QStringLiteral("Prüfungen"));
        // Version, group count and check count are fixed here and in the profile load test. A
        // change to the profile file that alters one of them needs both tests updated.
        QCOMPARE(profile.version(), 15);
        QCOMPARE(profile.groups().size(), 11);
        QSet<QUuid> ids;
        for (const OV_ValidationGroup &group : profile.groups()) {
            for (const OV_ValidationDefEntry &check : group.entries()) {
                // Names must be unique because the tests look checks up by name; a second check of
                // the same name would replace the first in the hash.
                QVERIFY2(!checksByName.contains(check.name()), qPrintable(check.name()));
                QCOMPARE(check.groupId(), group.id());
                QVERIFY(!check.id().isNull());
                ids.insert(check.id());
                QVERIFY2(!check.errorMessage().isEmpty(), qPrintable(check.name()));
                checksByName.insert(check.name(), check);
                checkNames.append(check.name());
            }
        }
        QCOMPARE(checkNames.size(), 93);
        // The set drops duplicates, so 93 ids for 93 names proves that each check has its own id.
        // Two checks sharing one would leave 92.
        QCOMPARE(ids.size(), 93);
    }

    // Each check has a case that fails, and every case names a check of the file.
    void everyCheckHasAFailingCase()
    {
        QSet<QString> failing;
        for (const CheckCase &c : checkCases()) {
            // Without this a misspelt name would go unnoticed here, as value() on the hash gives a
            // default entry for an unknown name.
            QVERIFY2(checksByName.contains(c.check), qPrintable(c.check));
            if (!c.passes)
                failing.insert(c.check);
        }
        QStringList missing;
        // Collects all names without a failing case before comparing, rather than stopping at the
        // first.
        for (const QString &name : std::as_const(checkNames)) {
            if (!failing.contains(name))
                missing.append(name);
        }
        QCOMPARE(missing, QStringList());
    }

    void completeArticlePasses_data()
    {
        QTest::addColumn<QString>("check");
        // newRow() copies the tag, so the temporary UTF-8 bytes need to last only for this
        // statement.
        for (const QString &name : std::as_const(checkNames))
            QTest::newRow(name.toUtf8().constData()) << name;
    }
    void completeArticlePasses()
    {
        QFETCH(QString, check);
        // Starts as false, so a run that ends early cannot look like a pass.
        bool result = false;
        QCOMPARE(messagesOf(run(check, {}, &result)), QStringList());
        QVERIFY(result);
    }

    void cases_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("passes");
        for (const CheckCase &c : checkCases()) {
            // The check name in front keeps tags apart when several checks use the same short tag.
            const QByteArray tag = c.check.toUtf8() + ": " + c.tag;
            QTest::newRow(tag.constData()) << c.check << c.changes << c.passes;
        }
    }
    void cases()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, changes);
        QFETCH(bool, passes);
        // Preset to the unwanted outcome: if run() returns before the checks ran, the comparison
        // below fails instead of matching by chance.
        bool result = !passes;
        const QList<OV_ValidationError> findings = run(check, changes, &result);
        const QStringList messages = messagesOf(findings);
        if (passes) {
            QCOMPARE(messages, QStringList());
            QVERIFY(result);
            return;
        }
        // A failing check has to do both, return false and leave a finding; either one alone is
        // not enough.
        QVERIFY(!result);
        QVERIFY(!findings.isEmpty());
        const OV_ValidationDefEntry definition = checksByName.value(check);
        for (const OV_ValidationError &f : findings) {
            // A decision of the check, not a script that broke.
            QVERIFY2(!scriptFault.match(f.error()).hasMatch(), qPrintable(f.error()));
            // Only one check was run, so every finding must carry the name and id of that check.
            QCOMPARE(f.entryName(), check);
            QCOMPARE(f.entryId(), definition.id());
            QCOMPARE(f.errorId(), -1);
            QVERIFY(!f.error().isEmpty());
        }
    }

    // The texts the scripts build from what they found, word for word.
    void builtMessages_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("messages");
        // "Schrauber 18V" has 13 characters, one more than the limit of 12. The next row does the
        // same with 101 characters against 100.
        QTest::newRow("receipt text too long")
            << QStringLiteral("ATEXT001") << QStringList{QStringLiteral("ArtikelTextGroup{234}.BONKURZTEXT=Schrauber 18V")}
            << QStringList{QStringLiteral("Artikeltext BONKURZTEXT ist länger als 12 Zeichen.")};
        QTest::newRow("article name too long")
            << QStringLiteral("ATEXT001")
            << QStringList{QStringLiteral("ArtikelTextGroup{234}.ARTIKELNAME=") + QString(101, QLatin1Char('x'))}
            << QStringList{QStringLiteral("Artikeltext ARTIKELNAME ist länger als 100 Zeichen.")};
        // The first twelve digits 400638133393, weighted 1 and 3 in turn, add up to 20 + 3 * 23 =
        // 89. The check digit that completes 90 is 1, so the 2 at the end is wrong.
        QTest::newRow("wrong check digit")
            << QStringLiteral("GS1-006 - GS1 Pflichtfelder") << QStringList{QStringLiteral("EAN=4006381333932")}
            << QStringList{QStringLiteral("Die GTIN \"4006381333932\" ist ungültig (Länge oder Prüfziffer).")};
        // Both fields are expected in one message, in this order, not in one message each.
        QTest::newRow("two fields missing")
            << QStringLiteral("GS1-006 - GS1 Pflichtfelder")
            << QStringList{QStringLiteral("MARKENNAME=~"), QStringLiteral("URSPRUNGSLAND=~")}
            << QStringList{QStringLiteral("GS1-Pflichtfelder fehlen: MARKENNAME, URSPRUNGSLAND")};
    }
    void builtMessages()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, messages);
        bool result = true;
        QCOMPARE(messagesOf(run(check, changes, &result)), messages);
        QVERIFY(!result);
    }

    // All checks in one engine, as a validation run calls them: only the
    // checks the faults concern report, each once.
    void allChecksTogether_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("failing");
        QTest::newRow("complete article") << QStringList() << QStringList();
        QTest::newRow("wrong check digit, no manufacturer")
            << QStringList{QStringLiteral("EAN=4006381333932"), QStringLiteral("HERSTELLER=~")}
            << QStringList{QStringLiteral("AR104 - Hersteller prüfen ohne 91E"), QStringLiteral("GS1-006 - GS1 Pflichtfelder"),
                           QStringLiteral("ME106 - OrveloBild Namenskonvention")};
        // With STATUS 91E the missing HERSTELLER is not expected to bring up AR104 or ME106, both
        // of which the row above lists.
        QTest::newRow("status 91E without prices and manufacturer")
            << QStringList{QStringLiteral("STATUS=91E"), QStringLiteral("-EK_PREIS"), QStringLiteral("HERSTELLER=~")}
            << QStringList{QStringLiteral("GS1-006 - GS1 Pflichtfelder"), QStringLiteral("GS1-009 - 91E ohne Verfügbarkeitsende")};
        QTest::newRow("no media, no texts")
            << QStringList{QStringLiteral("-Medien"), QStringLiteral("-MedienTextGroup")}
            << QStringList{QStringLiteral("ME102 - Artikel ohne Bildzuordnung"), QStringLiteral("METEXT100 - Überschrift deutsch"),
                           QStringLiteral("METEXT101 - Kurztext deutsch"), QStringLiteral("MTEXT001")};
    }
    void allChecksTogether()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, failing);
        bool result = true;
        // All checks share one article and one engine here, so a script that disturbs another one
        // shows up as a missing or additional name.
        const QList<OV_ValidationError> findings = run(checkNames, changes, &result);
        QStringList names;
        for (const OV_ValidationError &f : findings) {
            QVERIFY2(!scriptFault.match(f.error()).hasMatch(), qPrintable(f.error()));
            names.append(f.entryName());
        }
        // The checks are handed over in a map ordered by id, not by file position, so both lists
        // are sorted before comparing. Duplicates stay in the list, so a check that reports twice
        // fails the comparison.
        names.sort();
        failing.sort();
        QCOMPARE(names, failing);
        // One failing check is enough to make the overall result false; only the row without
        // expected names needs true.
        QCOMPARE(result, failing.isEmpty());
    }
};

IV_TEST_CLASS(BuiltinChecksTest)
#include "tst_builtin_checks.moc"
