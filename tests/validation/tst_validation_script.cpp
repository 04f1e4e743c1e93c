// The script API of validation checks, run by the real engine over articles
// in memory: what a check returns or reports becomes findings.

#include "ArticleGenerator.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleCache.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "validation/OV_JSObjects.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// The random Id makes two articles with the same EAN still distinct, and tests use it to match
// findings and packages to their article. TEXT1 mixes Gurmukhi with an emoji that takes two UTF-16
// units, so a conversion that cuts or re-encodes text shows up in the comparisons.
Orvelo_Artikel scriptArticle(const QString &ean, const QString &number = QStringLiteral("AN-1"))
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.setValue(QStringLiteral("Id"), QUuid::createUuid());
    article.setValue(QStringLiteral("EAN"), ean);
    article.setValue(QStringLiteral("ARTIKELNUMMERHST"), number);
    article.setValue(QStringLiteral("TEXT1"), QStringLiteral("Bohrmaschine 🛠 ਪੰਜਾਬੀ"));
    return article;
}

// Builds one entry for the list "Referenz". Tests pass either value as empty or with umlauts; the
// narrow literals are read as UTF-8 by QString.
OrveloItem reference(const QString &code, const QString &number)
{
    OrveloItem row(QStringLiteral("Referenz"));
    row.setValue(QStringLiteral("Code"), code);
    row.setValue(QStringLiteral("Number"), number);
    return row;
}

// One engine with the globals and the given checks compiled.
struct ScriptRun
{
    // The engine has to stay the first member: the constructor passes it to install() while
    // initialising globals, and members are initialised in the order of declaration. Destruction
    // goes the other way, so the QJSValue functions in checks are released while the engine still
    // exists.
    QJSEngine engine;
    OV_ValidationScript::Globals globals;
    QHash<QUuid, OV_ValidationDefEntry> definitions;
    // Holds just the scripts that evaluated to a function. A script that gave something else has
    // an entry in definitions but none here.
    QMap<QUuid, QJSValue> checks;

    // consoleOn goes straight to install(). With the default, lines logged by a script cause no
    // entryAdded signal.
    explicit ScriptRun(bool consoleOn = false)
        : globals(OV_ValidationScript::install(engine, consoleOn))
    {
    }

    // The id is random, so the order among several checks added this way is open. Tests that
    // depend on the order use addAs() with ascending ids; the others sort the messages or just
    // count them.
    QUuid add(const QString &finalScript, const QString &message = QStringLiteral("stored message"))
    {
        return addAs(QUuid::createUuid(), finalScript, message);
    }

    // Checks run in the order of their ids.
    QUuid addAs(const QUuid &id, const QString &finalScript, const QString &message = QStringLiteral("stored message"))
    {
        OV_ValidationDefEntry check;
        check.setId(id);
        // The number is the count of definitions before the insert, so the first check is named
        // "check 0" and the second "check 1". findingsOfManyArticles() compares against that name.
        check.setName(QStringLiteral("check %1").arg(definitions.size()));
        check.setFinalScript(finalScript);
        check.setErrorMessage(message);
        // The customer text differs from the stored message, so a test can tell which of the two a
        // finding carries.
        check.setCustomErrorMessage(QStringLiteral("Kunde: %1").arg(message));
        definitions.insert(check.id(), check);
        // A script is an expression whose value is the check: "(function(){ ... })" gives the
        // function itself, and "(function(){ ...; return function(){ ... }; })()" runs the outer
        // part once here and gives the inner function, which can then keep variables from article
        // to article.
        const QJSValue function = globals.article->evaluate(finalScript);
        if (function.isCallable())
            checks.insert(check.id(), function);
        // Both maps are handed over in full after each add, so run() may follow any number of adds
        // without another step.
        globals.article->setChecks(checks);
        globals.article->setDefinitions(definitions);
        return check.id();
    }

    // Runs the checks added so far over one article. The result and the findings are separate: a
    // check that calls addError() and then returns true leaves a finding, yet the result is true.
    // With no checks the result is true as well.
    bool run(Orvelo_Artikel &article)
    {
        // Findings pile up over articles until they are cleared, so without this call messages()
        // would also hold those of the article before.
        globals.article->clearFindings();
        // The article is passed by address and stays the current one after the run. A test that
        // needs the state without an article sets nullptr itself.
        globals.article->setArticle(&article, &engine);
        return globals.article->runChecks();
    }

    // Gives the error texts in the order of the findings, so a test can compare a whole run with
    // one list.
    QStringList messages() const
    {
        QStringList list;
        for (const OV_ValidationError &f : globals.article->findings())
            list.append(f.error());
        return list;
    }
};

} // namespace

