// Row records of the list models: the validation error's typed fields, the
// named-value list filled before views attach, the string pairs' lookup with
// repeated keys, and the reference row's ids.

#include "TestMain.h"

#include "core/items/OV_RefArticle.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/Orvelo_UserGroup.h"
#include "models/OV_Usergroup_WithoutCheckbox_Model.h"
#include "models/Orvelo_UserGroup_Model.h"
#include "models/ov_User_Model.h"
#include "core/items/OV_ValidationError.h"
#include "models/OV_StringPairModel.h"
#include "models/OV_FilterOperatorModels.h"
#include "models/OV_StringVariantModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

// Tests records and the small models built on them, mostly by writing a value through setValue()
// and comparing what value() or a model cell gives back. Fields are addressed by number, and the
// same numbers serve as item roles in the models. Records are checked for type conversion,
// defaults and independent copies. The models are checked for their visible columns, for further
// columns past columnCount() and for lookups by field. The filter operator lists differ from the
// rest: they are shared models that live on between tests, so their test must cope with lists that
// are already filled.
class TestRowRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each field of the error reads back converted to its member's type.
    void validationErrorFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("written");
        // Kept as a QVariant so that the type is compared along with the value: the text "7" does
        // not equal the number 7.
        QTest::addColumn<QVariant>("read");
        const QUuid id = QUuid::fromString(QStringLiteral("{6f1c2a3b-1111-4c4d-8e8f-0123456789ab}"));
        QTest::newRow("error id from text") << 364 << QVariant(QStringLiteral("7")) << QVariant(7);
        // Text that is not wholly a number gives 0, the same as an error id that was not set.
        QTest::newRow("error id from junk") << 364 << QVariant(QStringLiteral("x7")) << QVariant(0);
        QTest::newRow("article id from text") << 357 << QVariant(id.toString()) << QVariant(id);
        QTest::newRow("article id from uuid") << 357 << QVariant(id) << QVariant(id);
        // Text that is no UUID becomes the null id; it is neither kept as text nor refused.
        QTest::newRow("entry id from junk") << 360 << QVariant(QStringLiteral("nope")) << QVariant(QUuid());
        // The number does not fit into 32 bits, hence the ll suffix, and must come back as its 13
        // digits of text.
        QTest::newRow("EAN from number") << 356 << QVariant(4006381333931ll)
                                         << QVariant(QStringLiteral("4006381333931"));
        // The trailing tab is part of the expected value, so the text may not be trimmed.
        QTest::newRow("message") << 362 << QVariant(QStringLiteral("Feld leer: ТЕКСТ 😀\t"))
                                 << QVariant(QStringLiteral("Feld leer: ТЕКСТ 😀\t"));
        QTest::newRow("customer error") << 363 << QVariant(QStringLiteral("ok")) << QVariant(QStringLiteral("ok"));
        QTest::newRow("entry name") << 361 << QVariant(QStringLiteral("Regel 1")) << QVariant(QStringLiteral("Regel 1"));
        // Plain item fields keep what was written.
        QTest::newRow("TEXT1 plain") << 359 << QVariant(12) << QVariant(12);
        QTest::newRow("manufacturer number plain") << 358 << QVariant(QStringLiteral("A-1"))
                                                   << QVariant(QStringLiteral("A-1"));
    }

    void validationErrorFields()
    {
        QFETCH(int, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        OV_ValidationError error;
        // setValue() returns true for the junk rows as well; a failed conversion shows up in the
        // value read back, not in the result.
        QVERIFY(error.setValue(field, written));
        QCOMPARE(error.value(field), read);
        // A copy keeps the value; writing the copy leaves the original.
        OV_ValidationError copy = error;
        QCOMPARE(copy.value(field), read);
        // Writing an invalid value to the copy would show in the original if the two still shared
        // their data.
        copy.setValue(field, QVariant());
        QCOMPARE(error.value(field), read);
    }

    // Typed fields answer with a valid QVariant of their type even when unset: a null QUuid, an
    // empty text or 0. FieldText1 is a plain item field, so there an unset value is an invalid
    // QVariant.
    void validationErrorDefaults()
    {
        const OV_ValidationError error;
        QCOMPARE(error.value(OV_ValidationError::FieldArticleId), QVariant(QUuid()));
        QCOMPARE(error.value(OV_ValidationError::FieldEntryId), QVariant(QUuid()));
        QCOMPARE(error.value(OV_ValidationError::FieldEan), QVariant(QString()));
        QCOMPARE(error.value(OV_ValidationError::FieldErrorId), QVariant(0));
        QVERIFY(!error.value(OV_ValidationError::FieldText1).isValid());
    }

    void variantListFilledBeforeViews()
    {
        OV_StringVariantModel model;
        // Both spies are connected before the first append(), or the signals they are to rule out
        // would be missed.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.append(QStringLiteral("enthält"), 7);
        model.append(QStringLiteral("RegExp"), 0);
        model.append(QStringLiteral("ليس فارغا"), QVariant(QStringLiteral("notEmpty")));
        // append() announces nothing, so a view that is already attached would not learn of the
        // new rows. That is why the tester is attached only after the list is filled.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(reset.size(), 0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("ليس فارغا"));
        // The stored value is reached in two ways: as role 357 on the visible column, or, as in
        // the next line, as column 1, which lies past columnCount().
        QCOMPARE(model.data(model.index(0, 0), 357), QVariant(7));
        QCOMPARE(model.data(model.index(1, 1)), QVariant(0));
        // The value is a QVariant and keeps its own type, so one list can mix ints and texts.
        QCOMPARE(model.data(model.index(2, 0), 357), QVariant(QStringLiteral("notEmpty")));
        QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    }

    void filterOperatorLists_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("codes");
        // Texts and codes are parallel lists: entry 7 is "greater" with code 3. The expected order
        // sorts upper-case letters before lower-case ones, so "Wildcard" comes ahead of "greater".
        QTest::newRow("all operators") << 0
                                       << QStringList{"Is Not Empty", "Is empty", "Is in List", "Is not in List",
                                                      "No operator selected", "RegExp", "Wildcard", "greater",
                                                      "is equal", "is not Equal", "less"}
                                       << QList<int>{6, 7, 4, 5, 10, 9, 8, 3, 0, 1, 2};
        // A subset of the full list in which the operators keep their codes, such as 0 for "is
        // equal".
        QTest::newRow("comparisons") << 1
                                     << QStringList{"Is Not Empty", "Is empty", "greater", "is equal", "is not Equal",
                                                    "less"}
                                     << QList<int>{6, 7, 3, 0, 1, 2};
        // The codes belong to this list alone: "RegExp" is 0 here but 9 among all operators, so a
        // code must be read together with the list it came from.
        QTest::newRow("pattern syntaxes") << 2 << QStringList{"RegExp", "Wildcard"}
                                          << QList<int>{0, 1};
    }
    // Filled at start-up (the test main runs it); filling again adds nothing.
    void filterOperatorLists()
    {
        QFETCH(int, list);
        // Takes the address of a shared model, which the test must not delete.
        OV_StringVariantModel *model = list == 0   ? &allFilterOperatorsModel()
                                       : list == 1 ? &comparisonFilterOperatorsModel()
                                                   : &patternSyntaxModel();
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, codes);
        fillFilterOperatorModels();
        QStringList shownTexts;
        QList<int> shownCodes;
        // Read through the model's cells, with the code coming from field 357 as a role on the
        // visible column.
        for (int row = 0; row < model->rowCount(); ++row) {
            shownTexts << model->data(model->index(row, 0)).toString();
            shownCodes << model->data(model->index(row, 0), 357).toInt();
        }
        // The whole lists are compared, so a second filling that added entries would show as 22
        // rows instead of 11.
        QCOMPARE(shownTexts, texts);
        QCOMPARE(shownCodes, codes);
    }

    void pairLookupLastWins()
    {
        OV_StringPairModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<OrveloItem> rows;
        // The first element names its type so that the loop can deduce std::pair of two C strings;
        // the others are then converted to it.
        for (const auto &[first, second] : {std::pair{"A", "1"}, {"B", "2"}, {"A", "3"}}) {
            OV_StringPairEntry entry;
            entry.setString1(QString::fromLatin1(first));
            entry.setString2(QString::fromLatin1(second));
            rows.append(entry);
        }
        model.setItems(rows);
        // "A" occurs in rows 0 and 2, and the later "3" replaces "1". Three rows therefore give
        // two entries.
        const QHash<QString, QString> expected{{"A", "3"}, {"B", "2"}};
        QCOMPARE(model.toHash(), expected);

        OV_StringPairEntry number;
        // A number written through the general setValue() is read back by the typed getter as
        // text, and a string that was not set reads as empty.
        number.setValue(OV_StringPairEntry::FieldString1, 42);
        QCOMPARE(number.string1(), QStringLiteral("42"));
        QCOMPARE(number.string2(), QString());
    }

    // Ids of a reference row: a QUuid or its 16 bytes; a copy written
    // leaves the row it came from.
    void refArticleIds()
    {
        const QUuid id = QUuid::createUuid();
        OV_RefArticle byUuid;
        byUuid.setValue(OV_RefArticle::FieldArticleId, id);
        OV_RefArticle byBytes;
        // toRfc4122() gives the id as 16 raw bytes, not as text in braces. The row must turn them
        // back into a QUuid, so both ways of writing yield the same value.
        byBytes.setValue(OV_RefArticle::FieldArticleId, id.toRfc4122());
        QCOMPARE(byBytes.value(OV_RefArticle::FieldArticleId), QVariant(id));
        QCOMPARE(byUuid.value(OV_RefArticle::FieldArticleId), byBytes.value(OV_RefArticle::FieldArticleId));

        OV_RefArticle copy = byUuid;
        const QUuid other = QUuid::createUuid();
        // The write must change just the copy, which the comparisons with both the old and the new
        // id confirm.
        copy.setValue(OV_RefArticle::FieldArticleId, other);
        QCOMPARE(byUuid.value(OV_RefArticle::FieldArticleId), QVariant(id));
        QCOMPARE(copy.value(OV_RefArticle::FieldArticleId), QVariant(other));

        // Other fields are not kept.
        copy.setValue(358, QStringLiteral("x"));
        QVERIFY(!copy.value(358).isValid());
    }

    // The user-group models with and without the check column, and the
    // plain user model: visible columns, further columns, headers.
    void userAndGroupModels()
    {
        Orvelo_UserGroup group;
        const QUuid groupId = QUuid::createUuid();
        group.setValue(Orvelo_UserGroup::FieldId, groupId);
        group.setValue(Orvelo_UserGroup::FieldName, QStringLiteral("Einkauf"));
        group.setValue(Orvelo_UserGroup::FieldDescription, QStringLiteral("Waren ✓"));
        group.setValue(Orvelo_UserGroup::FieldFlag, true);

        OV_Usergroup_WithoutCheckbox_Model plain;
        // The same group goes into both models, so differences in the checks below come from the
        // models and not from the data.
        plain.resetRows({group});
        QCOMPARE(plain.columnCount(), 1);
        QCOMPARE(plain.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usergroup Name"));
        QCOMPARE(plain.index(0, 0).data().toString(), QStringLiteral("Einkauf"));
        QVERIFY(!plain.index(0, 0).data(Qt::CheckStateRole).isValid());
        QVERIFY(!plain.index(0, 0).flags().testFlag(Qt::ItemIsUserCheckable));
        // columnCount() is 1, yet column 1 gives the description and column 2 the id; code that
        // needs them can ask by column without a view showing them.
        QCOMPARE(plain.index(0, 1).data().toString(), QStringLiteral("Waren ✓"));
        QCOMPARE(plain.index(0, 2).data().toUuid(), groupId);

        Orvelo_UserGroup_Model checked;
        checked.resetRows({group});
        // The check box takes column 0 and moves the name to column 1.
        QCOMPARE(checked.columnCount(), 2);
        QCOMPARE(checked.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(checked.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Usergroup Name"));
        QCOMPARE(checked.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // A tick through the check state stores the flag, shown as a box only.
        QVERIFY(checked.setData(checked.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        // The check state is stored as a bool in the flag field, not as the number of the
        // Qt::CheckState.
        QCOMPARE(checked.item(0)->value(Orvelo_UserGroup::FieldFlag), QVariant(false));
        // Ticked again, so the checks that follow start from a set flag.
        QVERIFY(checked.setData(checked.index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(checked.item(0)->value(Orvelo_UserGroup::FieldFlag), QVariant(true));
        QCOMPARE(checked.index(0, 0).data().toString(), QString());
        // Switching the checks off takes away the user's means to change the box but not the box:
        // the state below still reads Checked.
        checked.checksEnabled = false;
        QVERIFY(!checked.index(0, 0).flags().testFlag(Qt::ItemIsUserCheckable));
        QCOMPARE(checked.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        OV_UserDefinition user;
        user.setUserName(QStringLiteral("jdoe"));
        user.setValue(OV_UserDefinition::FieldPassword, QStringLiteral("pbkdf2-sha256$1$c2FsdA==$aGFzaA=="));
        user.setName(QStringLiteral("Jane"));
        user.setFamilyName(QStringLiteral("Doe"));
        user.setNickname(QStringLiteral("JD ✓"));
        OV_User_Model users;
        users.resetRows({user});
        QCOMPARE(users.columnCount(), 5);
        QStringList shown;
        // Gathers the row in column order, so two swapped columns would fail the comparison at the
        // end. Headers must be empty and no cell may offer a check state.
        for (int c = 0; c < users.columnCount(); ++c) {
            shown << users.index(0, c).data().toString();
            QCOMPARE(users.headerData(c, Qt::Horizontal).toString(), QString());
            QVERIFY(!users.index(0, c).data(Qt::CheckStateRole).isValid());
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("jdoe"), QStringLiteral("pbkdf2-sha256$1$c2FsdA==$aGFzaA=="),
                                     QStringLiteral("Jane"), QStringLiteral("Doe"), QStringLiteral("JD ✓")}));
    }
};

IV_TEST_CLASS(TestRowRecords)
#include "tst_row_records.moc"
