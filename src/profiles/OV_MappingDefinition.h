#pragma once

#include "core/items/ORVMapEntry.h"
#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "import/OV_ImportColumnDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

class OV_MappingDefinitionData;
class OV_JsonView;

// How the columns of a supplier file are read into article data (import
// mapping) or laid out in columns (export mapping): file layout, source
// columns and constants, the tree of field assignments and two export
// filters. A row of "Mappings"; the whole definition also lives as one JSON
// document in the row's column "Json". Copies share one record; a default
// definition shares the process-wide empty record until its first setter.
class OV_MappingDefinition : public OrveloItem
{
public:
    enum Field {
        FieldId = 356,
        FieldName = 357,
        FieldDescription = 358,
        FieldEncoding = 359,
        FieldArticleType = 360,
        FieldFixLengthFile = 361,
        FieldMappingEntries = 362,
        FieldJson = 363,
        FieldMappingType = 364,
        FieldDefinition = 365
    };
    enum MappingType { ExportMapping = 10, ImportMapping = 20 };
    enum ArticleType { AllArticles = 100, OnlyDeleted = 200, OnlyActive = 300 };
    enum PackagingType { AllPackaging = 1000, OnlyBaseProducts = 2000, OnlyPackages = 3000 };

    OV_MappingDefinition();
    OV_MappingDefinition(const OV_MappingDefinition &other);
    OV_MappingDefinition &operator=(const OV_MappingDefinition &other);
    ~OV_MappingDefinition() override;

    // True while nothing was ever set (the empty record is still shared).
    bool isEmpty() const;

    QUuid id() const;
    QString name() const;
    QString description() const;
    QString encoding() const;
    QString csvSeparator() const;
    int mappingType() const;
    int articleType() const;
    int articlePackagingType() const;
    int startRow() const;
    int excelSheet() const;
    bool fixLengthFile() const;
    bool quoted() const;
    QList<OV_ImportColumnDef> importColumns() const;
    QList<OV_ImportColumnDef> constValues() const;
    QList<ORVMapEntry> mappingEntries() const;
    const QList<int> &rowsToIgnore() const;
    QString readError() const;
    int readErrorCode() const;
    QByteArray readErrorJson() const;

    void setId(const QUuid &id);
    void setName(const QString &name);
    void setDescription(const QString &description);
    void setEncoding(const QString &encoding);
    void setCsvSeparator(const QString &separator);
    void setMappingType(int type);
    void setArticleType(int type);
    void setArticlePackagingType(int type);
    void setStartRow(int row);
    void setExcelSheet(int sheet);
    void setFixLengthFile(bool on);
    void setQuoted(bool on);
    void setRowsToIgnore(const QList<int> &rows);
    void setImportColumns(const QList<OV_ImportColumnDef> &columns);
    void setConstValues(const QList<OV_ImportColumnDef> &values);
    void setMappingEntries(const QList<ORVMapEntry> &entries);

    using OrveloItem::setValue;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;

    // The JSON form. readJson applies the keys of the object to the
    // definition (absent keys as documented per key).
    void readJson(const QJsonObject &object);
    QJsonObject writeJson() const;
    QJsonObject toJson() const override { return writeJson(); }
    void fromJson(const QJsonObject &object) override { readJson(object); }
    // The stored document of the column "Json" (indented UTF-8).
    QByteArray jsonDocument() const;
    // writeJson's text as OV_JsonText writes it nested at the level, written
    // without building the JSON values (the mapping entries excepted).
    void appendJsonText(QByteArray &out, int level) const;
    static void appendJsonText(QByteArray &out, const QList<OV_MappingDefinition> &definitions, int level);
    // Parses the stored document; false (with readError, readErrorCode and
    // readErrorJson set, everything else as it was) when it is not JSON.
    bool setJsonDocument(const QByteArray &bytes);
    // setJsonDocument by rapidjson; false (the definition as it was) for
    // text whose reading only Qt's parse decides.
    bool readFast(QByteArrayView bytes);

    // The most columns a source file can have: an .xlsx sheet has 16,384,
    // an .xls sheet 256; CSV and fixed-length files are held to the same
    // bound. A mapping with more import columns or entries than that is
    // refused before a file is read.
    static constexpr int maxColumns = 16384;
    // Success within that bound, else why the mapping exceeds it.
    OV_Result<> checkColumnLimit() const;

    static QJsonArray toJsonArray(const QList<OV_MappingDefinition> &definitions);
    static void fromJsonArray(const QJsonArray &array, QList<OV_MappingDefinition> &out);
    // The same from rapidjson's values (see OV_JsonView for when its
    // document must be read by Qt's parser instead).
    static void fromJsonArray(const OV_JsonView &array, QList<OV_MappingDefinition> &out);

    // Column of the first top-level "EAN" entry; -1 when there is none.
    int eanColumn() const;
    // ignoreRowIfEmpty of the first import column at that position.
    bool ignoreRowIfEmpty(int position) const;
    // Source columns filling the key (alternate-key) fields, by definition.
    QHash<QString, QSet<int>> keyColumnsByDataDef() const;
    QHash<QString, QSet<int>> alternateKeyColumnsByDataDef() const;
    // Non-null constraint / replace-list ids of the constants and columns.
    QSet<QUuid> constraintIds() const;
    QSet<QUuid> replaceListIds() const;
    // Non-null constraint ids of the mapping entries, children included.
    QSet<QUuid> entryConstraintIds() const;
    // Column definitions by id, as the fill of a row takes them.
    QHash<QUuid, OV_ImportColumnDef> importColumnsById() const;

    // Code tables; an unknown code gives an empty name.
    static QString mappingTypeName(int code);
    static QString articleTypeName(int code);
    static QString articlePackagingTypeName(int code);
    // An unknown name gives 20, 300 and 1000.
    static int mappingTypeCode(const QString &name);
    static int articleTypeCode(const QString &name);
    static int articlePackagingTypeCode(const QString &name);
    static QHash<int, QString> mappingTypeNames();
    static QHash<int, QString> articleTypeNames();
    static QHash<int, QString> articlePackagingTypeNames();

    static void registerMetaTypes();

private:
    void detachRecord();
    // readJson for QJsonObject or OV_JsonView.
    template<typename Object>
    void readFrom(const Object &object);
    template<typename Array>
    static void readArray(const Array &array, QList<OV_MappingDefinition> &out);
    static const QExplicitlySharedDataPointer<OV_MappingDefinitionData> &emptyData();
    QHash<QString, QSet<int>> collectColumns(bool alternate) const;

    QExplicitlySharedDataPointer<OV_MappingDefinitionData> d;
};

Q_DECLARE_METATYPE(OV_MappingDefinition)
