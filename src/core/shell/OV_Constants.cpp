#include "core/shell/OV_Constants.h"

const QStringList symbolDocumentTypes = {
    QStringLiteral("PLO"), QStringLiteral("PKT"), QStringLiteral("PLN"), QStringLiteral("PNT"),
    QStringLiteral("OLO"), QStringLiteral("ICO"), QStringLiteral("LOG")};
const QStringList downloadDocumentTypes = {
    QStringLiteral("PSD"), QStringLiteral("PDB"), QStringLiteral("BED"), QStringLiteral("SDB"),
    QStringLiteral("DSH"), QStringLiteral("FOD"), QStringLiteral("MOV"), QStringLiteral("GAR")};
const QStringList galleryDocumentTypes = {
    QStringLiteral("ORV"), QStringLiteral("KMZ"), QStringLiteral("MOV"), QStringLiteral("PAB"),
    QStringLiteral("KAB"), QStringLiteral("AAB"), QStringLiteral("DET"), QStringLiteral("DIS"),
    QStringLiteral("LEH"), QStringLiteral("SET"), QStringLiteral("SAB"), QStringLiteral("STE"),
    QStringLiteral("STS"), QStringLiteral("PLL"), QStringLiteral("FAK"), QStringLiteral("FAF"),
    QStringLiteral("OTH"), QStringLiteral("NOM")};
const QStringList videoMimeTypes = {
    QStringLiteral("video/x-flv"),     QStringLiteral("video/mp4"),
    QStringLiteral("video/quicktime"), QStringLiteral("video/3gpp"),
    QStringLiteral("video/x-msvideo"), QStringLiteral("video/x-ms-wmv"),
    QStringLiteral("video/MP2T"),      QStringLiteral("audio/mp4"),
    QStringLiteral("application/x-mpegURL")};

const QString groupMapCsvHeader = QStringLiteral("Group;EAN");
const QString groupSystemCsvHeader = QStringLiteral("GroupId;GroupName;Parent;Description;Sequence");
const QString groupSystemDocumentsCsvHeader =
    QStringLiteral("GroupId;DokArt;Sequence;Quelle;DokTyp;Description");

const QString eclassClassSystem = QStringLiteral("class-system");
const QString eclassAttrSystem = QStringLiteral("system");
const QString eclassAttrVersion = QStringLiteral("version");
const QString eclassAttrUrl = QStringLiteral("URL");
const QString eclassAttrLicenseRequired = QStringLiteral("licenseRequired");
const QString eclassAttrLang = QStringLiteral("lang");

const QString eclassUnList = QStringLiteral("unList");
const QString eclassUn = QStringLiteral("un");
const QString eclassAttrNameOfUnit = QStringLiteral("nameOfUnit");
const QString eclassAttrShortName = QStringLiteral("shortName");
const QString eclassAttrSource = QStringLiteral("source");
const QString eclassAttrDinNotation = QStringLiteral("DINNotation");
const QString eclassAttrSiNotation = QStringLiteral("SINotation");
const QString eclassAttrSiName = QStringLiteral("SIName");
const QString eclassAttrEceCode = QStringLiteral("ECECode");
const QString eclassAttrEceName = QStringLiteral("ECEName");
const QString eclassAttrStructuredName = QStringLiteral("structuredName");
const QString eclassAttrUnitId = QStringLiteral("UnitId");

const QString eclassCcList = QStringLiteral("ccList");
const QString eclassCc = QStringLiteral("cc");
const QString eclassAttrParentId = QStringLiteral("parentID");
const QString eclassAttrParentCode = QStringLiteral("parentCode");
const QString eclassAttrLevel = QStringLiteral("level");
const QString eclassAttrSubclass = QStringLiteral("subclass");
const QString eclassKwList = QStringLiteral("kwList");
const QString eclassKw = QStringLiteral("kw");
const QString eclassAttrCcId = QStringLiteral("ccID");
const QString eclassCcPrList = QStringLiteral("cc-prList");
const QString eclassCcPr = QStringLiteral("cc-pr");
const QString eclassAttrPrCode = QStringLiteral("prCode");
const QString eclassAttrPrId = QStringLiteral("prID");
const QString eclassAttrMandatory = QStringLiteral("mandatory");
const QString eclassAttrSeq = QStringLiteral("seq");
const QString eclassAttrTextSeq = QStringLiteral("TextSeq");
const QString eclassAttrGroup = QStringLiteral("group");
const QString eclassCcPrVaList = QStringLiteral("cc-pr-vaList");
const QString eclassCcPrVa = QStringLiteral("cc-pr-va");
const QString eclassAttrVaId = QStringLiteral("vaID");
const QString eclassAttrConstraint = QStringLiteral("constraint");
const QString eclassFormatStrings = QStringLiteral("formatStrings");

const QString eclassPrList = QStringLiteral("prList");
const QString eclassPr = QStringLiteral("pr");
const QString eclassAttrUnitIdLower = QStringLiteral("unitID");
const QString eclassAttrEnum = QStringLiteral("enum");
const QString eclassAttrOrgDataType = QStringLiteral("orgDataType");
const QString eclassAttrMultivalent = QStringLiteral("multivalent");
const QString eclassAttrLength = QStringLiteral("length");
const QString eclassPrVaList = QStringLiteral("pr-vaList");
const QString eclassPrVa = QStringLiteral("pr-va");
const QString eclassVaList = QStringLiteral("vaList");
const QString eclassVa = QStringLiteral("va");
const QString eclassAttrNameShort = QStringLiteral("nameShort");

const QString eclassAttrId = QStringLiteral("id");
const QString eclassAttrCode = QStringLiteral("code");
const QString eclassAttrName = QStringLiteral("name");
const QString eclassAttrDefinition = QStringLiteral("definition");
const QString eclassAttrDataType = QStringLiteral("dataType");

const QString eclassFormatTemplate = QStringLiteral("formatTemplate");
const QString eclassAttrGroupId = QStringLiteral("GroupId");
const QString eclassAttrGroupName = QStringLiteral("GroupName");
const QString eclassAttrGroupTemplate = QStringLiteral("GroupTemplate");

const QString eclassRootClassCode = QStringLiteral("00000000");
const QString eclassRootClassName = QStringLiteral("root");
