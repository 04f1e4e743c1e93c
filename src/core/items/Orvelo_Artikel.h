#pragma once

#include "core/datadef/OV_NamedFieldIds.h"
#include "core/items/OrveloItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class OV_DataDef;
class OV_SqlField;

// The article (product) item, bound to the data definition "article". An
// article whose "BaseArticleId" is set is an outer packaging of that base
// article: on reading (effectiveValue, list with the packaging flag, group
// entries for reading) it inherits every value, list and group entry it does
// not hold itself from the base article. Writing never goes to the base.
//
// The class also owns the article field table (field name -> article field
// id, filled at every database connect) and the five field ids resolved from
// the linked definition at the model load.
class Orvelo_Artikel : public OrveloItem
{
public:
    // Columns of the Article table addressed by their ids.
    enum Column { ColumnDeleted = 10311, ColumnCreateDate = 10315 };

    // Finds the base article of an outer packaging: the process-wide article
    // cache installs it (it never answers none; an unknown id gives an empty
    // article). Without one, packagings read only their own data.
    using BaseArticleSource = std::function<Orvelo_Artikel *(const QUuid &id)>;

    Orvelo_Artikel();
    Orvelo_Artikel(const Orvelo_Artikel &other);
    Orvelo_Artikel &operator=(const Orvelo_Artikel &other);
    ~Orvelo_Artikel() override;

    using OrveloItem::changeValue;
    using OrveloItem::children;
    using OrveloItem::list;
    using OrveloItem::setValue;
    using OrveloItem::setValueShared;
    using OrveloItem::value;

    // ---- overridden operations ----
    bool mergeFrom(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty) override;
    // Names resolve through the definition "article" (its linked ids), not
    // through the article field table that fieldIdsByName hands out.
    bool setValue(const QString &name, const QVariant &value) override;
    bool setValueShared(const QString &name, const QVariant &value) override;
    QVariant value(const QString &name) const override;
    QVariant effectiveValue(int fieldId, bool *packageOwn) const override;
    OrveloItem *itemForRead(int dataDefNo, const OV_UiParameter *parameter) override;
    OrveloItem *itemForWrite(int dataDefNo, const OV_UiParameter *parameter) override;
    QList<OrveloItem> list(int dataDefNo, bool *packageOwn) const override;
    QStringList fieldNames() const override;
    QHash<QString, int> fieldIdsByName() const override;
    void writeChangeLog(const QString &prefix, QIODevice *device, bool parentNew) override;

    // ---- identifying fields ----
    QString ean() const;
    QUuid id() const;
    QUuid assortmentId() const;
    QUuid baseArticleId() const;
    bool isBaseArticle() const;
    // The base article's EAN a package article holds in UMVERPACKUNGEAN;
    // empty when the value is missing or only blanks (no package).
    QString outerPackageEan() const;
    QDateTime lastChanged() const;
    QDateTime createDate() const;
    void setEan(const QString &ean);
    // Also gives every detail entry the new id.
    void setId(const QUuid &id);
    // Writes into the payload every copy shares.
    void setIdShared(const QUuid &id);
    void setAssortmentId(const QUuid &id);
    void setBaseArticleId(const QUuid &id);
    void setLastChanged(const QDateTime &time);
    void setCreateDate(const QDateTime &time);

    // ---- export ----
    // Mode 1: nothing. Otherwise (mode 2 is the export paths' mode): an
    // article from an origin assortment gets its EAN as
    // "URSPRUNGSARTIKEL_EAN" unless keepOrigin; an outer packaging whose base
    // is in bases becomes a copy of the base overlaid with its own data and
    // keeps its id. Always true.
    static bool resolveOriginAndPackages(QList<Orvelo_Artikel> &articles,
                                         const QHash<QUuid, Orvelo_Artikel> &bases, int mode,
                                         bool keepOrigin);

    // ---- start-up and the article field table ----
    // Registers the built-in article fields, then loads the data model (once
    // per process); the load's result.
    static bool initDataDefinitions();
    static void registerArticleFields();
    // Adds the document's article fields the table does not know (id = the
    // position in the list) and rebuilds the reverse table.
    static void addDocumentArticleFields(const QList<OV_SqlField> &fields);
    // Resolves the five field ids from the linked definition "article".
    static void initFieldIds(const OV_DataDef &definition);
    static QHash<QString, int> articleFieldIds();
    static QHash<int, QString> articleFieldNames();
    static int eanFieldId();
    static int lastChangedFieldId();
    static int idFieldId();
    static int baseArticleIdFieldId();
    static int assortmentIdFieldId();

    static void setBaseArticleSource(const BaseArticleSource &source);
    static bool hasBaseArticleSource();

private:
    Orvelo_Artikel *baseArticle(const QUuid &baseId) const;
    int definitionFieldId(const QString &name) const;
};

Q_DECLARE_METATYPE(Orvelo_Artikel)
