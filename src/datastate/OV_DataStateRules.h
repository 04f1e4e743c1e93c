#pragma once
// What the data-state tests look for, shared by the single-article tests and
// the batch calculation: the statement texts in the dialect of the
// connection, the bound constants and the rules that combine the findings.

#include "db/dialect/OV_SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

class OV_DataStateRules
{
public:
    // Bits of PFLEGESTATUS.
    enum Bit { ClassIdBit = 1, PropertiesBit = 2, MediaTextsBit = 4, MediaDataBit = 8 };

    static constexpr int articleStateFieldId = 10463;   // PFLEGESTATUS
    static constexpr int lastCalculationFieldId = 10314; // LastDataStatusCalc
    static constexpr int mediaTextGroup = 20;
    static constexpr int classIdLength = 8;
    static inline const QString baseClassSystem = QStringLiteral("eClass 6.2");

    // The four media text types (UEBERSCHRIFT, KURZTEXT, LANGTEXT,
    // LANGTEXTGETRENNT) in the order they are bound.
    static const std::array<int, 4> &mediaTextTypes();

    // The eleven (DOKUMENTART, DOKUMENTTYP) pairs the images test asks for.
    struct ImageKind
    {
        const char *kind;
        const char *type;
    };
    static const std::array<ImageKind, 11> &imageKinds();
    using ImageFindings = std::bitset<11>;
    // A main image in PNG or in JPG and EPS, and a second image (MLO or
    // HLO) in PNG, SVG or in JPG and EPS.
    static bool imagesComplete(const ImageFindings &found);
    // Index into imageKinds() of a pair, -1 when it is none of them.
    static int imageKindIndex(const QString &kind, const QString &type);

    // A class code counts when it has exactly eight characters and its first
    // "00" does not start at position 3, 5 or 7 (1-based).
    static bool qualifiesAsClassId(const QString &groupId);

    static int status(bool classId, bool properties, bool mediaTexts, bool mediaData);

    // An article without outer packaging: its UMVERPACKUNGEAN NULL, empty or
    // blanks only, compared with one bound empty text.
    static QString unpackedCondition(OV_SqlDialect::Kind kind);

    // Single-article statements (first value: the article id, second: the
    // empty text of unpackedCondition()).
    static QString classIdSql(OV_SqlDialect::Kind kind);
    static QString propertiesSql(OV_SqlDialect::Kind kind);
    static QString mediaTextsSql(OV_SqlDialect::Kind kind);
    static QString imagesSql(OV_SqlDialect::Kind kind);
    static QString imagesFreeTextSql(OV_SqlDialect::Kind kind);

    // "?,?,...": count placeholders.
    static QString placeholders(int count);
};
