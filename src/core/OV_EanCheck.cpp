/*
 * Checks article numbers in a fixed order: prefix, digits, length, check digit. The first failing
 * step appends one error to the caller's list and ends the check, so one call never adds two. Both
 * public checks run these same steps and differ only in how they report the outcome.
 */
#include "core/OV_EanCheck.h"

#include <QChar>
#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_EanCheck", text);
}

bool isDigit09(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class EanResult { Skipped, NotNumeric, WrongLength, WrongCheckDigit, Valid };

// The steps of the check; appends the error of a failure.
EanResult runCheck(QList<OV_ImportError> &errors, const QString &text)
{
    if (text.startsWith(QLatin1String("P_")))
        return EanResult::Skipped;
    // Digits of other scripts are numbers too, but no EAN: only 0-9 pass.
    if (!std::all_of(text.cbegin(), text.cend(), isDigit09)) {
        appendEanError(errors, text, tr("Invalid EAN: %1").arg(text), OV_EanCheck::EanErrorType);
        return EanResult::NotNumeric;
    }
    // An empty text passes the digit test above and is refused here for its length of 0.
    const qsizetype length = text.size();
    if (length != 8 && length != 12 && length != 13 && length != 14) {
        appendEanError(errors, text, tr("Invalid length of EAN: %1").arg(text), OV_EanCheck::EanErrorType);
        return EanResult::WrongLength;
    }
    if (!hasValidCheckDigit(text)) {
        appendEanError(errors, text, tr("Invalid EAN: %1").arg(text), OV_EanCheck::EanErrorType);
        return EanResult::WrongCheckDigit;
    }
    return EanResult::Valid;
}

} // namespace

bool isAllNumeric(const QString &text)
{
    // Code points, not UTF-16 units: a number character beyond the basic plane is a surrogate
    // pair, whose halves are no numbers.
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(), [](uint c) { return QChar::isNumber(c); });
}

bool hasValidCheckDigit(const QString &text)
{
    if (text.isEmpty() || !isDigit09(text.back()))
        return false;
    int sum = 0;
    // Weights alternate 3, 1 from the right, so one loop serves every length. For 96385074: 21 + 0
    // + 15 + 8 + 9 + 6 + 27 = 86, and 10 - 6 gives the check digit 4.
    int weight = 3;
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        const QChar c = text.at(i);
        sum += (isDigit09(c) ? c.unicode() - '0' : 0) * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // Without the zero case a sum of 60 would give 10, which no digit matches.
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return check == text.back().unicode() - '0';
}

bool checkEan(QList<OV_ImportError> &errors, const QString &text)
{
    const EanResult result = runCheck(errors, text);
    return result == EanResult::Skipped || result == EanResult::Valid;
}

QMap<bool, QString> checkEanWithReason(QList<OV_ImportError> &errors, const QString &text)
{
    switch (runCheck(errors, text)) {
    case EanResult::Skipped:
        return {{true, tr("Skipping validation because of \"P_\" prefix")}};
    case EanResult::NotNumeric:
        return {{false, tr("Only numbers are allowed")}};
    case EanResult::WrongLength:
        return {{false, tr("Invalid length")}};
    case EanResult::WrongCheckDigit:
        return {{false, tr("Invalid check digit")}};
    // Valid leaves the map empty while a skipped text gets an entry, so an empty map means
    // success.
    case EanResult::Valid:
        break;
    }
    return {};
}

void appendEanError(QList<OV_ImportError> &errors, const QString &ean, const QString &message, int type)
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setEan(ean);
    error.setMessage(message);
    errors.append(error);
}
