/*
 * Turns the two CSV files of a group system into items ready for storing, without writing to the
 * database. readEntries() has to run before readDocuments(), because it fills the set of accepted
 * GroupIds that the documents lines are checked against. Both take the same path: readLines(),
 * then a header check that can end the run with m_fatal, then one call per data line. A problem in
 * a single line or cell goes to errors or warnings and reading goes on. Those two lists are not
 * cleared between runs, so they gather the messages of both files.
 */
#include "groupsystem/OV_GroupSystemCsvReader.h"

#include "core/OV_CsvReader.h"
#include "core/OV_TextLength.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_Error.h"
#include "core/items/OV_UuidValue.h"
#include "xml/Orveloxml_TagMap.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

// classifyHeader() and readEntryLine() split this text into the base columns. The order here fixes
// which cell is which, and each name is also the field name looked up in the GroupSystemEntry
// definition.
const QString OV_GroupSystemCsvReader::GroupSystemCsvHeader = QStringLiteral("GroupId;GroupName;Parent;Description;Sequence");
// Compared as one string with the file's first line, so another order or an extra column is
// refused. The names differ from the stored fields: DokArt goes to DocumentGroup, Quelle to Source
// and DokTyp to DocumentType.
const QString OV_GroupSystemCsvReader::GroupSystemDocumentsCsvHeader
    = QStringLiteral("GroupId;DokArt;Sequence;Quelle;DokTyp;Description");

namespace {

// A free function has no class context for translation, so the context is given as a literal; it
// has to match the one the translations are stored under.
QString csvTr(const char *text)
{
    return QCoreApplication::translate("OV_GroupSystemCsvReader", text);
}

const QString kSeparator = QStringLiteral(";");

// Input quoted in a message: its start, on one line.
QString shown(const QString &input)
{
    return input.size() <= 100 ? input : OV_Error::oneLine(input, 100);
}

// A line may have fewer cells than the header. A missing cell reads as empty, so callers need no
// size check of their own.
QString fieldAt(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

} // namespace

QString OV_GroupSystemCsvReader::Candidate::groupId() const
{
    return entry.value(QStringLiteral("GroupId")).toString();
}

QString OV_GroupSystemCsvReader::Candidate::parent() const
{
    return entry.value(QStringLiteral("Parent")).toString();
}

// Languages are keyed by lower-case ISO code, so "DE" and "de" in a header find the same id.
// loadLanguages() is called only when the list is still empty. A language without a code is left
// out, since no column could name it.
OV_GroupSystemCsvReader::OV_GroupSystemCsvReader(const QUuid &groupSystemId)
    : m_groupSystemId(groupSystemId)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    m_entryDef = manager->dataDef(QStringLiteral("GroupSystemEntry"));
    m_textDef = manager->dataDef(QStringLiteral("GroupSystemEntryText"));
    m_documentDef = manager->dataDef(QStringLiteral("GroupSystemEntryDocument"));
    QList<KQ_Language> languages = KQ_LaguageListModel::languageList();
    if (languages.isEmpty())
        languages = KQ_LaguageListModel::loadLanguages();
    for (const KQ_Language &language : std::as_const(languages)) {
        if (!language.iso().isEmpty())
            m_languages.insert(language.iso().toLower(), language.id());
    }
}

OV_Result<QList<QStringList>> OV_GroupSystemCsvReader::readLines(const QString &path, const QString &codecName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(csvTr("Could not open file \"%1\"\nError:%2").arg(path, file.errorString()));
    const QString text = OV_CsvReader::decode(file.readAll(), OV_CsvReader::codecForCodePage(codecName),
                                              QTextCodec::codecForName("UTF-8"));
    // Empty lines are rows too: warnings name lines by their number.
    QList<QStringList> lines;
    OV_CsvReader().scanPlain(
        text, kSeparator,
        [&lines](QStringList &row, int) {
            lines.append(row);
            return true;
        },
        OV_CsvReader::LineEnds::LineFeed);
    return lines;
}

