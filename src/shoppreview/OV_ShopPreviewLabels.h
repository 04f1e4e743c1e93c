#pragma once
// The shop preview's two display-label tables, German and English, built
// once per process on first use and read-only afterwards.

#include <QHash>
#include <QString>

namespace OV_ShopPreviewLabels {
// The table of one language; the same instance on every call.
const QHash<QString, QString> &labelTable(bool german);
// The key's text in the table of the language code (German for a code
// starting with "de"), or the key itself when the table lacks it.
QString label(const QString &languageCode, const QString &key);
} // namespace OV_ShopPreviewLabels
