#pragma once
// HTML pieces of the shop preview page. Data texts go in only through
// escape() or webText(); templates are filled in one pass, so a "%1" inside
// an inserted text stays text.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace OV_ShopPreviewHtml {

inline constexpr const char *accentColour = "#0c3347";
inline constexpr const char *pageColour = "#EFEFEF";
inline constexpr const char *mutedColour = "#9e9e9e";
inline constexpr const char *rowShadeColour = "#f5f5f5";
inline constexpr const char *frameColour = "#DDDDDD";

// The text with &, <, > and " as entities.
QString escape(const QString &text);
// The template with %1 to %99 replaced by the arguments in one pass; a
// placeholder without an argument stays as it is.
QString fill(const QString &tmpl, const QStringList &args);
// Rich text from outside: the formatting tags p, br, b, strong, i, em, u,
// ul, ol, li, h1-h6, table, tr, td and span without attributes, and <a> with
// an http or https target only, are kept; every other tag, comment or stray
// "<" shows as escaped text.
QString webText(const QString &text);

// A white box, with a bold heading and a rule when the title is not empty.
QString sectionBox(const QString &title, const QString &body);
// The shading attribute of the even rows (first, third, ...); empty for odd ones.
QString rowBackground(int row);
// A two-column table of (label, value HTML) rows; labels are escaped.
QString propertyTable(const QList<QPair<QString, QString>> &rows, int labelWidth);

} // namespace OV_ShopPreviewHtml
