#pragma once

#include <QString>
#include <QVariant>

#include <QtGlobal>

// The form a value takes inside a key. Two values are the same key value
// exactly when their forms are equal, so the relation is an equivalence and
// the hash agrees with it:
// - blank: invalid, null, or a value whose text is empty;
// - number: every numeric type (bool as 0/1) and every text written as a
//   plain decimal number, by exact value: "12", "12.0", 12 and 12.0 are one
//   value. A text counts as a number only as an optional "-", digits without
//   a leading zero (or a single "0"), and optional decimals: "012", " 12",
//   "+12", "1e3" and "1,5" stay texts, so codes with leading zeros keep apart;
// - text: everything else by its text (UUIDs braced, date-times in UTC),
//   compared exactly or, with case folding, without regard to case.
class OV_KeyValue
{
public:
    enum Kind { Blank, Integer, Real, Text };

    OV_KeyValue() = default;
    explicit OV_KeyValue(const QVariant &value, bool foldCase = false);

    Kind kind() const { return m_kind; }
    bool isBlank() const { return m_kind == Blank; }
    // 32-bit hash of the form; blank hashes to 0xFFFFFFFF.
    uint hash() const;

    friend bool operator==(const OV_KeyValue &a, const OV_KeyValue &b);
    friend bool operator!=(const OV_KeyValue &a, const OV_KeyValue &b) { return !(a == b); }

private:
    void setInteger(bool negative, quint64 magnitude);
    void setReal(double d);
    bool readNumberText(const QString &text);

    Kind m_kind = Blank;
    bool m_negative = false;
    quint64 m_magnitude = 0;
    double m_real = 0.0;
    QString m_text;
};

// Hash of a variant by its key form (OV_KeyValue): values that keys treat as
// equal hash alike. With seed 0: int 5 gives 5, a 64-bit 2^32 + 3 gives 1,
// -1 gives 0, an invalid, null or empty value or a map gives 0xFFFFFFFF.
size_t qHash(const QVariant &value, size_t seed = 0);
