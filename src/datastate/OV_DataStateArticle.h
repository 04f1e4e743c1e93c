#pragma once
// The data state (PFLEGESTATUS) of one article: five tests on the database,
// the resulting four-bit status saved with the time of the calculation and a
// history row, every step reported as a time-stamped message. Runs its SQL
// on the caller's thread through the connection it was given.

#include "core/items/OV_Result.h"
#include "core/items/OV_Error.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_WorkerInfo.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <memory>

class Orvelo_Artikel_Db_Object;
class QSqlQuery;

class OV_DataStateArticle : public QObject
{
    Q_OBJECT
public:
    // article id -> main version -> classification id -> GroupId
    using ClassificationRecord = QHash<QUuid, QHash<QString, QHash<QUuid, QString>>>;

    explicit OV_DataStateArticle(QObject *parent = nullptr);
    ~OV_DataStateArticle() override;

    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setEClassMainVersion(const QString &version);
    void setEClassClassificationId(const QUuid &id);
    void setEClassGroupId(const QString &groupId);

    ClassificationRecord testedClassifications() const { return m_tested; }

    // Runs the five tests and saves; the stored status (0..15) or -1 when
    // the save failed.
    int calculateDataStatus(Orvelo_Artikel &article);

    bool geteClassTestDB(const Orvelo_Artikel &article);
    bool geteClassMainVersionPropertiesTest(const Orvelo_Artikel &article);
    bool getGermanMediaTextsTest(const Orvelo_Artikel &article);
    bool getImagesTestFromDB(const Orvelo_Artikel &article);
    bool getImagesFreeTextTestFromDB(const Orvelo_Artikel &article);

    int updateArticleStateDB(Orvelo_Artikel &article, bool classId, bool properties, bool mediaTexts,
                             bool mediaData);

    // Back to "not calculated" (NULL), with the time and a history row.
    void resetArticleState(Orvelo_Artikel &article);
    // Resets every article with this EAN in the given assortment (a null
    // assortment: every assortment).
    void resetArticleStatesByEan(const QString &ean, const QUuid &assortmentId);

    // The mandatory property codes of a class of a class system; empty when
    // the system, the class or the links are missing; the table's failure
    // when a read fails.
    static OV_Result<QSet<QString>> mandatoryProperties(Orvelo_DB_Connection &connection, const QString &systemName,
                                                        const QString &classCode);
    // The current time as the messages carry it.
    static QString messageTime();

Q_SIGNALS:
    void progressInfo(QUuid jobId, OV_WorkerInfo info);
    void jobError(QUuid jobId, OV_Error error);
    void articleDataStatusErrorMsg(QString time, QString articleEAN, QString method, QString error);
    void articleDataStatusSuccessMsg(QString time, QString articleEAN, QString method, QString message);

private:
    enum class Found { Yes, No, PrepareFailed };
    void loadGermanLanguageId();
    Orvelo_Artikel_Db_Object *articleTable();
    // Runs a test statement: found, not found (also when it did not run),
    // or not prepared (reported under method).
    Found finds(const QString &sql, const QVariantList &values, const QString &ean, const QString &method);
    QVariant uuidValue(const QUuid &id) const;
    // A value in the form the connection's driver binds it.
    QVariant bindable(const QVariant &value) const;
    bool saveAlone(Orvelo_Artikel &article);
    void error(const QString &ean, const QString &method, const QString &text);

    Orvelo_DB_Connection m_connection;
    QString m_mainVersion;
    QUuid m_classificationId;
    QString m_groupId;
    int m_germanLanguageId = -1;
    ClassificationRecord m_tested;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
};