// Success can still leave value invalid; the callers that test for it then leave the field unset.
// A field name the definition does not have is passed on as id -1.
bool OV_GroupSystemCsvReader::convert(const QString &text, const QString &field, const OV_DataDef &def,
                                      QVariant *value)
{
    return Orveloxml_TagMap::toFieldValue(text, def.fieldIdsByName().value(field, -1), *value, def);
}

// Gives -1 for an unknown code, which readText() turns into a warning.
int OV_GroupSystemCsvReader::languageId(const QString &code) const
{
    return m_languages.value(code.toLower(), -1);
}

// The base columns must come first and in order; every further column must name a text kind and a
// language. With "GroupName-de" as the sixth cell, column 5 is stored with code "de" and
// NameTextType. One bad column refuses the whole file.
bool OV_GroupSystemCsvReader::classifyHeader(const QStringList &header)
{
    const QStringList base = GroupSystemCsvHeader.split(kSeparator);
    bool valid = header.size() >= base.size() && !(header.size() == 1 && header.first().isEmpty());
    for (int i = 0; valid && i < base.size(); ++i)
        valid = header.at(i).trimmed() == base.at(i);
    if (!valid) {
        m_fatal = csvTr("No valid file. Please use the template.");
        return false;
    }
    m_textColumns.clear();
    for (int column = int(base.size()); column < header.size(); ++column) {
        const QString cell = header.at(column).trimmed();
        // Only the first dash separates, so a code with its own dash stays whole:
        // "GroupName-zh-CN" gives the code "zh-CN".
        const qsizetype dash = cell.indexOf(QLatin1Char('-'));
        const QString name = dash < 0 ? cell : cell.left(dash);
        const QString code = dash < 0 ? QString() : cell.mid(dash + 1);
        int type = 0;
        if (name == QLatin1String("GroupName"))
            type = NameTextType;
        else if (name == QLatin1String("GroupDescription"))
            type = DescriptionTextType;
        // Type 0 means the name matched neither kind. Whether the language exists is not checked
        // here; readText() does that for each filled cell.
        if (type == 0 || code.isEmpty()) {
            m_fatal = csvTr("Wrong format for language. Please use 'GroupName-<Language ISO code>' or "
                            "'GroupDescription-<Language ISO code>'. Column: %1")
                          .arg(shown(cell));
            return false;
        }
        m_textColumns.insert(column, TextColumn {code, type});
    }
    return true;
}

bool OV_GroupSystemCsvReader::readEntries(const QString &path, const QString &codecName)
{
    // The results of an earlier run go first, so a file that fails to open or has a bad header
    // leaves no old candidates behind.
    m_fatal.clear();
    m_candidates.clear();
    m_candidateIds.clear();
    const OV_Result<QList<QStringList>> read = readLines(path, codecName);
    if (!read) {
        m_fatal = read.errorMessage();
        return false;
    }
    const QList<QStringList> &lines = read.value();
    if (lines.isEmpty() || !classifyHeader(lines.first())) {
        // classifyHeader() sets its own message; this one covers a file without any line.
        if (m_fatal.isEmpty())
            m_fatal = csvTr("No valid file. Please use the template.");
        return false;
    }
    // Index 0 is the header, so number 1 is the first data line, and the line numbers in messages
    // count from there.
    for (int number = 1; number < lines.size(); ++number)
        readEntryLine(number, lines.at(number));
    return true;
}

