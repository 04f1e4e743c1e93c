#pragma once
// The partner import's mapping tables, one per section of "iv.json", and the
// loaders that fill them from the parsed document. Plain values: copies are
// independent, and a loaded mapping is only read afterwards.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// A field name with the texts accepted for it.
struct FieldCondition
{
    QString field;
    QStringList values;
};

enum MappingLevel { LevelAll = 10, LevelBase = 11, LevelPack = 12 };

struct SimpleValueRule
{
    QString name;
    QVariant value; // invalid: no value
    MappingLevel level = LevelAll;
};

struct KeyValueRule
{
    QString key;
    QString value1;
    QString value2;
    QString value3;
    int level = -1;
};

struct ReplaceValueRule
{
    QString destinationField;
    QVariant sourceValue;
    QVariant destinationValue;
    MappingLevel level = LevelAll;
};

struct DefaultValuesTable
{
    QList<SimpleValueRule> simpleValues;
    QList<KeyValueRule> keyValues;
    QList<ReplaceValueRule> replaceValues;
    bool isEmpty() const { return simpleValues.isEmpty() && keyValues.isEmpty() && replaceValues.isEmpty(); }
};

struct ProductUnitRule
{
    QString packageType;
    QString productUnit;
    QString defaultUnit;
    QList<FieldCondition> conditions;
};

struct PackageCondition
{
    QString packageType;
    QList<FieldCondition> fields;
};

struct DisplayValue
{
    QString value;
    QList<PackageCondition> conditions;
};

struct DisplayKeyValueRule
{
    QString name;
    QString defaultValue;
    QList<DisplayValue> values;
};

struct CorvanaDocArtRange
{
    int from = 0;
    int to = 0;
    QString docArt;
};

struct CorvanaEClassMapEntry
{
    QString attributeId;
    QStringList fieldNames;
    QString mappingId;
    int fieldType = 0;
    int corvanaUnit = 0;
    int orvUnit = 0;
    bool integerMeasure = false;
};

struct CorvanaGdsnSourceDestEntry
{
    QString source;
    QString destination;
    QString constant;
    QStringList packageTypes;
    bool isEmpty() const
    {
        return source.isEmpty() && destination.isEmpty() && constant.isEmpty() && packageTypes.isEmpty();
    }
};

struct CorvanaGdsnBoolEntry
{
    QString destination;
    QStringList packageTypes;
    QList<FieldCondition> conditions;
    void setConditions(const QList<FieldCondition> &list) { conditions = list; }
};

// Holds exactly one of its two parts once a part is set.
class CorvanaGdsnEntry
{
public:
    void setSourceDestEntry(const CorvanaGdsnSourceDestEntry &entry)
    {
        m_sourceDest = entry;
        m_isSourceDest = true;
        m_isBool = false;
    }
    void setBoolEntry(const CorvanaGdsnBoolEntry &entry)
    {
        m_bool = entry;
        m_isBool = true;
        m_isSourceDest = false;
    }
    CorvanaGdsnSourceDestEntry sourceDestEntry() const { return m_sourceDest; }
    CorvanaGdsnBoolEntry boolEntry() const { return m_bool; }
    bool isSourceDest() const { return m_isSourceDest; }
    bool isBool() const { return m_isBool; }

private:
    CorvanaGdsnSourceDestEntry m_sourceDest;
    CorvanaGdsnBoolEntry m_bool;
    bool m_isSourceDest = false;
    bool m_isBool = false;
};

struct PackagingCondition
{
    QString value;
    QStringList packageTypes;
};

struct PackagingConditionRule
{
    QList<PackagingCondition> conditions;
    QString keyValueName;
};

struct PalletMarkValue
{
    QString value;
    QList<FieldCondition> conditions;
};

struct PalletMarkRule
{
    QString destinationField;
    QString defaultValue;
    QString packageType;
    QList<PalletMarkValue> values;
};

struct SeasonalityCondition
{
    QStringList values;
    QString result;
};

struct SeasonalityRule
{
    QString field;
    QString keyValueName;
    QList<SeasonalityCondition> conditions;
};

// The twenty tables. Keyed tables are maps: walking them follows sorted keys.
struct CorvanaMapping
{
    QMap<QString, int> packagesHierarchieMapping;
    QMap<QString, int> sdPriorityList;
    QMap<QString, QString> packagesTypesMapping;
    QMap<QString, QString> docTypesMapping;
    QList<CorvanaDocArtRange> docArtsMapping; // ascending by from
    QMap<QString, QList<CorvanaGdsnEntry>> gdsnMapping;
    DefaultValuesTable defaultValues;
    QMap<QString, ProductUnitRule> productUnitMapping;
    QMap<QString, DisplayKeyValueRule> displayKeyValuesMapping;
    QMap<QString, PalletMarkRule> palletMarkMapping;
    QMap<int, QString> text1LanguagesPriorityMapping;
    QMap<QString, QStringList> gs1DefaultData;
    QMap<QString, QMap<QString, QStringList>> leaderMapping;
    QMap<QString, SeasonalityRule> seasonalityMapping;
    QMap<QString, PackagingConditionRule> packagingConditionsMapping;
    QMap<QString, FieldCondition> validationMapping;
    QStringList importLanguages;
    QMap<QString, QMap<QString, QList<CorvanaEClassMapEntry>>> eClassesMapping;
    QMap<QString, QString> herstellerILNMapping;
    QJsonArray tradeItemMapping;

    // Each loader empties its table and fills it from its section of the
    // document's top-level object.
    void loadPackagesHierarchieMapping(const QJsonObject &root);
    void loadSDPriorityList(const QJsonObject &root);
    void loadPackagesTypesMapping(const QJsonObject &root);
    void loadDocTypesMapping(const QJsonObject &root);
    void loadDocArtsMapping(const QJsonObject &root);
    void loadGDSNMapping(const QJsonObject &root);
    void loadDefaultValues(const QJsonObject &root);
    void loadProductUnitMapping(const QJsonObject &root);
    void loadDisplayKeyValuesMapping(const QJsonObject &root);
    void loadPalletMarkMapping(const QJsonObject &root);
    void loadText1LanguagesPriorityMapping(const QJsonObject &root);
    void loadGS1DefaultData(const QJsonObject &root);
    void loadLeaderMapping(const QJsonObject &root);
    void loadSeasonalityMapping(const QJsonObject &root);
    void loadPackagingConditionsMapping(const QJsonObject &root);
    void loadValidationMapping(const QJsonObject &root);
    void loadImportLanguages(const QJsonObject &root);
    void loadEClassesMapping(const QJsonObject &root);
    void loadHerstellerILNMapping(const QJsonObject &root);
    void loadTradeItemMapping(const QJsonObject &root);

    // All twenty loaders, in their fixed order.
    static CorvanaMapping fromDocument(const QJsonObject &root);

    // The sections in loading order, with whether each is an array.
    struct Section
    {
        const char *name;
        bool isArray;
    };
    static const QList<Section> &sections();

    // The names of the tables the worker requires, in its check order,
    // whose table is empty.
    QStringList emptyRequiredSections() const;

    static MappingLevel levelFromText(const QString &text);
    static int measureUnitCode(const QString &unit);
    static int fieldTypeCode(const QString &type);
    // True and docArt set when number lies in a range; docArt unchanged
    // otherwise.
    static bool lookupDocArt(const QList<CorvanaDocArtRange> &table, int number, QString &docArt);
};
