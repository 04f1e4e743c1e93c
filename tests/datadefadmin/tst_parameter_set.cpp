#include "TestMain.h"

#include "core/items/OV_UiParameterSet.h"

#include <QTest>

// Pointers into a parameter set are kept by the editor controls while the
// set gets further levels.
class TestParameterSetPointers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pointersSurviveNewLevels_data()
    {
        QTest::addColumn<int>("levels");
        QTest::newRow("a few") << 3;
        QTest::newRow("many") << 500;
    }
    void pointersSurviveNewLevels()
    {
        QFETCH(int, levels);
        OV_UiParameterSet set;
        OV_UiParameter language;
        language.setValue(QStringLiteral("de"));
        set.setParameter(0, language);
        OV_UiParameter *held = set.parameter(0);
        QVERIFY(held);
        for (int level = 1; level <= levels; ++level) {
            OV_UiParameter other;
            other.setValue(level);
            set.setParameter(level, other);
        }
        QCOMPARE(set.parameter(0), held);
        held->setValue(QStringLiteral("fr 🇫🇷"));
        QCOMPARE(set.parameter(0)->value(), QVariant(QStringLiteral("fr 🇫🇷")));
        QCOMPARE(set.parameter(levels)->value(), QVariant(levels));
        // Replacing a level keeps its place: the held pointer sees the new one.
        OV_UiParameter replacement;
        replacement.setValue(QStringLiteral("it"));
        set.setParameter(0, replacement);
        QCOMPARE(held->value(), QVariant(QStringLiteral("it")));
        QVERIFY(!set.parameter(levels + 1));
    }
};

IV_TEST_CLASS(TestParameterSetPointers)
#include "tst_parameter_set.moc"
