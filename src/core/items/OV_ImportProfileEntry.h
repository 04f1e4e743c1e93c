#pragma once

#include "core/items/OrveloItem.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUuid>

// One step of an import profile (a row of "ImportProfileEntries"): source
// path and file pattern, mapping, target assortment, action and options.
// Its values live in the item payload under the column ids.
class OV_ImportProfileEntry : public OrveloItem
{
public:
    enum Field {
        FieldProfileId = 356,
        FieldId = 357,
        FieldAssortmentId = 358,
        FieldImportPath = 359,
        FieldMappingId = 360,
        FieldWildcard = 361,
        FieldAction = 362,
        FieldSequence = 363,
        FieldCodec = 364,
        FieldImportOptions = 365,
        FieldUpdateAssortmentData = 366,
        FieldMandatory = 367,
        FieldInactive = 368,
        FieldXmlImport = 369,
        FieldAssortmentNotFromHeader = 370,
        FieldCheckCodelistEntries = 371,
        FieldRecoverDeletedArticles = 372,
        FieldAddLeadingZeros = 373,
        FieldDelProdsNotInMaster = 374,
        FieldDelPackagesByDelBaseProd = 375,
        FieldDescription = 376,
        FieldFlags = 377,
        FieldArticleXGroupImport = 378,
        FieldArticleXGroupOption = 379
    };

    // Action codes.
    enum Action {
        ActionDelete = 10,
        ActionUpdate = 20,
        ActionUpdateCreate = 30,
        ActionCreate = 40,
        ActionUpdateCreateByPool = 50,
        ActionDelProductsNotInMaster = 60
    };

    // A new entry: action 30, sequence -1, import option 0.
    OV_ImportProfileEntry();
    OV_ImportProfileEntry(const OV_ImportProfileEntry &other) = default;
    OV_ImportProfileEntry &operator=(const OV_ImportProfileEntry &other) = default;
    ~OV_ImportProfileEntry() override;

    QUuid id() const;
    void setId(const QUuid &id);
    QUuid profileId() const;
    void setProfileId(const QUuid &id);
    // Null: the article pool.
    QUuid assortmentId() const;
    void setAssortmentId(const QUuid &id);
    // Empty: the profile's import path.
    QString importPath() const;
    void setImportPath(const QString &path);
    QUuid mappingId() const;
    void setMappingId(const QUuid &id);
    QString wildcard() const;
    void setWildcard(const QString &wildcard);
    int action() const;
    void setAction(int action);
    int sequence() const override;
    void setSequence(int sequence) override;
    QString codec() const;
    void setCodec(const QString &codec);
    int importOption() const;
    void setImportOption(int option);
    bool updateAssortmentData() const;
    void setUpdateAssortmentData(bool on);
    bool mandatory() const;
    void setMandatory(bool on);
    bool inactive() const;
    void setInactive(bool on);
    bool xmlImport() const;
    bool assortmentNotFromHeader() const;
    void setAssortmentNotFromHeader(bool on);
    bool checkCodelistEntries() const;
    void setCheckCodelistEntries(bool on);
    bool recoverDeletedArticles() const;
    void setRecoverDeletedArticles(bool on);
    bool addLeadingZeros() const;
    void setAddLeadingZeros(bool on);
    bool delProdsNotInMaster() const;
    void setDelProdsNotInMaster(bool on);
    bool delPackagesByDelBaseProd() const;
    QString description() const;
    void setDescription(const QString &description);
    // The chosen flag ids, braced UUID texts joined by ",".
    QString uiFlags() const;
    void setUiFlags(const QString &flags);
    bool articleXGroup() const;
    int articleXGroupOption() const;
    // Set by listFiles when the folder is missing.
    QString errorText() const { return m_errorText; }

    // Orders by sequence.
    bool operator<(const OV_ImportProfileEntry &other) const { return sequence() < other.sequence(); }

    // The files of the entry's folder (or defaultFolder when the entry has
    // no import path) matching its wildcard, by name. False (files
    // unchanged, errorText set) when the folder does not exist.
    bool listFiles(QList<QFileInfo> &files, const QString &defaultFolder);

    // The JSON form of the profile file; reading never fails (missing or
    // malformed values give the defaults). The profile id and the flags are
    // not part of it.
    QJsonObject writeJson() const;
    void readJson(const QJsonObject &object);
    static QJsonArray listToJson(const QList<OV_ImportProfileEntry> &entries);
    static void listFromJson(const QJsonArray &array, QList<OV_ImportProfileEntry> &entries);

    // Name lookups of the action and import-option codes.
    static QString actionName(int code);
    static int actionCode(const QString &name);
    static QString importOptionName(int code);
    static int importOptionCode(const QString &name);
    // The rows of the two choice lists, in order: code and display text.
    static QList<QPair<int, QString>> actionRows();
    static QList<QPair<int, QString>> importOptionRows();

private:
    bool flag(int fieldId) const;
    QString m_errorText;
};

Q_DECLARE_METATYPE(OV_ImportProfileEntry)
