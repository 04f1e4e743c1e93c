#include "TestMain.h"

#include "TagMapFixture.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "xml/Orveloxml_TagMap.h"
#include "xml/Orveloxml_TagMapTables.h"

#include <QTest>

// The element tables name fields and sub-record lists of the data
// definitions; every name must exist there, or the reader drops the element
// and the writer never writes it.
class TestTagMapDefinitions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    void everyReaderFieldExists()
    {
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        QStringList missing;
        for (const Orveloxml_TagMapTables::Context &c : Orveloxml_TagMapTables::contexts()) {
            // The target-system and attribute-group rows name stored target
            // systems for the import, not fields.
            static const QStringList targetSystems{"ZIELSYSTEME", "DOWNLOAD", "ABO", "ATTRIBUTSGRUPPEN"};
            if (!c.readerContext || !*c.dataDefId || targetSystems.contains(QLatin1String(c.readerContext)))
                continue;
            const QString defId = QLatin1String(c.dataDefId);
            if (!m->hasDataDef(defId)) {
                missing << QStringLiteral("definition %1 (%2)").arg(defId, QLatin1String(c.readerContext));
                continue;
            }
            const OV_DataDef def = m->dataDef(defId);
            for (std::size_t i = 0; i < c.rowCount; ++i) {
                const char *field = c.rows[i].readerField;
                if (!field)
                    continue;
                const QString name = QLatin1String(field);
                // MEDIENSPRACHE is read into its own records; SPRACHE is not an
                // article element of the schema.
                if (name == QLatin1String("MEDIENSPRACHE") || name == QLatin1String("SPRACHE"))
                    continue;
                if (name == Orveloxml_TagMap::simplifyMarker() || m->hasDataDef(name)
                    || Orveloxml_TagMap::hasReaderContext(QLatin1String(c.rows[i].element)))
                    continue;
                if (!def.fieldIdsByName().contains(name))
                    missing << QStringLiteral("%1.%2 (%3/%4)").arg(defId, name, QLatin1String(c.readerContext),
                                                                QLatin1String(c.rows[i].element));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // Building the field-id table with the shipped definitions leaves no
    // element unresolved and prints nothing; the rows read by name (target
    // systems, attribute groups, MEDIENSPRACHE) are no news to anyone.
    void buildingTheFieldTableIsQuiet()
    {
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { messages << message; });
        QStringList unresolved;
        const auto table = Orveloxml_TagMap::buildFieldIdTable(&unresolved);
        qInstallMessageHandler(previous);
        QVERIFY(messages.isEmpty());
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(QLatin1Char('\n'))));
        QVERIFY(table.value(QStringLiteral("ARTIKEL")).contains(QStringLiteral("EAN")));
        QVERIFY(!table.contains(QStringLiteral("ZIELSYSTEME")));
        QCOMPARE(Orveloxml_TagMap::fieldIdForElement(QStringLiteral("ARTIKEL"), QStringLiteral("EAN")),
                 table.value(QStringLiteral("ARTIKEL")).value(QStringLiteral("EAN")));
    }
};

IV_TEST_CLASS(TestTagMapDefinitions)
#include "tst_tagmap_defs.moc"
