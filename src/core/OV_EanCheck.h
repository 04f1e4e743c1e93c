#pragma once
// The EAN (GTIN) check of article and location numbers. Failures are the
// false result plus one OV_ImportError (type 3) appended to the caller's list.

#include "core/items/OV_ImportError.h"

#include <QList>
#include <QMap>
#include <QString>

namespace OV_EanCheck {
// The error type of every EAN error appended here.
constexpr int EanErrorType = 3;
}

// True when every character is a number character in the Unicode sense; an
// empty text is all numeric.
bool isAllNumeric(const QString &text);
// GS1 modulo 10 over the characters before the last (a character other than
// 0-9 counts as 0); false when the last character is no digit 0-9.
bool hasValidCheckDigit(const QString &text);
// "P_..." passes unchecked; otherwise only digits 0-9, a length of 8, 12, 13
// or 14 and a valid check digit pass.
bool checkEan(QList<OV_ImportError> &errors, const QString &text);
// As checkEan; the result tells why: empty when the EAN is valid, otherwise
// one entry validity -> reason.
QMap<bool, QString> checkEanWithReason(QList<OV_ImportError> &errors, const QString &text);
void appendEanError(QList<OV_ImportError> &errors, const QString &ean, const QString &message, int type);