// Converts every cell before deciding about the line, so one run reports all its errors together.
// Cells missing at the end of a short line are left unset without a message.
void OV_GroupSystemCsvReader::readEntryLine(int number, const QStringList &fields)
{
    static const QStringList base = GroupSystemCsvHeader.split(kSeparator);
    Candidate candidate;
    candidate.line = number;
    candidate.entry = OrveloItem(QStringLiteral("GroupSystemEntry"));
    candidate.entry.setValue(QStringLiteral("Id"), QUuid::createUuid());
    candidate.entry.setValue(QStringLiteral("GroupSystemId"), m_groupSystemId);
    bool valid = true;
    for (int column = 0; column < base.size() && column < fields.size(); ++column) {
        QVariant value;
        if (!convert(fields.at(column), base.at(column), m_entryDef, &value)) {
            // All values go into one arg() call, so a "%1" inside the user's text is not taken for
            // a placeholder.
            errors.append(csvTr("Error in line %1 column %2. Value %3 not valid for %4.")
                              .arg(QString::number(number), QString::number(column), shown(fields.at(column)), base.at(column)));
            valid = false;
        } else if (value.isValid()) {
            candidate.entry.setValue(base.at(column), value);
        }
    }
    // QMap walks the columns in ascending order, which readText() needs for the later column to
    // win. A refused text does not touch valid: the entry is kept without that text.
    for (auto it = m_textColumns.cbegin(); it != m_textColumns.cend(); ++it) {
        if (it.key() < fields.size() && !fields.at(it.key()).isEmpty())
            readText(candidate, number, it.key(), fields.at(it.key()));
    }
    // Parent "0" is the root line. It is checked like the others but not kept, as addGroupSystem()
    // in OV_GroupSystemEditing creates a root with that parent itself. Leaving before both inserts
    // keeps m_candidateIds in step with m_candidates.
    if (!valid || fieldAt(fields, 2) == QLatin1String("0"))
        return;
    m_candidateIds.insert(candidate.groupId());
    m_candidates.append(candidate);
}

// Adds at most one text row to the candidate. An unknown language gives a warning, a value that
// cannot be converted or is too long gives an error, and in these cases the candidate's texts stay
// as they were.
void OV_GroupSystemCsvReader::readText(Candidate &candidate, int number, int column, const QString &value)
{
    const TextColumn &text = m_textColumns[column];
    const int language = languageId(text.code);
    const QString line = QString::number(number);
    const QString shownColumn = QString::number(column + 1);
    if (language < 0) {
        warnings.append(csvTr("Unknown language \"%1\" in column %2, line %3. Text will be skipped.")
                            .arg(shown(text.code), shownColumn, line));
        return;
    }
    QVariant converted;
    if (!convert(value, QStringLiteral("Text"), m_textDef, &converted)) {
        errors.append(csvTr("Error in line %1 column %2. Value %3 not valid for %4.")
                          .arg(line, shownColumn, shown(value), QStringLiteral("Text")));
        return;
    }
    const bool isName = text.textType == NameTextType;
    // The length is measured on the cell as read, not on the converted value. The messages below
    // repeat the limits as plain numbers, so a changed constant needs changed messages too.
    if (OV_TextLength::exceeds(value, isName ? NameTextLimit : DescriptionTextLimit)) {
        errors.append((isName ? csvTr("Error in line %1 column %2. Value %3 to long. Max 165 charecter.")
                              : csvTr("Error in line %1 column %2. Value %3 to long. Max 220 charecter."))
                          .arg(line, shownColumn, shown(value)));
        return;
    }
    OrveloItem row(QStringLiteral("GroupSystemEntryText"));
    row.setValue(QStringLiteral("GroupSystemEntryId"), candidate.entry.value(QStringLiteral("Id")));
    row.setValue(QStringLiteral("LanguageId"), language);
    row.setValue(QStringLiteral("TextTypeId"), text.textType);
    row.setValue(QStringLiteral("Text"), converted);
    // A later column of the same language and kind replaces an earlier one.
    for (qsizetype i = 0; i < candidate.texts.size(); ++i) {
        const OrveloItem &other = candidate.texts.at(i);
        if (other.value(QStringLiteral("LanguageId")).toInt() == language
            && other.value(QStringLiteral("TextTypeId")).toInt() == text.textType) {
            candidate.texts.removeAt(i);
            // One match is all there can be, because this removal runs before every append.
            // Stopping here also avoids using i after the later rows have moved up.
            break;
        }
    }
    candidate.texts.append(row);
}