// Each slot with a _data partner runs once per row of it. The tests that run scripts build their
// own ScriptRun, so globals, kept values and time limits do not carry over from test to test; the
// loaded data model is what they share.
class TestValidationScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // loadModel() returns a text, and comparing it instead of testing it makes a failure print
    // that text. If this slot fails, QTest skips the other tests, which look up the list
    // "Referenz" and article fields in the model.
    void initTestCase() { QCOMPARE(ArticleGenerator::loadModel(), QString()); }

    // Only the boolean true passes. A plain false gives the stored message, and any other result
    // fails with its own text as the message. The columns messages and errorIds run in parallel:
    // entry i of both describes finding i, so a new row needs the same number in each.
    void checkResults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("errorIds");

        QTest::newRow("true") << "(function(){ return true; })" << true << QStringList() << QList<int>();
        QTest::newRow("false gives the stored message")
            << "(function(){ return false; })" << false << QStringList{"stored message"} << QList<int>{-1};
        // addError is reachable through Article and as a global. Two findings with the same number
        // 7 are both kept, and the false at the end adds no stored message because the check has
        // already reported: two findings, not three.
        QTest::newRow("addError 7 twice, then false")
            << "(function(){ Article.addError('a', 7); addError('b', 7); return false; })" << false
            << QStringList{"a", "b"} << QList<int>{7, 7};
        // A finding does not turn the result: the check passes and "noted" is still listed.
        QTest::newRow("addError, then true")
            << "(function(){ Article.addError('noted', -1); return true; })" << true << QStringList{"noted"}
            << QList<int>{-1};
        // A function that ends without a return yields undefined, which counts as a failure, so a
        // check with a forgotten return is noticed.
        QTest::newRow("no return") << "(function(){ var x = 1; })" << false << QStringList{"undefined"}
                                   << QList<int>{-1};
        QTest::newRow("a text") << "(function(){ return 'Text fehlt: ä'; })" << false
                                << QStringList{"Text fehlt: ä"} << QList<int>{-1};
        // 0 is falsy in JavaScript but is not treated as false: the message is "0", not "stored
        // message".
        QTest::newRow("a number") << "(function(){ return 0; })" << false << QStringList{"0"} << QList<int>{-1};
        QTest::newRow("null") << "(function(){ return null; })" << false << QStringList{"null"} << QList<int>{-1};
        QTest::newRow("undeclared name, with its line")
            << "(function(){\n  var a = 1;\n  return notDeclared > a;\n})" << false
            << QStringList{"ReferenceError: notDeclared is not defined (line 3)"} << QList<int>{-1};
        QTest::newRow("thrown error")
            << "(function(){ throw new Error('kaputt'); })" << false << QStringList{"Error: kaputt (line 1)"}
            << QList<int>{-1};
        // A thrown text has no line to name, so it comes without the "(line n)" that a thrown
        // Error gets.
        QTest::newRow("thrown text") << "(function(){ throw 'nur Text'; })" << false << QStringList{"nur Text"}
                                     << QList<int>{-1};
        // at() with an index outside the list gives an object without getData, so the call throws
        // and the check ends with a TypeError instead of a value.
        QTest::newRow("method on the plain object of at(-1)")
            << "(function(){ return Article.getList('Referenz').at(-1).getData('Code') == 'x'; })" << false
            << QStringList{"TypeError: Property 'getData' of object QObject(0x0) is not a function (line 1)"}
            << QList<int>{-1};
    }
    void checkResults()
    {
        QFETCH(QString, script);
        QFETCH(bool, passes);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, errorIds);
        ScriptRun run;
        const QUuid id = run.add(script);
        // Without this a row whose script does not compile would run no check at all, and a row
        // that expects true without findings would pass for the wrong reason.
        QVERIFY(run.checks.contains(id));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("4006381333931"));
        QCOMPARE(run.run(article), passes);
        QStringList got = run.messages();
        // The address in a QObject's text differs from run to run.
        for (QString &m : got)
            m.replace(QRegularExpression(QStringLiteral("QObject\\(0x[0-9a-f]+\\)")), QStringLiteral("QObject(0x0)"));
        // This comparison also guards the loop below: QCOMPARE leaves the test on a difference, so
        // past this point there are as many findings as messages, and errorIds.at(i) stays within
        // its list.
        QCOMPARE(got, messages);
        const QList<OV_ValidationError> findings = run.globals.article->findings();
        for (int i = 0; i < findings.size(); ++i) {
            const OV_ValidationError &f = findings.at(i);
            QCOMPARE(f.errorId(), errorIds.at(i));
            QCOMPARE(f.ean(), QStringLiteral("4006381333931"));
            QCOMPARE(f.articleId(), article.id());
            QCOMPARE(f.entryId(), id);
            QCOMPARE(f.entryName(), run.definitions.value(id).name());
            // The customer text comes from the definition even where the error text is the
            // script's own, as with 'a' and 'b' in the addError row.
            QCOMPARE(f.customerError(), QStringLiteral("Kunde: stored message"));
            QCOMPARE(f.value(OV_ValidationError::FieldManufacturerNumber).toString(), QStringLiteral("AN-1"));
            QCOMPARE(f.value(OV_ValidationError::FieldText1).toString(), QStringLiteral("Bohrmaschine 🛠 ਪੰਜਾਬੀ"));
        }
    }

    // Three ways to end up without a callable: nothing to evaluate, an error while parsing, and a
    // script that evaluates to a number.
    void scriptsThatGiveNoFunctionAreDropped_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("empty") << "";
        QTest::newRow("syntax error") << "(function(){ return ; ) })";
        QTest::newRow("plain value") << "42";
    }
    void scriptsThatGiveNoFunctionAreDropped()
    {
        QFETCH(QString, script);
        ScriptRun run;
        const QUuid id = run.add(script);
        QVERIFY(!run.checks.contains(id));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("1"));
        // A dropped script neither fails the article nor leaves a finding, so the run is true and
        // empty.
        QVERIFY(run.run(article));
        QVERIFY(run.messages().isEmpty());
    }

    // An endless loop is stopped at the limit and the run goes on with the
    // next check and the next article.
    void endlessLoopTimesOut()
    {
        ScriptRun run;
        // The limit is set far below the configured 2000 so that the test does not wait long; it
        // is needed before run(), where the loop starts.
        run.globals.article->setTimeLimit(200);
        run.add(QStringLiteral("(function(){ while (true) {} })"));
        run.add(QStringLiteral("(function(){ return 'second ran'; })"));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("1"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!run.run(article));
        // The bound of 5000 ms is wide on purpose of a slow machine: it tells a stopped loop from
        // a hanging one and does not measure the limit.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QStringList messages = run.messages();
        // Both ids are random, so either check may run first. Sorting puts "check timed out"
        // before "second ran" in both cases.
        messages.sort();
        QCOMPARE(messages, (QStringList{"check timed out", "second ran"}));
        // The engine is usable again for the next article.
        Orvelo_Artikel next = scriptArticle(QStringLiteral("2"));
        // The looping check is still in the set and times out again. run() cleared the earlier
        // findings, so two here means both checks reported for this article, where leftovers would
        // give four.
        QVERIFY(!run.run(next));
        QCOMPARE(run.messages().size(), 2);
    }

    // The limit also covers evaluate(), since a script can loop before it ever gives a function.
    // The flag tells this case from a script that merely gave something not callable.
    void topLevelLoopInAScriptTimesOut()
    {
        ScriptRun run;
        run.globals.article->setTimeLimit(200);
        bool timedOut = false;
        const QJSValue value = run.globals.article->evaluate(QStringLiteral("for(;;){}"), &timedOut);
        QVERIFY(timedOut);
        QVERIFY(!value.isCallable());
        // A stop must not linger: the next evaluation in the same engine runs to its end and gives
        // 2, here without asking for the flag.
        QVERIFY(run.globals.article->evaluate(QStringLiteral("1+1")).toInt() == 2);
    }

    // Pins the configured value that applies when nobody calls setTimeLimit() as the loop tests
    // do.
    void timeLimitIsASetting()
    {
        QCOMPARE(OV_ValidationScript::configuredTimeLimit(), 2000);
    }

    // Names that other JavaScript hosts or Qt's own extensions provide. Scripts log through
    // orvconsole, so "console" is expected to be absent too.
    void noHostGlobals_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Qt", "require", "XMLHttpRequest", "process", "console", "print", "gc", "fetch"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void noHostGlobals()
    {
        QFETCH(QString, name);
        ScriptRun run;
        // typeof on an undeclared name gives "undefined" instead of throwing, so the test needs no
        // error handling. The engine is asked directly, after install() has set up its globals.
        QCOMPARE(run.engine.evaluate(QStringLiteral("typeof %1").arg(name)).toString(), QStringLiteral("undefined"));
    }

    void variablesAreGlobals()
    {
        ScriptRun run;
        // The names are registered before there is an article; their values appear as globals once
        // run() sets one. ARTIKELNUMMERHST is not registered, so the script reads it through
        // getData().
        run.globals.article->addVariables({QStringLiteral("EAN"), QStringLiteral("TEXT1")});
        run.add(QStringLiteral("(function(){ return EAN + '|' + getData('ARTIKELNUMMERHST'); })"));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("4006381333931"), QStringLiteral("X-9"));
        run.run(article);
        QCOMPARE(run.messages(), QStringList{"4006381333931|X-9"});
        // Taking the article away must also empty the globals, or a script could read the EAN of
        // an article that is no longer current.
        run.globals.article->setArticle(nullptr, &run.engine);
        QVERIFY(run.engine.globalObject().property(QStringLiteral("EAN")).isUndefined());

        // isVariable() depends on the current article: EAN was added above, yet the answer is
        // false while none is set and true again after the next setArticle().
        QVERIFY(!run.globals.article->isVariable(QStringLiteral("EAN")));
        run.globals.article->setArticle(&article, &run.engine);
        QVERIFY(run.globals.article->isVariable(QStringLiteral("EAN")));
        // A name the model lacks is refused with false, and the comparison shows that the refused
        // name is not left in the set.
        const QSet<QString> before = run.globals.article->variables();
        QVERIFY(!run.globals.article->addVariable(QStringLiteral("NO_SUCH_FIELD")));
        QCOMPARE(run.globals.article->variables(), before);
    }

    // Traced: the hash skips the entry with the empty Code and the later "a" replaces the earlier
    // one, so count() is 1 and both reads give "second". The unknown key 'zz' reads undefined,
    // which join() writes as nothing. The list still holds all 3 entries, at(2) is "empty", and an
    // unknown list counts 0: "1|second|second||3|empty|0".
    void listsAndHashes()
    {
        ScriptRun run;
        Orvelo_Artikel article = scriptArticle(QStringLiteral("1"));
        // Lists are addressed by the number of their data definition. A negative number means the
        // model does not know "Referenz", and the test stops before using it.
        const int refNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Referenz"));
        QVERIFY(refNo >= 0);
        article.appendList(refNo, {reference("a", "first"), reference("a", "second"), reference("", "empty")});
        run.add(QStringLiteral("(function(){ var h = Article.getHash('Referenz', 'Code');"
                               " var l = Article.getList('Referenz');"
                               " return [h.count(), h.value('a', 'Number'), h.item('a').getData('Number'),"
                               " h.item('zz').getData('Number'), l.count(), l.at(2).getData('Number'),"
                               " Article.getList('NoSuchList').count()].join('|'); })"));
        run.run(article);
        QCOMPARE(run.messages(), QStringList{"1|second|second||3|empty|0"});
    }

    // Packages hang on the EAN of their base article. The script walks them by index and also asks
    // for the one past the end (index 3 of 3) and for the packages of a package; both give null.
    void packagesOrderedByCount()
    {
        ScriptRun run;
        OV_ArticleCache cache;
        run.globals.article->setArticleCache(&cache);
        Orvelo_Artikel base = scriptArticle(QStringLiteral("4000000000001"));
        QList<Orvelo_Artikel> all{base};
        OV_JSArticle::PackageMap packages;
        // The counts are out of order so that the order the script sees, 6, 12, 24, cannot come
        // from the order of appending.
        for (int count : {12, 6, 24}) {
            Orvelo_Artikel package = scriptArticle(QStringLiteral("40000000%1").arg(count), QStringLiteral("VPE%1").arg(count));
            all.append(package);
            // An entry holds the package's id, count and unit, not the article. The article whose
            // ARTIKELNUMMERHST the script reads is the one preloaded into the cache.
            packages[base.ean()].append({package.id(), count, QStringLiteral("ST")});
        }
        // The lists are sorted here, before setPackages(), and index 0 is then expected to be the
        // smallest count.
        for (auto &list : packages)
            std::sort(list.begin(), list.end(), [](const auto &l, const auto &r) { return l.count < r.count; });
        cache.preload(all);
        run.globals.article->setPackages(packages);
        run.add(QStringLiteral("(function(){ var r = [Article.packageCount()];"
                               " for (var i = 0; i < Article.packageCount(); ++i)"
                               "   r.push(Article.getPackage(i).getData('ARTIKELNUMMERHST'));"
                               " r.push(Article.getPackage(3) === null);"
                               " r.push(Article.getPackage(0).getPackage(0) === null);"
                               " return r.join('|'); })"));
        run.run(base);
        QCOMPARE(run.messages(), QStringList{"3|VPE6|VPE12|VPE24|true|true"});
        // An article that no other names as its base has no packages.
        Orvelo_Artikel lonely = scriptArticle(QStringLiteral("4000000000099"));
        // A new engine gets the same cache and the same filled map, so the count of 0 comes from
        // the missing EAN and not from an empty map.
        ScriptRun other;
        other.globals.article->setArticleCache(&cache);
        other.globals.article->setPackages(packages);
        other.add(QStringLiteral("(function(){ return Article.packageCount() + '|' + (Article.getPackage(0) === null); })"));
        other.run(lonely);
        QCOMPARE(other.messages(), QStringList{"0|true"});
    }

    // In both rows the check calls orvconsole.log() and must pass, so the object and its method
    // exist even when the console is off; what changes is the number of signals.
    void consoleIsSilentInARun_data()
    {
        QTest::addColumn<bool>("consoleOn");
        QTest::addColumn<int>("lines");
        QTest::newRow("worker") << false << 0;
        QTest::newRow("editor") << true << 1;
    }
    void consoleIsSilentInARun()
    {
        QFETCH(bool, consoleOn);
        QFETCH(int, lines);
        ScriptRun run(consoleOn);
        // The spy has to be connected before the run, as it records just the signals sent after
        // its creation.
        QSignalSpy spy(run.globals.console, &OV_JSLogger::entryAdded);
        run.add(QStringLiteral("(function(){ orvconsole.log('hallo 👋'); return true; })"));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("1"));
        QVERIFY(run.run(article));
        QCOMPARE(spy.count(), lines);
        // With the console off the spy is empty and has no first entry to read.
        if (lines)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("hallo 👋"));
    }

    // Lists and values a check read are kept for the next checks of the
    // article; what a script sees must still be what the native methods
    // give: a fresh copy of a list after any write, new objects per call,
    // and the next article's own lists. Each check returns what it saw.
    void keptListsFollowWrites_data()
    {
        // Script i and text i of seen belong together. Each script returns a text, which is not
        // true, so each gives exactly one finding and the messages line up with the scripts.
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QStringList>("seen");
        const QString first = QStringLiteral("(function(){ return String(Article.getList('Referenz').at(0).getData('Code')); })");
        QTest::newRow("an entry written by one check, read by the next")
            << QStringList{"(function(){ var e = Article.getList('Referenz').at(0);"
                           " e.setData('Code', 'geändert ✓'); return e.getData('Code'); })",
                           first}
            << QStringList{"geändert ✓", "a"};
        // The middle check writes to an entry and then asks for the list again. The new list is a
        // fresh copy, so both it and the third check still see "a".
        QTest::newRow("read, written in between, read again")
            << QStringList{first,
                           "(function(){ Article.getList('Referenz').at(0).changeData('Code', 'x');"
                           " return String(Article.getList('Referenz').at(0).getData('Code')); })",
                           first}
            << QStringList{"a", "a", "a"};
        // The same rule within one script: l keeps its written value, while the list fetched after
        // the write starts from the article's data, hence "neu 日本|a".
        QTest::newRow("the written entry keeps its value, a new list is a fresh copy")
            << QStringList{"(function(){ var l = Article.getList('Referenz'); l.at(0).getData('Code');"
                           " l.at(0).setData('Code', 'neu 日本');"
                           " return [l.at(0).getData('Code'), Article.getList('Referenz').at(0).getData('Code')].join('|'); })"}
            << QStringList{"neu 日本|a"};
        // The doubled backslash leaves the escape to the script engine, which makes one character
        // of it, so the length is 1. The value is read before the write, so a kept value would
        // show if the write were missed.
        QTest::newRow("a control character written to an entry")
            << QStringList{"(function(){ var l = Article.getList('Referenz'); l.at(1).getData('Number');"
                           " l.at(1).setData('Number', '\\u0007'); return String(l.at(1).getData('Number').length); })",
                           "(function(){ return String(Article.getList('Referenz').at(1).getData('Number')); })"}
            << QStringList{"1", "zweite 🧪"};
        // Traced: the second call gives another object (false) without the added property
        // (undefined, joined as nothing) and with other entry objects (false), but one list object
        // gives the same entry object each time (true). Setting "at" to null on one list likewise
        // leaves the next check's list usable.
        QTest::newRow("new objects for every call")
            << QStringList{"(function(){ var l = Article.getList('Referenz'); l.extra = 1;"
                           " var again = Article.getList('Referenz');"
                           " return [again === l, again.extra, again.at(0) === l.at(0), l.at(0) === l.at(0)].join('|'); })",
                           "(function(){ Article.getList('Referenz').at = null; return 'x'; })",
                           first}
            << QStringList{"false||false|true", "x", "a"};
        // Unlike entries of a list, the article itself keeps what a check writes: the third check
        // reads "Text ✓". The count of 2 shows that the write does not disturb the lists.
        QTest::newRow("the article written: its own value follows, its lists stay")
            << QStringList{"(function(){ return String(Article.getData('TEXT1')) + '/' + Article.getList('Referenz').count(); })",
                           "(function(){ Article.setData('TEXT1', 'Text ✓'); return 'w'; })",
                           "(function(){ return String(Article.getData('TEXT1')) + '/' + Article.getList('Referenz').count(); })"}
            << QStringList{"Bohrmaschine 🛠 ਪੰਜਾਬੀ/2", "w", "Text ✓/2"};
    }
    void keptListsFollowWrites()
    {
        QFETCH(QStringList, scripts);
        QFETCH(QStringList, seen);
        const int refNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Referenz"));
        QVERIFY(refNo >= 0);
        ScriptRun run;
        // The first part of the id rises with i, so the checks run in the order of the scripts and
        // the findings can be compared with seen without sorting.
        for (int i = 0; i < scripts.size(); ++i)
            QVERIFY(run.checks.contains(run.addAs(QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), scripts.at(i))));
        // Two articles one after the other: the second sees its own list.
        Orvelo_Artikel article = scriptArticle(QStringLiteral("4006381333931"));
        article.appendList(refNo, {reference("a", "erste"), reference("b", "zweite 🧪")});
        Orvelo_Artikel next = scriptArticle(QStringLiteral("4006381333948"));
        next.appendList(refNo, {reference("z", "nächste"), reference("y", "zweite 🧪")});
        QVERIFY(!run.run(article));
        QCOMPARE(run.messages(), seen);
        QVERIFY(!run.run(next));
        // The second article has "z" where the first has "a", so its expected texts are derived: a
        // text that is just "a" becomes "z", and a final "|a" becomes "|z", as in "neu 日本|z". The
        // second entry's Number is the same in both articles and needs no change.
        QStringList nextSeen = seen;
        nextSeen.replaceInStrings(QRegularExpression(QStringLiteral("^a$")), QStringLiteral("z"));
        nextSeen.replaceInStrings(QRegularExpression(QStringLiteral("\\|a$")), QStringLiteral("|z"));
        QCOMPARE(run.messages(), nextSeen);
    }

    // A field of list entries is read for the whole list at once: each entry
    // still reads its own value (a missing one as undefined), a write to one
    // entry leaves the others as they were and shows through every list
    // object over the same entries, and the next article reads its own.
    void entryValuesOfAList_data()
    {
        // first and second are the messages for the two articles, one text per script. The same
        // engine and the same checks serve both.
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // String() and typeof make a missing value visible as "undefined"; joined directly it
        // would vanish.
        const QString all = QStringLiteral(
            "(function(){ var l = Article.getList('Referenz'), r = []; for (var i = 0; i < l.count(); ++i)"
            " r.push(String(l.at(i).getData('Code')) + ':' + typeof l.at(i).getData('Number')); return r.join('|'); })");
        QTest::newRow("every entry its own value, read twice")
            << QStringList{all, all} << QStringList{"a:string|b:string|Ö ✓:undefined", "a:string|b:string|Ö ✓:undefined"}
            << QStringList{"z:string|y:undefined", "z:string|y:undefined"};
        // Traced: "a" and "b" are read before the write. Afterwards l.at(0) is still "a" and
        // l.at(1) is the new text, while the list fetched after the write gives "b" again. The
        // second script then sees no trace of the write.
        QTest::newRow("one entry written, the others as before")
            << QStringList{"(function(){ var l = Article.getList('Referenz'); var seen = [l.at(0).getData('Code'),"
                           " l.at(1).getData('Code')]; l.at(1).setData('Code', 'neu ✓'); var again = Article.getList('Referenz');"
                           " seen.push(l.at(0).getData('Code'), l.at(1).getData('Code'), again.at(1).getData('Code'));"
                           " return seen.join('|'); })",
                           all}
            << QStringList{"a|b|a|neu ✓|b", "a:string|b:string|Ö ✓:undefined"}
            << QStringList{"z|y|z|neu ✓|y", "z:string|y:undefined"};
        // Both lists are fetched before the write and share their entries, so the "x" written
        // through m is read through l too. This is the counterpart to the row above, where the
        // second list is fetched after the write.
        QTest::newRow("a write through one list object, read through another")
            << QStringList{"(function(){ var l = Article.getList('Referenz'), m = Article.getList('Referenz');"
                           " var seen = [l.at(0).getData('Code'), m.at(0).getData('Code')]; m.at(0).changeData('Code', 'x');"
                           " seen.push(l.at(0).getData('Code'), m.at(0).getData('Code'), l.at(1).getData('Code'));"
                           " return seen.join('|'); })"}
            << QStringList{"a|a|x|x|b"} << QStringList{"z|z|x|x|y"};
        // Calls without an argument fail as the native methods fail; an
        // undefined argument reads a name the item lacks.
        const QString calls = QStringLiteral(
            "(function(){ var l = Article.getList('Referenz'), e = l.at(0), r = [];"
            " [function(){ return e.getData(); }, function(){ return typeof e.getData(undefined); },"
            " function(){ return l.at(); }, function(){ return l.at(undefined).getData('Code'); },"
            " function(){ return Article.getData(); }, function(){ return typeof Article.getData(undefined); },"
            " function(){ return Article.getList(); }, function(){ return e.getList(); },"
            " function(){ return e.getData('Code', 1); }]"
            ".forEach(function (f) { try { r.push(String(f())); } catch (x) { r.push(String(x)); } });"
            " return r.join('|'); })");
        // Each call has its own try, so an error becomes one of the joined texts and the other
        // calls still run. An undefined index counts as 0 and gives the first entry, "a" or "z",
        // and a surplus argument is ignored.
        QTest::newRow("calls without or with an undefined argument")
            << QStringList{calls}
            << QStringList{QStringLiteral("Error: Insufficient arguments|undefined|Error: Insufficient arguments|a|"
                                            "Error: Insufficient arguments|undefined|Error: Insufficient arguments|"
                                            "Error: Insufficient arguments|a")}
            << QStringList{QStringLiteral("Error: Insufficient arguments|undefined|Error: Insufficient arguments|z|"
                                            "Error: Insufficient arguments|undefined|Error: Insufficient arguments|"
                                            "Error: Insufficient arguments|z")};
        // The outer function runs once when the script is evaluated, so "kept" survives from the
        // first article to the second. There it holds an entry of the earlier article, which must
        // read undefined and not "b".
        QTest::newRow("an entry kept from the article before")
            << QStringList{"(function(){ var kept; return function(){ var before = kept ? typeof kept.getData('Code') : 'none';"
                           " var l = Article.getList('Referenz'); var now = String(l.at(0).getData('Code')); kept = l.at(1);"
                           " return before + '|' + now + '|' + kept.getData('Code'); }; })()"}
            << QStringList{"none|a|b"} << QStringList{"undefined|z|y"};
    }
    void entryValuesOfAList()
    {
        QFETCH(QStringList, scripts);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        const int refNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Referenz"));
        QVERIFY(refNo >= 0);
        ScriptRun run;
        for (int i = 0; i < scripts.size(); ++i)
            QVERIFY(run.checks.contains(run.addAs(QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), scripts.at(i))));
        // This entry has no Number set at all, which is what the scripts see as undefined.
        OrveloItem noNumber(QStringLiteral("Referenz"));
        noNumber.setValue(QStringLiteral("Code"), QStringLiteral("Ö ✓"));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("4006381333931"));
        article.appendList(refNo, {reference("a", "erste"), reference("b", "zweite"), noNumber});
        OrveloItem y(QStringLiteral("Referenz"));
        y.setValue(QStringLiteral("Code"), QStringLiteral("y"));
        Orvelo_Artikel next = scriptArticle(QStringLiteral("4006381333948"));
        next.appendList(refNo, {reference("z", "eins"), y});
        // The results of the runs are left out: each script returns a text and fails anyway, and
        // the messages carry what is tested.
        run.run(article);
        QCOMPARE(run.messages(), first);
        run.run(next);
        QCOMPARE(run.messages(), second);
    }

    // What a check reads is the current article's: over two articles one
    // after the other, with the values the engine keeps between the reads
    // of one article. A check that keeps objects between articles sees no
    // value of the earlier article through them; missing fields, field
    // names with umlauts, and numbers or texts come as the field holds them,
    // on the first read and on every later one.
    void valuesOfTheCurrentArticle_data()
    {
        QTest::addColumn<QString>("script");
        // One text per article, in the order the two articles are run, since there is a single
        // check.
        QTest::addColumn<QStringList>("seen");
        // Keeps the list, its first entry and its nested list of one
        // article and reads them again in the next one.
        QTest::newRow("entry and list kept from the article before")
            << "(function(){ var entry, list, nested; return function(){"
               " var before = entry ? [String(entry.getData('Code')), list.count(), typeof list.at(0).getData,"
               " nested.count(), entry.getList('Referenz').count()].join(',') : 'none';"
               " list = Article.getList('Referenz'); entry = list.at(0); nested = entry.getList('Referenz');"
               " return before + '|' + entry.getData('Code') + '|' + list.count(); }; })()"
            << QStringList{"none|Öse ä|2", "undefined,0,undefined,0,0|Größe ß|1"};
        // A name the article's model lacks reads as the item gives it (the
        // same on every read); in a list entry it reads nothing.
        QTest::newRow("a value kept in the check's own variable stays")
            << "(function(){ var last = 'none'; return function(){ var before = last;"
               " last = Article.getData('EAN'); return before + '>' + last; }; })()"
            << QStringList{"none>4006381333931", "4006381333931>4006381333948"};
        // Comparing a read with itself by === needs no knowledge of what a missing field gives,
        // just that it stays the same, also through the global getData(). "in" shows that reading
        // a name does not make it a property of Article.
        QTest::newRow("missing fields, read twice")
            << "(function(){ var e = Article.getList('Referenz').at(0);"
               " return [Article.getData('FEHLT_X') === Article.getData('FEHLT_X'), 'FEHLT_X' in Article,"
               " typeof e.getData('FEHLT_Y'), typeof e.getData('FEHLT_Y'), getData('FEHLT_X') === Article.getData('FEHLT_X')].join(','); })"
            << QStringList{"true,false,undefined,undefined,true", "true,false,undefined,undefined,true"};
        // The model has no field named so: such a name reads as above; texts
        // with umlauts come whole.
        QTest::newRow("names and texts with umlauts")
            << "(function(){ var e = Article.getList('Referenz').at(0);"
               " return [Article.getData('Größe_Ä') === Article.getData('Größe_Ä'), typeof e.getData('Maß_Ü'),"
               " Article.getData('TEXT1'), e.getData('Code'), e.getData('Code')].join('|'); })"
            << QStringList{"true|undefined|Bohrmaschine 🛠 ਪੰਜਾਬੀ|Öse ä|Öse ä",
                           "true|undefined|Bohrmaschine 🛠 ਪੰਜਾਬੀ|Größe ß|Größe ß"};
        // The names read of one article are read of the next one together;
        // a name first read in the second article comes as well (one the
        // model lacks reads as the item gives it).
        QTest::newRow("names read in one article, then more in the next")
            << "(function(){ if (Article.getData('EAN') !== '4006381333948') return String(Article.getData('GEWICHT'));"
               " return [Article.getData('GEWICHT'), Article.getData('TEXT1'), Article.getData('EAN'), typeof Article.getData('FEHLT_Z')].join('|'); })"
            << QStringList{"5", "7|Bohrmaschine 🛠 ਪੰਜਾਬੀ|4006381333948|number"};
        // The first article has the number 5 and the text "5": equal by ==, but each with its own
        // type. 2.5 + 1 adds up to 3.5. In the second article 7 and "7 Stück" are unequal, and "x"
        // + 1 is joined to "x1". The loop reads everything twice, so a kept value of another type
        // would show.
        QTest::newRow("numbers and texts")
            << "(function(){ var e = Article.getList('Referenz').at(0); var r = [];"
               " for (var i = 0; i < 2; ++i) { var n = Article.getData('GEWICHT'), t = Article.getData('ARTIKELNUMMERHST');"
               " r.push(typeof n, typeof t, n === 5, t === '5', n == t, typeof e.getData('Number'), e.getData('Number') + 1); }"
               " return r.join(','); })"
            << QStringList{"number,string,true,true,true,number,3.5,number,string,true,true,true,number,3.5",
                           "number,string,false,false,false,string,x1,number,string,false,false,false,string,x1"};
    }
    void valuesOfTheCurrentArticle()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, seen);
        const int refNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Referenz"));
        QVERIFY(refNo >= 0);
        ScriptRun run;
        QVERIFY(run.checks.contains(run.add(script)));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("4006381333931"), QStringLiteral("5"));
        OrveloItem first = reference("Öse ä", "erste");
        // Replaces the text "erste" by a real number, so the same field holds a number in the
        // first article and a text in the second.
        first.setValue(QStringLiteral("Number"), 2.5);
        // The entry gets a nested list under the same definition, which the check reads through
        // entry.getList().
        first.appendList(refNo, {reference("n", "innen")});
        article.appendList(refNo, {first, reference("b", "zweite")});
        article.setValue(QStringLiteral("GEWICHT"), 5);
        Orvelo_Artikel next = scriptArticle(QStringLiteral("4006381333948"), QStringLiteral("7 Stück"));
        next.appendList(refNo, {reference("Größe ß", "x")});
        next.setValue(QStringLiteral("GEWICHT"), 7);
        QStringList got;
        // Both articles pass through one engine and one function. While the second is current,
        // objects kept from the first answer as empty: "undefined,0,undefined,0,0" for the entry's
        // value, the list's count, its first entry's getData, the nested count and the nested list
        // fetched anew.
        for (Orvelo_Artikel *current : {&article, &next}) {
            run.run(*current);
            got << run.messages();
        }
        QCOMPARE(got, seen);
    }

    // Findings of many articles in a row stay complete and in order, read
    // as a copy or taken out (which leaves none behind).
    void findingsOfManyArticles_data()
    {
        // The totals are articles times findings per article: 1365 * 3 = 4095, 1024 * 4 = 4096,
        // then 4097 and 12500. They lie just below, at and just above 4096 and well beyond it.
        QTest::addColumn<int>("articles");
        QTest::addColumn<int>("perArticle");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("4095 in three per article") << 1365 << 3;
        QTest::newRow("4096 in four per article") << 1024 << 4;
        QTest::newRow("4097 in one per article") << 4097 << 1;
        QTest::newRow("12500 in five per article") << 2500 << 5;
    }
    void findingsOfManyArticles()
    {
        QFETCH(int, articles);
        QFETCH(int, perArticle);
        ScriptRun run;
        // The error number is the loop index, so each finding tells its place within its article.
        // The check returns true, so runChecks() is true in spite of the findings.
        run.add(QStringLiteral("(function(){ for (var i = 0; i < %1; ++i)"
                               " addError('Fehler ✓ ' + Article.getData('EAN') + ' #' + i, i); return true; })")
                    .arg(perArticle));
        QList<Orvelo_Artikel> list;
        for (int a = 0; a < articles; ++a)
            list << scriptArticle(QString::number(4006381000000LL + a), QStringLiteral("Nr-%1").arg(a));
        // Cleared once before the loop, not per article as run() does, so that the findings add
        // up.
        run.globals.article->clearFindings();
        for (Orvelo_Artikel &article : list) {
            run.globals.article->setArticle(&article, &run.engine);
            QVERIFY(run.globals.article->runChecks());
        }
        // The findings are read with no article and no engine set, so they have to carry their own
        // EAN, ids and texts.
        run.globals.article->setArticle(nullptr, nullptr);
        QCOMPARE(run.globals.article->findingCount(), articles * perArticle);
        // findings() leaves the stored ones in place, as the unchanged count shows; takeFindings()
        // empties them. The copy is made first because nothing would be left to copy afterwards.
        const QList<OV_ValidationError> copied = run.globals.article->findings();
        QCOMPARE(run.globals.article->findingCount(), articles * perArticle);
        const QList<OV_ValidationError> taken = run.globals.article->takeFindings();
        QCOMPARE(run.globals.article->findingCount(), 0);
        QVERIFY(run.globals.article->findings().isEmpty());
        for (const QList<OV_ValidationError> *findings : {&copied, &taken}) {
            QCOMPARE(findings->size(), qsizetype(articles) * perArticle);
            for (qsizetype k = 0; k < findings->size(); ++k) {
                const OV_ValidationError &f = findings->at(k);
                // Findings lie article by article, so division gives the article and the remainder
                // the place in it: with 3 per article, finding 7 is number 1 of the article at
                // index 2.
                const Orvelo_Artikel &article = list.at(k / perArticle);
                const int i = int(k % perArticle);
                QCOMPARE(f.ean(), article.ean());
                QCOMPARE(f.articleId(), article.id());
                QCOMPARE(f.error(), QStringLiteral("Fehler ✓ %1 #%2").arg(article.ean()).arg(i));
                QCOMPARE(f.errorId(), i);
                QCOMPARE(f.entryName(), QStringLiteral("check 0"));
                QCOMPARE(f.customerError(), QStringLiteral("Kunde: stored message"));
                QCOMPARE(f.value(OV_ValidationError::FieldManufacturerNumber).toString(),
                         QStringLiteral("Nr-%1").arg(k / perArticle));
            }
        }
    }

    // An error names the line it stands on in the script, on the first
    // article as on the later ones (the engine compiles a function that
    // has run a few times anew).
    void errorLineStaysOverManyArticles_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("undeclared name") << "return undeclaredName;" << "ReferenceError: undeclaredName is not defined";
        QTest::newRow("property of null") << "var o = null; return o.x;" << "TypeError: Cannot read property 'x' of null";
        QTest::newRow("undeclared function") << "return noSuchFunction();"
                                             << "ReferenceError: noSuchFunction is not defined";
        QTest::newRow("thrown error") << "throw new Error('kaputt');" << "Error: kaputt";
    }
    void errorLineStaysOverManyArticles()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        ScriptRun run;
        // Lines of the script: 1 opens the outer function, 2 holds ok(), 3 returns the check, 4 is
        // the if, and 5 takes the statement. The EAN is not empty, so that branch is taken for
        // each article, and ok() is called on every run as well.
        run.add(QStringLiteral("(function(){\n  function ok(e) { return e.length > 0; }\n  return function(){\n"
                               "    if (ok(getData('EAN')))\n      { %1 }\n    return true;\n  };\n})()")
                    .arg(statement));
        QStringList got;
        // One ScriptRun serves all 20 articles; a new one per article would start with a fresh
        // engine and the function would run just once in it.
        for (int a = 0; a < 20; ++a) {
            Orvelo_Artikel article = scriptArticle(QString::number(4006381000000LL + a));
            QVERIFY(!run.run(article));
            got << run.messages();
        }
        QCOMPARE(got, QStringList(20, message + QStringLiteral(" (line 5)")));
    }

    // errorAdded belongs to addError(). The stored message that follows a plain false becomes a
    // finding without a signal, so there are two findings but one signal, whichever check runs
    // first.
    void addErrorSignalsAndDefaultFindingDoesNot()
    {
        ScriptRun run;
        QSignalSpy spy(run.globals.article, &OV_JSArticle::errorAdded);
        run.add(QStringLiteral("(function(){ return false; })"));
        run.add(QStringLiteral("(function(){ addError('own', 3); return false; })"));
        Orvelo_Artikel article = scriptArticle(QStringLiteral("1"));
        run.run(article);
        QCOMPARE(run.messages().size(), 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("own"));
    }
};

// The moc include after this line is needed because the class with Q_OBJECT is defined in this
// source file and not in a header.
IV_TEST_CLASS(TestValidationScript)
#include "tst_validation_script.moc"
