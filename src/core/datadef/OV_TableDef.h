#pragma once
// One table definition: columns with a field id each, primary key, foreign
// keys, indexes, numbered where definitions with their joins, select and
// ORDER BY lists and saved searches, history settings, and the statement
// caches the table objects fill.
//
// A handle to explicitly shared data: copies share one record and every add,
// set and remove operation changes it in place; detach() gives a private copy.
// Declarations (columns, keys, conditions, joins, select and order lists)
// come before the first statement of the table is built. The caches are
// filled lazily by whichever thread asks first, under the record's lock,
// and handed out by value.

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "core/datadef/OV_WhereSearch.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlField>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class OrveloItem;
class OV_TableDefData;

class OV_TableDef
{
public:
    // Field id of the first column read from a document, and the last id
    // before the first joined column.
    static constexpr int firstDocumentFieldId = 10307;
    static constexpr int joinFieldIdBase = 30307;
    // Number of the first named where definition of a document.
    static constexpr int firstNamedWhere = 101;

    OV_TableDef();
    OV_TableDef(const OV_TableDef &other);
    OV_TableDef &operator=(const OV_TableDef &other);
    ~OV_TableDef();

    // A private deep copy (caches included) when the data is shared.
    void detach();
    bool sharesDataWith(const OV_TableDef &other) const { return d == other.d; }

    // ---- Document form ("tableDefs" entries) ----
    // Names that are not plain identifiers are refused: the element that
    // carries one is left out and the refusal text goes into errors().
    void fromJson(const QJsonObject &object);
    void toJson(QJsonObject &object) const;
    QJsonObject toJson() const;
    static void listFromJson(const QJsonArray &array, QList<OV_TableDef> &list);
    static void listToJson(const QList<OV_TableDef> &list, QJsonArray &array);

    // Refused names and other problems met while reading, in order.
    QStringList errors() const;

    // ---- Columns and keys ----
    void addField(const QString &name, int fieldId, int type, int length = -1,
                  const QVariant &defaultValue = QVariant(), bool userField = true,
                  QSqlField::RequiredStatus required = QSqlField::Unknown);
    void addPrimaryKeyField(const QString &name, int fieldId, int type, int length = -1,
                            bool autoValue = false, bool userField = true);
    void addFieldNoRebuild(const QString &name, int fieldId, int type, int length = -1,
                           const QVariant &defaultValue = QVariant(), bool userField = true);
    bool insertField(int pos, const OV_SqlField &field, int fieldId);
    bool renameField(int pos, const QString &newName);
    bool addPrimaryKey(const QString &name);
    bool removePrimaryKeyColumn(const QString &name);
    bool removePrimaryKey(const QString &name) { return removePrimaryKeyColumn(name); }
    bool isPrimaryKeyColumn(const QString &name) const;
    bool isPrimaryKeyField(const QString &name) const { return isPrimaryKeyColumn(name); }
    void updatePrimaryKeyIds();
    // Highest id in fieldIdsByName; -1 when there is none.
    int maxFieldId() const;
    // Copy of the column's descriptor; the empty one (or the given default)
    // when the name is no column.
    OV_SqlField field(const QString &name) const;
    OV_SqlField field(const QString &name, const OV_SqlField &defaultField) const;
    // Field id of a column (joined columns by qualified name), else the
    // number of a where definition of that name; -1 when neither.
    int fieldId(const QString &name) const;
    void addForeignKey(const OV_ForeignKeyDef &key);
    void addIndex(const OV_IndexDef &index);
    // String columns whose values in the items are longer than the column:
    // column name -> messages.
    QHash<QString, QStringList> checkMaxLengths(const QList<OrveloItem> &items) const;

    // ---- Plain members ----
    QString name() const;
    QString tableName() const;
    void setTableName(const QString &table);
    bool createHistory() const;
    void setCreateHistory(bool on);
    bool createHistoryForeignKey() const;
    void setCreateHistoryForeignKey(bool on);
    QString dataDefId() const;
    void setDataDefId(const QString &dataDefId);
    int valuesSelectWhere() const;
    void setValuesSelectWhere(int whereNo);
    // Where number that loads the table's rows as detail lists; -1 unless
    // the table's class sets one.
    int detailWhereDefId() const;
    void setDetailWhereDefId(int whereNo);
    int nextJoinFieldId() const;

