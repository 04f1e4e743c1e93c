#pragma once
// The process-wide cache of the class-system dictionary (classes, class
// properties, allowed values, data types, units) and of the code-list
// lookups. After the first use of a key it answers from memory.
//
// Every operation may be called from any thread: the caches are guarded by
// one mutex, and the selects run on the calling thread's own connection (the
// bound connection on the thread that bound it, a clone made for the call
// on any other thread). Maps are handed out as copies. The "current class"
// (setCurrentClass, loadClassProperties, classProperties) is one state for
// the process, meant for the article editor; workers ask propertiesOfClass,
// which leaves it alone.
//
// Models are created without parent, owned by the manager and never deleted;
// they live on the application's thread.

#include "codelists/OV_CodeListMapping.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <utility>

class OV_ClassificationAttributeValueModel;
class Orvelo_Codelist_Model;
class Orvelo_CodeList;
class OV_ClassifiationClassesModel;
class OV_ClassifiationClassesModel_Proxy;
class QAbstractProxyModel;
class QThread;

class OV_ClassSystemManager
{
public:
    // The manager, created on the first call (on the database controller's
    // connection) and never destroyed.
    static OV_ClassSystemManager *instance();

    // Binds the manager to a connection opened on the calling thread (a new
    // database): every cache is dropped (models handed out stay alive) and the
    // mappings, code lists and first class system load again.
    void setConnection(const Orvelo_DB_Connection &connection);

    // ---- class systems, classes and properties ----
    void setCurrentClass(const QUuid &classSystemId, const QUuid &classId);
    void loadClassProperties(const QUuid &classSystemId, const QUuid &classId);
    // Property code -> class x property row with its joined property columns.
    QHash<QString, OrveloItem> classProperties() const;
    // The same for any pair, without changing the current class.
    QHash<QString, OrveloItem> propertiesOfClass(const QUuid &classSystemId, const QUuid &classId);
    // The joined "Length" of a current class property; empty for other codes.
    QString propertyLength(const QString &propertyCode) const;
    // Allowed values of a property of the current class; null when the code is
    // no property of it or the dictionary lists no values.
    OV_ClassificationAttributeValueModel *valueModelForAttribute(const QString &propertyCode);
    // Class code -> class row.
    QHash<QString, OrveloItem> classesOfSystem(const QUuid &classSystemId);
    // The current class proxy for "ClassificationGroupId",
    // "UiClassSystemClassClasscode" and "UiClassSystemClassClass"; else null.
    QAbstractProxyModel *classProxyModel(const QString &fieldName, const QString &unused = QString()) const;
    QUuid currentClassSystemId() const;
    QUuid currentClassId() const;
    // Every class system by its name (a later row of a name replaces an
    // earlier one); read once per binding.
    QHash<QString, OV_ClassSystem> classSystemsByName();
    // Forgets the class systems, their classes and releases (models handed
    // out stay alive): the next use reads them again, after an import or a
    // migration changed them.
    void forgetClassSystems();

    // ---- data types and units ----
    // The variant type number that the data type's "DataType" names; 0 when none.
    int dataTypeOf(const QUuid &dataTypeId);
    // "DataType", or "DataTypeCode" when that is "Invalid"; empty without a row.
    QString dataTypeName(const QUuid &dataTypeId);
    QString unitName(const QUuid &unitId);

    // ---- versions ----
    // The version is newer than the reference (the one version rule). An empty
    // reference: true; an empty version against a set reference: false; text
    // that is no version: false.
    static bool isNewerVersion(const QString &version, const QString &reference);
    // The class system's release is newer than 6.2; false without its row.
    bool isNewerRelease(const QUuid &classSystemId);

