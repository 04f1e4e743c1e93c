#pragma once

#include <QExplicitlySharedDataPointer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class OV_CodeListEntryData;

// One code of a code list, or one choice of an enumeration (value and
// description). Copies share one block and every setter writes into it, so
// all copies see a change.
class OV_CodeListEntry
{
public:
    OV_CodeListEntry();
    OV_CodeListEntry(const QString &code, const QString &description, int sequence);
    OV_CodeListEntry(int value, const QString &description);
    // The entry that stands for a code a list does not have.
    explicit OV_CodeListEntry(bool invalid);
    OV_CodeListEntry(const OV_CodeListEntry &other);
    OV_CodeListEntry &operator=(const OV_CodeListEntry &other);
    ~OV_CodeListEntry();

    // The process-wide invalid entry.
    static OV_CodeListEntry invalidEntry();

    QString code() const;
    QString iso2() const;
    QString description() const;
    int sequence() const;
    int value() const;
    bool isInvalid() const;

    void setCode(const QString &code);
    void setIso2(const QString &iso2);
    void setDescription(const QString &description);
    void setSequence(int sequence);
    void setValue(int value);

    // "code - description", cached until code or description change.
    QString displayText() const;

    // Entry object: "sequence" (0 when missing), "code", "iso2", "description".
    static OV_CodeListEntry fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    static void listFromJson(const QJsonArray &array, QList<OV_CodeListEntry> &list);
    static QJsonArray listToJson(const QList<OV_CodeListEntry> &list);

    bool sharesDataWith(const OV_CodeListEntry &other) const { return d == other.d; }

private:
    QExplicitlySharedDataPointer<OV_CodeListEntryData> d;
};
