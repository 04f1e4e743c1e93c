/*
 * Builds the HTML fragments of the preview page from templates and texts. Plain texts are turned
 * into entities, while rich text is scanned tag by tag and each tag is either rebuilt from a short
 * list of allowed forms or shown as text. The table helpers put these pieces into boxes and rows;
 * they escape titles and labels but insert bodies and values as finished HTML, so callers have to
 * prepare those first.
 */
#include "shoppreview/OV_ShopPreviewHtml.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace OV_ShopPreviewHtml {

QString escape(const QString &text)
{
    return text.toHtmlEscaped();
}

QString fill(const QString &tmpl, const QStringList &args)
{
    QString out;
    out.reserve(tmpl.size() + 64);
    const qsizetype n = tmpl.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tmpl.at(i);
        // A percent sign not followed by a digit from 1 to 9 is ordinary text. This lets templates
        // write widths such as "100%" without any escaping.
        if (c != QLatin1Char('%') || i + 1 >= n || !tmpl.at(i + 1).isDigit() || tmpl.at(i + 1) == QLatin1Char('0')) {
            out += c;
            continue;
        }
        int number = tmpl.at(i + 1).digitValue();
        qsizetype end = i + 2;
        // A second digit counts only if that many arguments exist: with 12 arguments "%12" is the
        // twelfth, with 5 it is the first followed by a "2".
        if (end < n && tmpl.at(end).isDigit() && number * 10 + tmpl.at(end).digitValue() <= args.size()) {
            number = number * 10 + tmpl.at(end).digitValue();
            ++end;
        }
        // Only the percent sign is copied here; the digits follow as ordinary characters in the
        // next rounds.
        if (number > args.size()) {
            out += c;
            continue;
        }
        out += args.at(number - 1);
        // Continues behind the placeholder (the loop adds the one taken off here), so the inserted
        // argument is never scanned.
        i = end - 1;
    }
    return out;
}

namespace {

// Lower-case names, since allowedTag() lowers a name before looking it up. "a" is absent because
// an opening link must pass the stricter link pattern.
const QSet<QString> &plainTags()
{
    static const QSet<QString> tags{QStringLiteral("p"),  QStringLiteral("br"),     QStringLiteral("b"),
                                    QStringLiteral("strong"), QStringLiteral("i"),  QStringLiteral("em"),
                                    QStringLiteral("u"),  QStringLiteral("ul"),     QStringLiteral("ol"),
                                    QStringLiteral("li"), QStringLiteral("h1"),     QStringLiteral("h2"),
                                    QStringLiteral("h3"), QStringLiteral("h4"),     QStringLiteral("h5"),
                                    QStringLiteral("h6"), QStringLiteral("table"),  QStringLiteral("tr"),
                                    QStringLiteral("td"), QStringLiteral("span")};
    return tags;
}

// The kept form of one tag's inside (between "<" and ">"), or empty when
// the tag is not allowed.
QString allowedTag(const QString &inside)
{
    // Matches a bare name with an optional slash before or after it. Any attribute makes it fail,
    // so such a tag can only be kept as a link.
    static const QRegularExpression plain(QStringLiteral("^(/?)([A-Za-z][A-Za-z0-9]*)\\s*(/?)$"));
    static const QRegularExpression link(
        QStringLiteral("^a\\s+href\\s*=\\s*(?:\"([^\"<>]*)\"|'([^'<>]*)')\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch p = plain.match(inside);
    if (p.hasMatch()) {
        const QString name = p.captured(2).toLower();
        const bool closing = !p.captured(1).isEmpty();
        const bool selfClosing = !p.captured(3).isEmpty();
        if (closing && selfClosing)
            return QString();
        // The tag is written anew from its name: "BR /" gives "<br>" and "/B" gives "</b>". Of the
        // self-closing forms only br is kept.
        if (plainTags().contains(name) && (!selfClosing || name == QLatin1String("br")))
            return QLatin1Char('<') + (closing ? QStringLiteral("/") : QString()) + name + QLatin1Char('>');
        if (name == QLatin1String("a") && closing)
            return QStringLiteral("</a>");
        return QString();
    }
    const QRegularExpressionMatch a = link.match(inside);
    if (!a.hasMatch())
        return QString();
    // Only one of the two groups takes part in a match; the one for double quotes is null when the
    // target stands in single quotes.
    const QString target = a.captured(1).isNull() ? a.captured(2) : a.captured(1);
    static const QRegularExpression web(QStringLiteral("^https?://[^\\s]+$"), QRegularExpression::CaseInsensitiveOption);
    const QUrl url(target, QUrl::StrictMode);
    if (!web.match(target).hasMatch() || !url.isValid() || url.host().isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    // The target is escaped for use inside the attribute, so "?a=1&b=2" is written as
    // "?a=1&amp;b=2".
    return QStringLiteral("<a href=\"") + escape(target) + QStringLiteral("\">");
}

} // namespace

QString webText(const QString &text)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        // Text between tags is copied as it is, so entities already in the rich text keep their
        // meaning.
        out += text.mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        const qsizetype nextOpen = text.indexOf(QLatin1Char('<'), open + 1);
        // A "<" that is never closed, or is followed by another "<" before the next ">", is no
        // tag. Scanning resumes right behind it: "a < b <i>c</i>" keeps its italics.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            out += QStringLiteral("&lt;");
            i = open + 1;
            continue;
        }
        const QString kept = allowedTag(text.mid(open + 1, close - open - 1).trimmed());
        // An empty answer means the tag is not allowed, and it is shown whole: "<div>" becomes
        // "&lt;div&gt;".
        out += kept.isEmpty() ? escape(text.mid(open, close - open + 1)) : kept;
        i = close + 1;
    }
    return out;
}

// The title is escaped here, the body is not.
QString sectionBox(const QString &title, const QString &body)
{
    QString box = QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\" bgcolor=\"#ffffff\"><tr><td>");
    if (!title.isEmpty())
        box += QStringLiteral("<span style=\"font-size:15px; font-weight:bold;\">") + escape(title)
            + QStringLiteral("</span><hr>");
    return box + body + QStringLiteral("</td></tr></table>");
}

QString rowBackground(int row)
{
    return row % 2 == 0 ? QStringLiteral(" bgcolor=\"%1\"").arg(QLatin1String(rowShadeColour)) : QString();
}

QString propertyTable(const QList<QPair<QString, QString>> &rows, int labelWidth)
{
    QString table = QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\">");
    // In "%2%" the second percent sign stays text, so a labelWidth of 30 gives a width of "30%".
    for (int i = 0; i < rows.size(); ++i)
        table += fill(QStringLiteral("<tr%1><td width=\"%2%\" style=\"color:%3;\">%4</td><td>%5</td></tr>"),
                      {rowBackground(i), QString::number(labelWidth), QLatin1String(mutedColour),
                       escape(rows.at(i).first), rows.at(i).second});
    return table + QStringLiteral("</table>");
}

} // namespace OV_ShopPreviewHtml
