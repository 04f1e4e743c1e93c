/*
 * Produces an xlsx form for one class: a heading row and one row per attribute, with the class and
 * attribute columns filled in. classText supplies the code and name, rows combines them with the
 * class's attributes, and write puts the finished rows into a file. The steps share no state in
 * the object; the caller passes each result on to the next.
 */
#include "eclass/OV_eClassTemplate.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/OrveloItem.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "import/eclass/OV_eClassValueFile.h"

#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {
namespace eclasstemplate {

// Field ids of the class table's own columns.
constexpr int classCodeField = 10310;
constexpr int classNameField = 10312;

QString shownName(const OrveloItem &row, int translationField, int nameField)
{
    const QString translation = row.value(translationField).toString();
    return translation.isEmpty() ? row.value(nameField).toString() : translation;
}

} // namespace eclasstemplate
} // namespace

OV_eClassTemplate::ClassText OV_eClassTemplate::classText(const QUuid &classId)
{
    ClassText text;
    const QList<OrveloItem> found = OV_ClassSystemClasses_Db_Object::instance()->select({classId}, 0);
    // An unknown class leaves both texts empty and is not reported as an error.
    if (!found.isEmpty()) {
        text.code = found.first().value(eclasstemplate::classCodeField).toString();
        text.name = eclasstemplate::shownName(found.first(), OV_ClassSystemClasses_Db_Object::translationFieldId,
                                              eclasstemplate::classNameField);
    }
    return text;
}

QList<QStringList> OV_eClassTemplate::rows(const QUuid &systemId, const QString &systemName, const QUuid &classId,
                                           const ClassText &classText)
{
    using F = OV_eClassValueFile::Column;
    using P = OV_ClassSystemClassesXProperties;
    QList<OrveloItem> attributes = P::instance()->select({systemId, classId}, 4);
    const int sequenceField = P::instance()->tableDef().fieldId(QStringLiteral("Sequence"));
    // The sequence is read as text but compared as a number, so 9 comes before 10. A text that is
    // not a number counts as 0.
    std::sort(attributes.begin(), attributes.end(), [sequenceField](const OrveloItem &a, const OrveloItem &b) {
        return a.value(sequenceField).toString().toInt() < b.value(sequenceField).toString().toInt();
    });
    OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
    QList<QStringList> out;
    for (const OrveloItem &attribute : std::as_const(attributes)) {
        // The columns not set below, among them GTIN, language and value, stay empty.
        QStringList row(OV_eClassValueFile::ColumnCount);
        row[F::ColumnSystem] = systemName;
        row[F::ColumnGroupId] = classText.code;
        row[F::ColumnClassificationName] = classText.name;
        row[F::ColumnAttributeId] = attribute.value(P::propertyCodeFieldId).toString();
        row[F::ColumnAttributeName] = eclasstemplate::shownName(attribute, P::translationFieldId, P::propertyNameFieldId);
        row[F::ColumnUnit] = manager->unitName(OV_UuidValue::read(attribute.value(P::unitIdFieldId)));
        row[F::ColumnDataType] = manager->dataTypeName(OV_UuidValue::read(attribute.value(P::dataTypeIdFieldId)));
        out.append(row);
    }
    return out;
}

QString OV_eClassTemplate::proposedFileName(const QString &systemName, const QString &classCode)
{
    QString name = OV_PathHelper::joinParts({QStringLiteral("Template"), systemName, classCode}) + QStringLiteral(".xlsx");
    // Runs over the whole joined name, so blanks inside the system name become dashes too.
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name;
}

QString OV_eClassTemplate::withXlsxSuffix(const QString &fileName)
{
    // Case does not matter: "a.XLSX" is kept as it is, while "a.xls" becomes "a.xls.xlsx".
    if (fileName.toLower().endsWith(QLatin1String(".xlsx")))
        return fileName;
    return fileName + QStringLiteral(".xlsx");
}

OV_Result<> OV_eClassTemplate::write(const QString &fileName, const QList<QStringList> &rows)
{
    // Carries NotCreatedCode, which sets this failure apart from the other errors below.
    const auto notCreated = [] { return OV_ResultError(tr("Could not create the xlsx file!"), QString(), NotCreatedCode); };
    // The workbook is built under a temporary name and takes fileName only when complete, so a
    // failed write leaves an existing file untouched. An early return deletes the temporary file
    // through its auto-remove.
    QTemporaryFile pending(pendingFileTemplate(fileName));
    if (!pending.open())
        return OV_ResultError(pending.errorString());
    // Closing keeps the file on disk, where the workbook then writes to it by name.
    pending.close();
    const QByteArray pendingName = QFile::encodeName(pending.fileName());

    lxw_workbook *book = workbook_new(pendingName.constData());
    if (!book)
        return notCreated();
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Template");
    if (!sheet) {
        workbook_close(book);
        return notCreated();
    }
    // The first cell that fails sets this and stops both the loop over cells and the loop over
    // rows.
    lxw_error written = LXW_NO_ERROR;
    const auto put = [&](int row, const QStringList &cells) {
        for (qsizetype column = 0; column < cells.size() && written == LXW_NO_ERROR; ++column) {
            if (cells.at(column).isEmpty())
                continue;
            written = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), cells.at(column).toUtf8().constData(),
                                             nullptr);
        }
    };
    put(0, OV_eClassValueFile::headings());
    for (qsizetype i = 0; i < rows.size() && written == LXW_NO_ERROR; ++i)
        put(int(i) + 1, rows.at(i));
    // Called even after a failed cell, because it also frees the workbook. The cell's error is
    // reported ahead of the closing one, as it came first.
    const lxw_error closed = workbook_close(book);
    if (written != LXW_NO_ERROR)
        return OV_ResultError(QString::fromUtf8(lxw_strerror(written)));
    if (closed != LXW_NO_ERROR)
        return OV_ResultError(QString::fromUtf8(lxw_strerror(closed)));

    std::error_code code;
    // With an error_code the rename reports a failure and does not throw. It cannot cross file
    // systems, so the temporary file has to lie on the same one as fileName.
    std::filesystem::rename(std::filesystem::path(pendingName.constData()),
                            std::filesystem::path(QFile::encodeName(fileName).constData()), code);
    if (code)
        return OV_ResultError(QString::fromLocal8Bit(code.message().c_str()));
    // Switched off only after the rename; doing it earlier would leave the temporary file behind
    // when the rename fails.
    pending.setAutoRemove(false);
    return {};
}
