#pragma once
// Process-wide constant values that several parts of the program read: media
// type codes of the shop preview, CSV header lines of the group system and
// group map files, and the element and attribute names of the classification
// XML documents. Initialised before main, never written afterwards.
// Membership tests are exact and case-sensitive.

#include <QString>
#include <QStringList>

// Document types of an article's media, each list in the order the shop
// preview takes them.
extern const QStringList symbolDocumentTypes;
extern const QStringList downloadDocumentTypes;
extern const QStringList galleryDocumentTypes;
// MIME types shown as a video.
extern const QStringList videoMimeTypes;

// First lines of the group-map and group-system CSV files (";" separated).
extern const QString groupMapCsvHeader;
extern const QString groupSystemCsvHeader;
extern const QString groupSystemDocumentsCsvHeader;

// Classification XML: the class-system entry.
extern const QString eclassClassSystem;
extern const QString eclassAttrSystem;
extern const QString eclassAttrVersion;
extern const QString eclassAttrUrl;
extern const QString eclassAttrLicenseRequired;
extern const QString eclassAttrLang;

// Units.
extern const QString eclassUnList;
extern const QString eclassUn;
extern const QString eclassAttrNameOfUnit;
extern const QString eclassAttrShortName;
extern const QString eclassAttrSource;
extern const QString eclassAttrDinNotation;
extern const QString eclassAttrSiNotation;
extern const QString eclassAttrSiName;
extern const QString eclassAttrEceCode;
extern const QString eclassAttrEceName;
extern const QString eclassAttrStructuredName;
extern const QString eclassAttrUnitId;

// Classes with their keywords, properties, property values and format strings.
extern const QString eclassCcList;
extern const QString eclassCc;
extern const QString eclassAttrParentId;
extern const QString eclassAttrParentCode;
extern const QString eclassAttrLevel;
extern const QString eclassAttrSubclass;
extern const QString eclassKwList;
extern const QString eclassKw;
extern const QString eclassAttrCcId;
extern const QString eclassCcPrList;
extern const QString eclassCcPr;
extern const QString eclassAttrPrCode;
extern const QString eclassAttrPrId;
extern const QString eclassAttrMandatory;
extern const QString eclassAttrSeq;
extern const QString eclassAttrTextSeq;
extern const QString eclassAttrGroup;
extern const QString eclassCcPrVaList;
extern const QString eclassCcPrVa;
extern const QString eclassAttrVaId;
extern const QString eclassAttrConstraint;
extern const QString eclassFormatStrings;

// Properties and their values.
extern const QString eclassPrList;
extern const QString eclassPr;
extern const QString eclassAttrUnitIdLower;
extern const QString eclassAttrEnum;
extern const QString eclassAttrOrgDataType;
extern const QString eclassAttrMultivalent;
extern const QString eclassAttrLength;
extern const QString eclassPrVaList;
extern const QString eclassPrVa;
extern const QString eclassVaList;
extern const QString eclassVa;
extern const QString eclassAttrNameShort;

// Attributes shared by several entries.
extern const QString eclassAttrId;
extern const QString eclassAttrCode;
extern const QString eclassAttrName;
extern const QString eclassAttrDefinition;
extern const QString eclassAttrDataType;

// Format templates.
extern const QString eclassFormatTemplate;
extern const QString eclassAttrGroupId;
extern const QString eclassAttrGroupName;
extern const QString eclassAttrGroupTemplate;

// The root class the classification import creates above the classes it reads.
extern const QString eclassRootClassCode;
extern const QString eclassRootClassName;
