#pragma once
// A lookup list between stored numeric ids and their texts ("language",
// "country", "textGroups", "textTypes"). A handle: copies share one list.
// The process-wide table of lists is built once, on first use, from any
// thread; afterwards the lists are only read.

#include <QExplicitlySharedDataPointer>
#include <QString>

class OV_MappingListData;

class OV_MappingList
{
public:
    OV_MappingList();
    OV_MappingList(const OV_MappingList &other);
    OV_MappingList &operator=(const OV_MappingList &other);
    ~OV_MappingList();

    // The process-wide list of that name; an unknown name (the empty one
    // included) gets an empty list that stays in the table.
    static OV_MappingList forName(const QString &name);

    // Id of a text, -1 when unknown.
    int idOf(const QString &text, bool *found = nullptr) const;
    // Text of an id, empty when unknown.
    QString textForId(int id, bool *found = nullptr) const;
    // Text-to-text lookups for reading in and writing out.
    QString textOf(const QString &text, bool *found = nullptr) const;
    QString exportTextOf(const QString &text, bool *found = nullptr) const;

    // id -> text and text -> id, each replacing an earlier entry.
    void addEntry(int id, const QString &text);

    bool isEmpty() const;
    bool sharesDataWith(const OV_MappingList &other) const { return d == other.d; }

private:
    QExplicitlySharedDataPointer<OV_MappingListData> d;
};