// Unlike the entries header, this one is compared untrimmed. Without an earlier readEntries() only
// lines for group "1" can be accepted.
bool OV_GroupSystemCsvReader::readDocuments(const QString &path, const QString &codecName)
{
    m_fatal.clear();
    m_documents.clear();
    const OV_Result<QList<QStringList>> read = readLines(path, codecName);
    if (!read) {
        m_fatal = read.errorMessage();
        return false;
    }
    const QList<QStringList> &lines = read.value();
    if (lines.isEmpty() || lines.first().join(kSeparator) != GroupSystemDocumentsCsvHeader) {
        m_fatal = csvTr("Invalid header for dokuments csv!\nPlease use a template file!\nFile:%1").arg(path);
        return false;
    }
    // Sequences used so far, per GroupId. It lives for one run only, so numbers from another file
    // never count as taken.
    QHash<QString, QSet<int>> sequences;
    for (int number = 1; number < lines.size(); ++number)
        readDocumentLine(number, lines.at(number), sequences);
    return true;
}

bool OV_GroupSystemCsvReader::readDocumentLine(int number, const QStringList &fields,
                                               QHash<QString, QSet<int>> &sequences)
{
    const QString line = QString::number(number);
    const QString group = fieldAt(fields, 0);
    if (group.isEmpty()) {
        warnings.append(csvTr("%1 is empty but a key. Line %2 will be skipped! Please insert a value.")
                            .arg(QStringLiteral("GroupId"), line));
        return false;
    }
    // "1" is the root's GroupId. Root lines never become candidates, so it has to be allowed by
    // name.
    if (group != QLatin1String("1") && !m_candidateIds.contains(group)) {
        warnings.append(csvTr("%1group not in selected system! Line %2 will be skipped!").arg(shown(group), line));
        return false;
    }
    OrveloItem document(QStringLiteral("GroupSystemEntryDocument"));
    document.setValue(QStringLiteral("Id"), QUuid::createUuid());
    QVariant value;
    const QString kind = fieldAt(fields, 1);
    if (kind.isEmpty()) {
        warnings.append(csvTr("%1 is empty but a key. Line %2 will be skiped! Please insert a value.")
                            .arg(QStringLiteral("DokArt"), line));
        return false;
    }
    if (!convert(kind, QStringLiteral("DocumentGroup"), m_documentDef, &value)) {
        warnings.append(value.toString() + csvTr(" Line will be skipped!"));
        return false;
    }
    document.setValue(QStringLiteral("DocumentGroup"), value);
    int sequence = 0;
    const bool sequenceGiven = convert(fieldAt(fields, 2), QStringLiteral("Sequence"), m_documentDef, &value);
    if (!sequenceGiven)
        warnings.append(value.toString() + csvTr(" Line will be skipped!"));
    else if (value.isValid())
        sequence = value.toInt();
    // Sequences must differ within a group, not across groups: "12" and "13" may both use 1, but a
    // second 1 for "12" is skipped. A cell that yields no value counts as 0 here, so a group can
    // have only one such line.
    if (sequences[group].contains(sequence)) {
        warnings.append(csvTr("Sequence %1 already existing for group %2! Line %3 will be skipped.")
                            .arg(QString::number(sequence), shown(group), line));
        return false;
    }
    sequences[group].insert(sequence);
    // A refused sequence stands as 0; an empty one stores none.
    if (!sequenceGiven || !fieldAt(fields, 2).isEmpty())
        document.setValue(QStringLiteral("Sequence"), sequence);
    const QString source = fieldAt(fields, 3);
    if (source.isEmpty()) {
        warnings.append(csvTr("%1 is a key! Please insert a value.").arg(QStringLiteral("Quelle")));
        return false;
    }
    // From here on a value that cannot be converted costs only its field; the line is still
    // accepted.
    if (convert(source, QStringLiteral("Source"), m_documentDef, &value))
        document.setValue(QStringLiteral("Source"), value);
    else
        warnings.append(value.toString());
    for (const auto &[column, field] : {std::pair {4, QStringLiteral("DocumentType")}, std::pair {5, QStringLiteral("Description")}}) {
        if (convert(fieldAt(fields, column), field, m_documentDef, &value)) {
            if (value.isValid())
                document.setValue(field, value);
        } else {
            warnings.append(value.toString());
        }
    }
    m_documents[group].append(document);
    return true;
}
