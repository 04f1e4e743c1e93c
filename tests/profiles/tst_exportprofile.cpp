/*
 * Checks that export profile objects read typed values out of generic field storage, and that the
 * numeric mode and state codes map to names and back. The data functions supply named rows, and
 * the test framework runs the matching test once per row. Flag reads go through a switch from
 * field number to reader, so a flag added to the rows also needs a case there. The last test
 * builds both item types from raw rows, which are filled by field number and then read through the
 * typed accessors.
 */
#include "TestMain.h"

#include "profiles/OV_ExportProfile.h"
#include "profiles/OV_ExportProfileEntry.h"

#include <QTest>

// Export profile items: the flag readers and the mode and state names.
class TestExportProfile : public QObject
{
    Q_OBJECT

private slots:
    void flags_data()
    {
        // The column names and types must match the QFETCH lines in flags(). That is why the enum
        // fields are cast to int below.
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        using E = OV_ExportProfileEntry;
        // An invalid QVariant means the field is never written, so the row pins the default.
        // Export packages defaults to true, while the other unset rows expect false.
        QTest::newRow("packages unset") << int(E::FieldExportPackages) << QVariant() << true;
        QTest::newRow("packages false") << int(E::FieldExportPackages) << QVariant(false) << false;
        QTest::newRow("packages true") << int(E::FieldExportPackages) << QVariant(true) << true;
        QTest::newRow("deleted unset") << int(E::FieldExportDeletedArticles) << QVariant() << false;
        QTest::newRow("deleted true") << int(E::FieldExportDeletedArticles) << QVariant(true) << true;
        QTest::newRow("package price unset") << int(E::FieldCalcPackagePrice) << QVariant() << false;
        // An integer 1 must read as true, so the reader has to convert the stored value instead of
        // demanding a bool.
        QTest::newRow("package price 1") << int(E::FieldCalcPackagePrice) << QVariant(1) << true;
        QTest::newRow("inherit packages") << int(E::FieldInheritPackages) << QVariant(true) << true;
        QTest::newRow("inherit base") << int(E::FieldInheritDataBaseProduct) << QVariant() << false;
        QTest::newRow("taxes") << int(E::FieldTaxesFromAssortment) << QVariant(true) << true;
    }
    void flags()
    {
        QFETCH(int, field);
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        OV_ExportProfileEntry entry;
        // Skipping the write keeps an unset field truly absent; storing an invalid value would be
        // a different case.
        if (stored.isValid())
            entry.setValue(field, stored);
        bool read = false;
        switch (field) {
        case OV_ExportProfileEntry::FieldExportPackages: read = entry.exportPackages(); break;
        case OV_ExportProfileEntry::FieldExportDeletedArticles: read = entry.exportDeletedArticles(); break;
        case OV_ExportProfileEntry::FieldCalcPackagePrice: read = entry.calcPackagePrice(); break;
        case OV_ExportProfileEntry::FieldInheritPackages: read = entry.inheritPackages(); break;
        case OV_ExportProfileEntry::FieldInheritDataBaseProduct: read = entry.inheritDataBaseProduct(); break;
        case OV_ExportProfileEntry::FieldTaxesFromAssortment: read = entry.taxesFromAssortment(); break;
        // QFAIL returns from the test, so a field without a case cannot pass by comparing the
        // initial false.
        default: QFAIL("no reader for the field");
        }
        QCOMPARE(read, expected);
        // A copy reads the same; writing the copy leaves the entry alone.
        OV_ExportProfileEntry copy = entry;
        // In "packages unset" the copy receives false while the entry must still hold no value.
        // Storage shared without detaching would make the entry's value valid here.
        copy.setValue(field, !expected);
        QCOMPARE(entry.value(field).isValid(), stored.isValid());
    }

    void names_data()
    {
        // The flag picks the name table, because the codes overlap: 10 is Delta as a mode but
        // Pending as a state, and 30 is known only as a state.
        QTest::addColumn<bool>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("mode none") << true << 0 << "None";
        QTest::newRow("delta") << true << 10 << "Delta";
        QTest::newRow("complete") << true << 20 << "Complete";
        QTest::newRow("mode 30") << true << 30 << "";
        QTest::newRow("pending") << false << 10 << "Pending";
        QTest::newRow("processed") << false << 20 << "Processed";
        QTest::newRow("refused") << false << 30 << "Refused";
        QTest::newRow("state 5") << false << 5 << "";
    }
    void names()
    {
        QFETCH(bool, mode);
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(mode ? OV_ExportProfileEntry::exportModeName(code) : OV_ExportProfileEntry::exportStateName(code), name);
        const int back = mode ? OV_ExportProfileEntry::exportModeCode(name) : OV_ExportProfileEntry::exportStateCode(name);
        // Unknown codes give an empty name, and an empty name gives -1, so mode 30 comes back as
        // -1 while mode 20 returns to 20.
        QCOMPARE(back, name.isEmpty() ? -1 : code);
    }

    void rowValues()
    {
        OrveloItem row;
        const QUuid id = QUuid::createUuid();
        row.setValue(OV_ExportProfile::FieldId, id);
        row.setValue(OV_ExportProfile::FieldName, QStringLiteral("Pr\u00fcfung \U0001F4E4"));
        const OV_ExportProfile profile(row);
        QCOMPARE(profile.id(), id);
        QCOMPARE(profile.name(), QStringLiteral("Pr\u00fcfung \U0001F4E4"));
        // The client field was never set in the row, and an absent id must read as a null QUuid.
        QVERIFY(profile.clientId().isNull());

        OrveloItem entryRow;
        entryRow.setValue(OV_ExportProfileEntry::FieldExportMode, 20);
        entryRow.setValue(OV_ExportProfileEntry::FieldOutputDirectory, QStringLiteral("/exp/\u6587"));
        const OV_ExportProfileEntry entry(entryRow);
        QCOMPARE(entry.exportMode(), 20);
        QCOMPARE(entry.outputDirectory(), QStringLiteral("/exp/\u6587"));
        // The round trip through QVariant needs the entry to be a usable metatype; a failed
        // conversion would give a default-constructed entry instead.
        QCOMPARE(QVariant::fromValue(entry).value<OV_ExportProfileEntry>().exportMode(), 20);
    }
};

IV_TEST_CLASS(TestExportProfile)
#include "tst_exportprofile.moc"