    // ---- code lists ----
    // The entries of the code list mapped to the key; null when no mapping
    // of the first mapping group has the key or its list does not exist.
    Orvelo_Codelist_Model *codeListModel(const QString &mappingKey);
    // "<code> - <description>" of the mapped list's entries; empty for a key
    // without mapping and for a yes/no list.
    QStringList codeListValues(const QString &dataDefId, const QString &fieldName) const;
    // Reads the mappings of the first mapping group again (the code-list
    // models, display texts and valid codes stay as they are).
    void reloadCodeListMappings();
    // Mapping key -> the codes a field may hold, for item validation; a
    // field without entry accepts any value. Process-wide, filled when the
    // manager binds to a database; a yes/no list gives no entry.
    static QHash<QString, QStringList> validCodes();

    // ---- code-list exchange files ----
    // Writes the group's mappings and the code lists they use.
    OV_Result<> exportCodeListMappings(const QUuid &mappingGroupId, const QString &fileName);
    // Imports an exchange file in one transaction: newer or equal versions
    // replace the stored lists and the group's mappings.
    OV_Result<> importCodeListFile(const QString &filePath);
    // Reads a single code-list file into codeList and stores it (an update
    // only when its version is newer than the stored one).
    OV_Result<> loadCodeListFile(const QString &filePath, Orvelo_CodeList &codeList);

    // The data-definition name followed directly by the field name.
    static QString mappingKey(const QString &dataDefId, const QString &fieldName)
    {
        return dataDefId + fieldName;
    }

private:
    OV_ClassSystemManager();
    OV_ClassSystemManager(const OV_ClassSystemManager &) = delete;
    OV_ClassSystemManager &operator=(const OV_ClassSystemManager &) = delete;

    class Connection;
    struct ClassModels
    {
        OV_ClassifiationClassesModel *model = nullptr;
        OV_ClassifiationClassesModel_Proxy *proxy = nullptr;
    };

    void bind(const Orvelo_DB_Connection &connection, QThread *thread);
    void clearCachesLocked();
    void loadAtCreationLocked(Connection &db);
    void setCurrentClassLocked(Connection &db, const QUuid &classSystemId, const QUuid &classId);
    void loadClassPropertiesLocked(Connection &db, const QUuid &classSystemId, const QUuid &classId);
    QHash<QString, OrveloItem> propertiesLocked(Connection &db, const QUuid &classSystemId, const QUuid &classId);
    QHash<QString, OrveloItem> classesLocked(Connection &db, const QUuid &classSystemId);
    bool isNewerReleaseLocked(Connection &db, const QUuid &classSystemId);
    OV_ClassificationAttributeValueModel *buildValueModel(const QList<OrveloItem> &rows, int valueIdField,
                                                          int codeField, int translationField, int nameField);
    void loadMappingsLocked(Connection &db, QList<OV_CodeListMapping> *ordered = nullptr);
    void loadCodeListValuesLocked(Connection &db);
    void loadDataTypesLocked(Connection &db);
    void loadUnitsLocked(Connection &db);
    template<typename Model>
    void adopt(Model *model);

    mutable QMutex m_mutex;
    Orvelo_DB_Connection m_connection;
    QThread *m_connectionThread = nullptr;

    QHash<QUuid, QHash<QString, OrveloItem>> m_classesBySystem;
    QHash<QUuid, ClassModels> m_classModels;
    ClassModels m_current;
    QHash<std::pair<QUuid, QUuid>, QHash<QString, OrveloItem>> m_propertiesByClass;
    QHash<QString, OrveloItem> m_currentProperties;
    QHash<QStringList, OV_ClassificationAttributeValueModel *> m_valueModels;
    QHash<QUuid, QString> m_versions;
    QHash<QString, OV_ClassSystem> m_systemsByName;
    bool m_systemsLoaded = false;
    QHash<QUuid, OrveloItem> m_dataTypes;
    QHash<QUuid, OrveloItem> m_units;
    QHash<QString, OV_CodeListMapping> m_mappings;
    QHash<QString, Orvelo_Codelist_Model *> m_codeListModels;
    QHash<QString, QStringList> m_displayTexts;
    QUuid m_currentSystemId;
    QUuid m_currentClassId;
};