    // References into the shared data, for the declarations and the
    // definition editor (not changed while statements are built).
    QStringList &historyUpdateFields() const;
    QList<OV_SqlField> &fields() const;
    void setFields(const QList<OV_SqlField> &fields);
    QList<OV_SqlField> &primaryKey() const;
    QList<int> &primaryKeyFieldIds() const;
    QList<OV_ForeignKeyDef> &foreignKeys() const;
    void setForeignKeys(const QList<OV_ForeignKeyDef> &keys);
    QList<OV_IndexDef> &indexList() const;
    void setIndexList(const QList<OV_IndexDef> &indexes);
    QHash<QString, int> &fieldIdsByName() const;
    void setFieldIdsByName(const QHash<QString, int> &hash);
    QHash<int, QString> &fieldNamesById() const;
    QHash<QString, OV_SqlField> &fieldsByName() const;
    QStringList &selectWhereNames() const;
    QHash<int, QList<OV_SqlField>> &selectFieldsPerWhere() const;
    void setSelectFieldsPerWhere(const QHash<int, QList<OV_SqlField>> &hash);
    QList<OV_OrderEntry> &orderBy() const;
    QHash<int, QList<OV_OrderEntry>> &orderByPerWhere() const;

    // ---- Where definitions ----
    // Number of a where name; a new name gets the next number from 101.
    int registerWhereName(const QString &name);
    // -1 when the table has no where definition of that name.
    int whereNumber(const QString &name) const;
    QHash<QString, int> whereNumbersByName() const;
    QHash<int, QString> whereNamesByNumber() const;
    // -1: to the SELECT list; other N with an empty column: only defines N.
    void addWhere(const QString &column, int whereNo, int filterOperator = OV_WhereElement::Equal,
                  const QVariant &value = QVariant());
    // -1: to the UPDATE list.
    void addUpdateWhere(const QString &column, int whereNo, int filterOperator = OV_WhereElement::Equal);
    void addWhereElement(const OV_WhereElement &element, int whereNo);
    void addSelectField(int whereNo, const OV_SqlField &field);
    void setSelectFields(int whereNo, const QList<OV_SqlField> &fields);
    QList<OV_WhereElement> selectWhere() const;
    QList<OV_WhereElement> updateWhere() const;
    // Declared conditions per where number (without search conditions).
    QHash<int, QList<OV_WhereElement>> whereElementsByNumber() const;
    QHash<int, QList<OV_TableJoin>> joinsByWhere() const;

    // Attaches a search to N (dropping N's cached conditions, joins and
    // bind ids). A search naming something that is not a plain identifier
    // is refused: N is left without search, the refusal goes into errors()
    // and the result is false.
    bool setSearch(int whereNo, const OV_WhereSearch &search);
    QHash<int, OV_WhereSearch> searches() const;
    // Removes every search; the caches stay as they are.
    void clearSearches();

    void addJoin(int whereNo, const OV_TableJoin &join);

    // Lazily built per where number and cached (see the class comment).
    QList<OV_WhereElement> whereElements(int whereNo) const;
    QList<OV_WhereElement> whereElementsIfDefined(int whereNo) const;
    QList<OV_TableJoin> joinsForWhere(int whereNo) const;
    QList<int> bindFieldIds(int whereNo) const;

    // ---- Statement caches the table objects fill ----
    // The cached list of N, or compute() stored as N's list when there is
    // none yet. compute runs without the lock; when two threads race, the
    // first stored list wins and both get it.
    QList<int> cachedSelectFieldIndexes(int whereNo, const std::function<QList<int>()> &compute) const;
    QList<int> cachedInsertFieldIds(int whereNo, const std::function<QList<int>()> &compute) const;
    QList<int> cachedUpdateFieldIds(int whereNo, const std::function<QList<int>()> &compute) const;
    QHash<int, QList<int>> selectFieldIndexesCache() const;
    QHash<int, QList<int>> insertFieldIdsCache() const;
    QHash<int, QList<int>> updateFieldIdsCache() const;
    QHash<int, QList<int>> updateFieldIdCache() const { return updateFieldIdsCache(); }
    void setInsertFieldIdsCache(const QHash<int, QList<int>> &cache);
    void setInsertFieldIdCache(const QHash<int, QList<int>> &cache) { setInsertFieldIdsCache(cache); }
    // Removes N's entry; returns the number of entries removed.
    int clearSelectFieldIndexes(int whereNo);

private:
    QExplicitlySharedDataPointer<OV_TableDefData> d;
};

Q_DECLARE_METATYPE(OV_TableDef)
