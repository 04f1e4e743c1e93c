/*
 * Builds the statements of the single-article tests and holds the rules that turn their findings
 * into a status. The class keeps no state besides constant tables, so its functions can be called
 * in any order. Statement texts, tables and rules depend on one another through placeholder order,
 * array positions and fixed counts, and OV_DataStatusCheck uses the same tables and rules for its
 * batches.
 */
#include "datastate/OV_DataStateRules.h"

// The number of types is also written into mediaTextsSql(), as four placeholders and as the count
// in HAVING, and the batch check binds the entries one by one. A fifth type would need changes in
// all of these.
const std::array<int, 4> &OV_DataStateRules::mediaTextTypes()
{
    static const std::array<int, 4> types {386, 390, 388, 389};
    return types;
}

// The position of a pair is its bit in ImageFindings, and imagesComplete() names these positions
// in an enum of its own. Reordering one without the other would assign findings to the wrong
// pairs.
const std::array<OV_DataStateRules::ImageKind, 11> &OV_DataStateRules::imageKinds()
{
    static const std::array<ImageKind, 11> kinds {{{"KMZ", "JPG"},
                                                   {"KMZ", "EPS"},
                                                   {"KMZ", "PNG"},
                                                   {"MLO", "JPG"},
                                                   {"MLO", "EPS"},
                                                   {"MLO", "SVG"},
                                                   {"MLO", "PNG"},
                                                   {"HLO", "JPG"},
                                                   {"HLO", "EPS"},
                                                   {"HLO", "SVG"},
                                                   {"HLO", "PNG"}}};
    return kinds;
}

// A KMZ JPG alone is not enough: it needs the EPS or a PNG beside it. JPG and EPS of the second
// image must also be of one kind, so HLO JPG with MLO EPS does not count as a pair.
bool OV_DataStateRules::imagesComplete(const ImageFindings &f)
{
    enum { KmzJpg, KmzEps, KmzPng, MloJpg, MloEps, MloSvg, MloPng, HloJpg, HloEps, HloSvg, HloPng };
    const bool main = (f[KmzJpg] && f[KmzEps]) || f[KmzPng];
    const bool second = (f[HloJpg] && f[HloEps]) || (f[MloJpg] && f[MloEps]) || f[HloSvg] || f[MloSvg]
                        || f[HloPng] || f[MloPng];
    return main && second;
}

// Compares exactly, including case and trailing blanks; the batch check trims and upper-cases both
// texts first where the server compares loosely.
int OV_DataStateRules::imageKindIndex(const QString &kind, const QString &type)
{
    const auto &kinds = imageKinds();
    for (int i = 0; i < int(kinds.size()); ++i) {
        if (kind == QLatin1String(kinds[i].kind) && type == QLatin1String(kinds[i].type))
            return i;
    }
    return -1;
}

// The same rule as in classIdSql(), for rows already read. "27060100" has its first "00" at
// position 7 and fails; "27060101" has none, so the position is -1 + 1 = 0 and it passes.
bool OV_DataStateRules::qualifiesAsClassId(const QString &groupId)
{
    if (groupId.size() != classIdLength)
        return false;
    const int position = int(groupId.indexOf(QLatin1String("00"))) + 1;
    return position != 3 && position != 5 && position != 7;
}

// For example, all passed but the properties gives 1 + 4 + 8 = 13.
int OV_DataStateRules::status(bool classId, bool properties, bool mediaTexts, bool mediaData)
{
    return (classId ? ClassIdBit : 0) | (properties ? PropertiesBit : 0) | (mediaTexts ? MediaTextsBit : 0)
           | (mediaData ? MediaDataBit : 0);
}

// Brings one placeholder of its own, which callers have to count when they bind: it is the second
// in the single-article statements, but the first in the batch check's article query.
QString OV_DataStateRules::unpackedCondition(OV_SqlDialect::Kind kind)
{
    // A function of the column: no server looks it up through the
    // UMVERPACKUNGEAN index instead of the article ids.
    return OV_SqlDialect::dialect(kind).withoutBlanks(QStringLiteral("COALESCE(Article.UMVERPACKUNGEAN,'')"))
           + QStringLiteral("=?");
}

