#pragma once
// One article as a shop page: the loaders fill a record from the article,
// the section builders turn it into one HTML page. No widgets: the dialog
// (gui/shoppreview) shows the page and forwards its clicks.

#include "core/items/Orvelo_Artikel.h"
#include "models/OV_FieldComparators.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class OV_ShopPreview
{
public:
    struct MediaEntry
    {
        QString kind;
        int order = 0;
        QString mimeType;
        QString name;
        QString source;
        QString localPath;
        QString description;
    };

    struct DimensionValue
    {
        bool valid = false;
        double value = 0.0;
        QString unit;
    };

    struct OuterPackageEntry
    {
        QString ean;
        int count = 0;
        QString unit;
    };

    // A quantity tier: the price from the lower bound on.
    using PriceTier = OV_PriceTierPair;

    // One price type: the current price with its tiers and the later ones.
    struct PriceBlock
    {
        bool present = false;
        double price = 0.0;
        double priceBasis = 1.0;
        QString currency;
        QString unit;
        QDate validFromDate;
        QList<PriceTier> tiers;
        QList<PriceBlock> futurePrices;
    };

    struct ClassificationAttribute
    {
        QString attributeId;
        QString name;
        QString unit;
        QStringList values;
    };

    // One classification of the article: one tab of the section.
    struct ClassificationEntry
    {
        QString systemCode;
        QString systemName;
        QString groupId;
        QString groupDescription;
        QList<ClassificationAttribute> attributes;
    };

    struct PreviewData
    {
        QString ean;
        QString manufacturerArticleNumber;
        QString wholesalerArticleNumber;
        QString articleName;
        QString headline;
        QString brandName;
        QString manufacturer;
        QString marketingName;
        QString receiptText;
        QString receiptShortText;
        QString shortText;
        QString longText;
        QString catalogueText;
        QString webText;
        QString separatedLongText;
        QStringList keywords;
        QStringList sellingPoints;
        QString colour;
        QString masterArticleNumber;
        QString status;
        bool orderable = true;
        QString customsTariffNumber;
        QString countryOfOrigin;
        QString minimumOrderQuantity;
        QString lotSize;
        QString lotSizeUnit;
        QString fillingQuantity;
        QString fillingQuantityUnit;
        QString basicPrice;
        QString basicFillingQuantity;
        QString basicFillingQuantityUnit;
        QString deliveryDays;
        QString packagingType;
        QHash<QString, DimensionValue> dimensions;
        QList<OuterPackageEntry> outerPackages;
        QHash<QString, QList<MediaEntry>> mediaByKind;
        PriceBlock purchasePrice;
        PriceBlock retailPrice;
        PriceBlock recommendedRetailPrice;
        PriceBlock yourPrice;
        bool hasPrices = false;
        QList<ClassificationEntry> classifications;
    };

    // Where a medium's file lies on this computer (empty: nowhere).
    using MediaPath = std::function<QString(const QString &source)>;
    // The articles of an assortment whose outer-package EAN is the given one.
    using OuterPackageArticles = std::function<QList<Orvelo_Artikel>(const QUuid &assortmentId, const QString &ean)>;

    // Field access: the item's value of a field named by its definition.
    static QString itemText(const OrveloItem &item, const QString &fieldName);
    static QVariant itemValue(const OrveloItem &item, const QString &fieldName);
    static bool itemNumber(const OrveloItem &item, const QString &fieldName, double &out);
    static QDateTime validFrom(const OrveloItem &item);
    static QString formatNumber(const QString &text);
    // A picture tag of a file scaled into the box; empty when it cannot be shown.
    static QString imageTag(const QString &path, const QSize &box);

    // Price blocks of price rows; the rows are copies, sorted here.
    static PriceBlock purchasePriceBlock(QList<OrveloItem> rows, double minimumQuantity);
    static PriceBlock salesPriceBlock(QList<OrveloItem> rows);
    static PriceBlock futurePriceBlock(const OrveloItem &row, double lowerBound);
    static QList<PriceTier> discountTiers(const OrveloItem &row, double basePrice);
    static bool hasValidFrom(const OrveloItem &row);

    void setArticle(const Orvelo_Artikel &article, const Orvelo_Artikel *baseArticle);
    void setMediaPath(const MediaPath &path) { m_mediaPath = path; }
    void setOuterPackageArticles(const OuterPackageArticles &select) { m_outerPackageArticles = select; }
    // Lower-case language code to LanguageList id; until set, the
    // process-wide language cache is read.
    void setLanguageIds(const QHash<QString, int> &ids) { m_languageIds = ids; m_languageIdsSet = true; }

    // The languages of the article's texts, German first when known; chooses
    // German (or the first) and returns the ids in list order.
    QList<int> fillLanguages();
    int languageId() const { return m_languageId; }
    QString languageCode() const { return m_languageCode; }
    QString codeOf(int languageId) const { return m_languageCodes.value(languageId); }
    void chooseLanguage(int languageId);

    void loadArticle();
    QString renderPage() const;
    // The headline, else the article name.
    QString title() const;
    const PreviewData &data() const { return m_data; }

    int selectedImage() const { return m_selectedImage; }
    void setSelectedImage(int index) { m_selectedImage = index; }
    int selectedClassification() const { return m_selectedClassification; }
    void setSelectedClassification(int index) { m_selectedClassification = index; }

    QString label(const QString &key) const;
    QString articleText(const QString &fieldName) const;
    QList<OrveloItem> articleList(const QString &dataDefName) const;
    bool languageMatches(const OrveloItem &item, const QString &fieldName, int languageId) const;
    QList<MediaEntry> mediaOfKinds(const QStringList &kinds) const;

    QString headerHtml() const;
    QString imagesHtml() const;
    QString downloadsHtml() const;
    QString textsHtml() const;
    QString descriptionHtml() const;
    QString logisticsHtml() const;
    QString articleNumbersHtml() const;
    QString commercialDataHtml() const;
    QString priceTableHtml() const;
    QString priceInfoHtml() const;
    QString orderBoxHtml() const;
    // The value with two decimals, German number format, and its currency's label.
    QString priceText(double value, const QString &currency) const;
    QString tierTableHtml(const PriceBlock &block, const QString &caption, const QString &unitAbbreviation) const;
    // The value with up to three decimals in the page's language.
    QString formatMeasure(double value) const;

    // The known classification systems (code, shown name, stored name) in
    // tab order.
    static const QList<QStringList> &classificationSystems();
    // Trimmed, lower case, without blanks: how system names are compared.
    static QString normalizedName(const QString &text);
    // The first non-empty trimmed text of a row whose language (cut at "-")
    // is the given one, ignoring case; empty when none.
    static QString translationFor(const QList<OrveloItem> &rows, int textFieldId, int languageFieldId,
                                  const QString &language);
    // Fills the classifications from the article and the class-system
    // tables: per shown classification one read of its class (not in
    // German), one of its properties and one of its coded values.
    void loadClassification();
    QString classificationHtml() const;

private:
    void loadTexts();
    void loadMedia();
    void loadLogistics();
    void loadPrices();
    // The values of an attribute to show: a coded value's text alone, else
    // the texts of the language, the numbers, else the "GB" texts.
    static QStringList valueTexts(const QList<OrveloItem> &rows, const QUuid &systemId, const QString &language,
                                  const QList<OrveloItem> &codedValues, int valueIdField);
    QString dateText(const QDate &date) const;
    QString defaultUnit() const;
    QString dimensionText(const QString &kind) const;
    const OrveloItem *textGroupEntry(const QString &group, int languageId) const;
    QString groupText(const QList<int> &languages, const QString &group, const QString &field) const;
    QString pictureCell(const MediaEntry &entry, const QSize &box, bool thumbnail) const;
    QString bulletList(const QString &title, const QStringList &items, bool muted) const;

    mutable Orvelo_Artikel m_article;
    mutable Orvelo_Artikel m_baseArticle;
    bool m_hasBaseArticle = false;
    PreviewData m_data;
    int m_languageId = -1;
    QString m_languageCode;
    QHash<int, QString> m_languageCodes;
    int m_selectedImage = 0;
    int m_selectedClassification = 0;
    MediaPath m_mediaPath;
    OuterPackageArticles m_outerPackageArticles;
    QHash<QString, int> m_languageIds;
    bool m_languageIdsSet = false;
};
