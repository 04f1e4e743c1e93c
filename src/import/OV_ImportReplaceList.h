#pragma once

#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

class OV_ImportReplaceListData;

// A replace or calculation rule of an import column. Replace mode: exact
// replacements, regular-expression replacements (keys that begin with the
// marker "/\") and an optional fallback text. Calculate mode: the cell's
// number combined with a constant, another column's number, or both.
class OV_ImportReplaceList : public OrveloItem
{
public:
    enum action { ReplaceStrings = 0, Calculate = 1 };
    enum OperandKind { ConstantOperand = 0, ColumnOperand = 1, ColumnAndConstant = 2, ListOperands = 3 };
    enum Operator { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
    enum Field {
        FieldId = 356,
        FieldName = 357,
        FieldOtherwise = 358,
        FieldPlainStrings = 359,
        FieldRuleJson = 360,
        FieldMapAction = 361
    };

    OV_ImportReplaceList();
    OV_ImportReplaceList(const OV_ImportReplaceList &other);
    OV_ImportReplaceList &operator=(const OV_ImportReplaceList &other);
    ~OV_ImportReplaceList() override;

    QUuid id() const;
    void setId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
    QString description() const;
    void setDescription(const QString &description);
    // Null: no fallback; empty but not null: the fallback is the empty text.
    QString otherwise() const;
    void setOtherwise(const QString &otherwise);
    int mapAction() const;
    void setMapAction(int action);
    int calcOperator() const;
    void setCalcOperator(int op);
    int secondOperandKind() const;
    void setSecondOperandKind(int kind);
    double constantValue() const;
    void setConstantValue(double value);
    QUuid columnId() const;
    void setColumnId(const QUuid &id);
    int secondOperator() const;
    void setSecondOperator(int op);
    int valueBeforeColumn() const;
    void setValueBeforeColumn(int before);
    // Both tables; the setter files each key by its marker and keeps the
    // old entries when given an empty table.
    QHash<QString, QString> replaceStrings() const;
    void setReplaceStrings(const QHash<QString, QString> &strings);
    // Drops both tables.
    void clearReplaceStrings();
    QHash<QString, QString> plainStrings() const;
    QHash<QString, QString> patternStrings() const;
    QHash<QString, QString> listColumns() const;
    QHash<QString, QString> listValues() const;
    QHash<QString, QString> listOperators() const;

    // The failed rule text, its message and the parse error code (-1: none).
    QByteArray ruleText() const;
    QString readError() const;
    int readErrorCode() const;

    // Replace mode only: patterns first, then the exact lookup, then the
    // fallback. False when nothing but the patterns applied.
    bool applyReplacement(QString &text) const;
    // "," as separator reads and writes decimal commas; any other text the C
    // locale. False (text unchanged) when an operand is not a number or a
    // divisor is zero. Results keep their full precision.
    bool calculateWithConstant(QString &text, const QString &separator) const;
    bool calculateWithColumn(QString &text, const QString &column, const QString &separator) const;
    bool calculateCombined(QString &text, const QString &column, const QString &constant,
                           const QString &separator) const;
    // The constant as calculateCombined reads it back with that separator.
    QString constantText(const QString &separator) const;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    // The rule as stored in the table (field 360).
    QByteArray ruleJson() const;
    bool setRuleJson(const QByteArray &json);

    // The import-profile file form.
    // fromJson starts from a new list (null id, defaults).
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;
    static void listFromJson(const QJsonArray &array, QList<OV_ImportReplaceList> &lists);
    static QJsonArray listToJson(const QList<OV_ImportReplaceList> &lists);
    // toJson() as QJsonDocument::toJson(Indented) writes it nested at the
    // level, without building the document.
    void appendJsonText(QByteArray &out, int level) const;
    // The stored rule text of a replace list whose pairs array is the text
    // (as appendJsonText writes it nested at the level), taken as it is;
    // empty when the text is not in that form. With length given the text
    // may go on behind the array, whose length is put there.
    static QByteArray ruleJsonOfPairsText(QByteArrayView pairs, int level, qsizetype *length = nullptr);
    // appendJsonText of a replace list with the pairs of the stored rule
    // text, taken as they are; false (out unchanged) when the list
    // calculates or the text is not ruleJson's form of pairs.
    bool appendJsonTextWithRule(QByteArray &out, int level, QByteArrayView ruleJson) const;

    static void registerMetaTypes();

private:
    void addStrings(const QHash<QString, QString> &strings);
    void readCalculation(const QJsonObject &json, int kind);
    void writeCalculation(QJsonObject &json) const;
    // toJson() but for the pairs.
    QJsonObject jsonWithoutPairs() const;

    QSharedDataPointer<OV_ImportReplaceListData> d;
};

Q_DECLARE_METATYPE(OV_ImportReplaceList)