QString OV_DataStateRules::classIdSql(OV_SqlDialect::Kind kind)
{
    // The length in characters and the 1-based start of the first "00", in
    // the words each server knows.
    QString length = QStringLiteral("char_length(Classification.GroupId)");
    // Gives 0 if there is no "00", as do instr and charindex below, so a code without one passes
    // all three comparisons.
    QString position = QStringLiteral("position('00' in Classification.GroupId)");
    if (kind == OV_SqlDialect::Sqlite) {
        length = QStringLiteral("length(Classification.GroupId)");
        position = QStringLiteral("instr(Classification.GroupId,'00')");
    } else if (kind == OV_SqlDialect::SqlServer) {
        length = QStringLiteral("len(Classification.GroupId)");
        position = QStringLiteral("charindex('00',Classification.GroupId)");
    }
    // The position expression is inserted three times, once for each forbidden start, while the
    // values stay separate placeholders.
    return QStringLiteral("select Article.Id from Article INNER JOIN Classification ON "
                          "Classification.ArticleId=Article.Id where Article.Id=? and %3 and %1=? and "
                          "%2!=? and %2!=? and %2!=? and Classification.System=? ")
        .arg(length, position, unpackedCondition(kind));
}

// Returns empty values as well; the caller filters them out.
QString OV_DataStateRules::propertiesSql(OV_SqlDialect::Kind kind)
{
    return QStringLiteral(
        "select AttributeId,Value from Article inner join Classification on Classification.ArticleId=Article.Id "
        "inner Join ClassificationAttributes on ClassificationAttributes.InternalClassId=Classification.Id "
        "inner Join AttributesValues on AttributesValues.InternalAttrId=ClassificationAttributes.Id "
        "where Article.Id= ? and %1 and "
        "Classification.System=? and ClassificationAttributes.InternalClassId= ?")
        .arg(unpackedCondition(kind));
}

// Counts distinct types, so two texts of the same type do not stand in for a missing one.
QString OV_DataStateRules::mediaTextsSql(OV_SqlDialect::Kind kind)
{
    return QStringLiteral(
        "select Article.Id from Article inner join Texts on Article.Id=Texts.ArticleId where Article.Id=? and "
        "%1 and Texts.LanguageId=? and "
        "Texts.TextGroupId=? and Texts.TextTypeId in(?,?,?,?) and Texts.Text!='' Group By Article.Id "
        "HAVING COUNT(DISTINCT Texts.TextTypeId)=4")
        .arg(unpackedCondition(kind));
}

// Asks for one pair of kind and type; a medium without a source does not count.
QString OV_DataStateRules::imagesSql(OV_SqlDialect::Kind kind)
{
    return QStringLiteral(
        "select Article.Id from Article INNER JOIN Medien ON Medien.ArticleId= Article.Id where Article.Id=? and "
        "%1 and Medien.DOKUMENTART=? and "
        "Medien.DOKUMENTTYP=? and (Medien.QUELLE IS NOT NULL and  Medien.QUELLE!='')")
        .arg(unpackedCondition(kind));
}

// A usage row belongs to a medium by article and sequence number together; the article alone would
// match the free text of another medium.
QString OV_DataStateRules::imagesFreeTextSql(OV_SqlDialect::Kind kind)
{
    return QStringLiteral(
        "select Article.Id from Article INNER JOIN Medien ON Medien.ArticleId=Article.Id INNER JOIN "
        "MedienVerwendung ON MedienVerwendung.ArticleId=Article.Id where Article.Id=? and "
        "%1 and Medien.DOKUMENTART=? and "
        "MedienVerwendung.LanguageId=? and (MedienVerwendung.FREITEXT IS NOT NULL and "
        "MedienVerwendung.FREITEXT!='') and Medien.ArticleId = MedienVerwendung.ArticleId and "
        "Medien.Sequence = MedienVerwendung.MedienSeq")
        .arg(unpackedCondition(kind));
}

// A count of 3 gives "?,?,?", and 0 gives an empty text.
QString OV_DataStateRules::placeholders(int count)
{
    QString text;
    text.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return text;
}
