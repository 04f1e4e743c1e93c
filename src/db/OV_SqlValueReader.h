#pragma once
// Reads the column values of a result row into their item form
// (OV_SqlValue::fromSql), one reader per result. A date, time or timestamp
// a driver hands back as text is parsed once per distinct text and reused
// for every later column and row with the same text: parsing a local time
// asks the C library for the zone each time, which dominates a load.

#include "core/datadef/OV_SqlField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

class QSqlQuery;

class OV_SqlValueReader
{
public:
    explicit OV_SqlValueReader(const QList<OV_SqlField> &columns);

    // The item value of the value read from column (an index into the
    // columns given).
    QVariant read(const QVariant &value, qsizetype column);
    // The same for the query's current row: a null takes the column's kept
    // null value without a conversion, another value goes through take().
    QVariant read(const QSqlQuery &query, int column);
    // The item type of column.
    int columnType(qsizetype column) const { return m_types.at(column); }
    // The item value of a null in column, when it does not depend on how
    // the driver typed the null (nullptr otherwise).
    const QVariant *nullValue(qsizetype column) const
    {
        const QVariant &value = m_nulls.at(column);
        return value.isValid() ? &value : nullptr;
    }
    // read() of a value the caller gives up: a non-null value of the
    // column's own type is moved through unchanged.
    QVariant take(QVariant &&value, qsizetype column);
    // take() of what a driver hands as a null of type delivered, a 64-bit
    // integer, a double, bytes (data may be null when size is 0) and text, without
    // that value in between where the column's type allows.
    QVariant takeNull(QMetaType delivered, qsizetype column);
    QVariant takeInteger(qint64 value, qsizetype column);
    QVariant takeDouble(double value, qsizetype column);
    QVariant takeBytes(const char *data, qsizetype size, qsizetype column);
    QVariant takeText(QString &&text, qsizetype column);
    // For a text column or one whose values are parsed from text: what
    // takeText gave for the column's text kept last by keepText, when utf8
    // is that text's UTF-8; else nullptr. A text repeated row after row is
    // then shared, not decoded and allocated again. A column whose first
    // probeTexts texts repeat none stops keeping its texts.
    const QVariant *sameText(qsizetype column, QByteArrayView utf8)
    {
        if (!keepsText(column))
            return nullptr;
        LastText &last = m_lastTexts[column];
        if (!last.value.isValid() || !last.texts.open())
            return nullptr;
        const bool same = QByteArrayView(last.utf8) == utf8;
        last.texts.look(same);
        return same ? &last.value : nullptr;
    }
    // Keeps value, what takeText gave for the text of utf8, for sameText.
    void keepText(qsizetype column, QByteArrayView utf8, const QVariant &value);

    // Texts looked at before a column that repeated none is no longer
    // looked at (kept or remembered parsed).
    static constexpr int probeTexts = 64;

private:
    // Parsed texts kept per type; the memory is bounded by clearing.
    static constexpr qsizetype maxRemembered = 4096;

    QVariant parsed(const QVariant &text, qsizetype column, int slot, int type);
    bool keepsText(qsizetype column) const
    {
        return m_slots.at(column) >= 0 || m_types.at(column) == QMetaType::QString;
    }

    // Whether a column's texts repeat: open until probeTexts looks found none.
    struct Repeats
    {
        int looks = 0;
        bool found = false;
        bool open() const { return found || looks < probeTexts; }
        void look(bool hit)
        {
            ++looks;
            found = found || hit;
        }
    };
    struct LastText
    {
        QByteArray utf8;
        QVariant value;
        Repeats texts;  // sameText's
        Repeats parses; // the remembered parsed texts'
    };

    QList<int> m_types;
    QList<int> m_slots; // index into m_parsed, -1: not a type parsed from text
    QList<QVariant> m_nulls; // per column: see nullValue (invalid: none)
    std::array<QHash<QString, QVariant>, 3> m_parsed;
    QList<LastText> m_lastTexts; // per column, see sameText
};
