/*
 * Inserts single rows into the class-system and classification tables, so a test can build just
 * the data it needs. A method that returns an id has made the row that id belongs to, and callers
 * hand it on to the next method. The order follows from this: a release first, then its classes,
 * units and data types, then a property that ties them together, then its constraint. In the same
 * way an attribute hangs on a classification and a value on an attribute. The object keeps nothing
 * but a reference to the database helper, which must outlive it.
 */
#include "AttributeSeed.h"

// The returned id is what the other methods take as system. The System column is always eClass, so
// releases differ by name and version.
QUuid AttributeSeed::release(const QString &name, const QString &version)
{
    const QUuid id = QUuid::createUuid();
    m_db.insert(QStringLiteral("sys_class_system"), {{QStringLiteral("Id"), id},
                                                     {QStringLiteral("Name"), name},
                                                     {QStringLiteral("System"), QStringLiteral("eClass")},
                                                     {QStringLiteral("Version"), version}});
    return id;
}

// Identifier and name are both derived from the code: 99010101 gives ClassId 9999-1#01-99010101
// and Name Klasse 99010101. The identifier carries no version at its end, unlike the ones irdi()
// builds for properties.
QUuid AttributeSeed::addClass(const QUuid &system, const QString &code)
{
    const QUuid id = QUuid::createUuid();
    m_db.insert(QStringLiteral("sys_class_system_classes"), {{QStringLiteral("Id"), id},
                                                             {QStringLiteral("SystemId"), system},
                                                             {QStringLiteral("ClassId"), QString(QStringLiteral("9999-1#01-") + code)},
                                                             {QStringLiteral("ClassCode"), code},
                                                             {QStringLiteral("Name"), QString(QStringLiteral("Klasse ") + code)}});
    return id;
}

// A unit has two texts, ECEName and SINotation. Giving them different values lets a test see which
// of the two was read.
QUuid AttributeSeed::unit(const QUuid &system, const QString &eceName, const QString &notation)
{
    const QUuid id = QUuid::createUuid();
    m_db.insert(QStringLiteral("sys_class_system_units"), {{QStringLiteral("Id"), id},
                                                           {QStringLiteral("SystemId"), system},
                                                           {QStringLiteral("ECEName"), eceName},
                                                           {QStringLiteral("SINotation"), notation}});
    return id;
}

// A data type belongs to one release. The same code in two releases means two calls and two ids,
// so a property should get the id from its own release.
QUuid AttributeSeed::dataType(const QUuid &system, const QString &code)
{
    const QUuid id = QUuid::createUuid();
    m_db.insert(QStringLiteral("sys_class_system_datatypes"), {{QStringLiteral("Id"), id},
                                                               {QStringLiteral("SystemId"), system},
                                                               {QStringLiteral("DataTypeCode"), code}});
    return id;
}

// Writes two rows, the property and its link to the class. Mind the two meanings of PropertyId: in
// the property table it holds the IRDI text, in the link table the row id that is returned here.
QUuid AttributeSeed::property(const QUuid &system, const QUuid &classId, const QString &irdi, const QString &name,
                              const QUuid &dataType, const QUuid &unit, const QVariant &length)
{
    const QUuid id = QUuid::createUuid();
    // The code is cut out by position: in 9999-1#02-ZZA123#005 the ten characters 9999-1#02- come
    // first, and the next six give ZZA123. An IRDI with a prefix of another length would get a
    // wrong code; those from irdi() fit.
    DataStateDb::Values values{{QStringLiteral("Id"), id},
                               {QStringLiteral("SystemId"), system},
                               {QStringLiteral("PropertyId"), irdi},
                               {QStringLiteral("PropertyCode"), irdi.mid(10, 6)},
                               {QStringLiteral("Name"), name}};
    // Optional columns are left out of the insert instead of being written as null ids, which
    // would look like references to a row that does not exist.
    if (!dataType.isNull())
        values.append({QStringLiteral("DataTypeId"), dataType});
    if (!unit.isNull())
        values.append({QStringLiteral("UnitId"), unit});
    // The test is for a valid variant, not for a value above zero, so a length of 0 or an empty
    // text is still written.
    if (length.isValid())
        values.append({QStringLiteral("Length"), length});
    m_db.insert(QStringLiteral("sys_class_system_properties"), values);
    // The link has a random Id of its own, which is not returned; later calls name the pair by
    // class id and property id.
    m_db.insert(QStringLiteral("sys_class_class_x_property"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                               {QStringLiteral("SystemId"), system},
                                                               {QStringLiteral("ClassId"), classId},
                                                               {QStringLiteral("PropertyId"), id}});
    return id;
}

// Marks the property as constrained within one class. propertyId is the id returned by property(),
// not the IRDI. ValueId is a fresh id for which no value row is written here, so the entry stands
// for a constraint without a value that could be looked up.
void AttributeSeed::constrain(const QUuid &system, const QUuid &classId, const QUuid &propertyId)
{
    m_db.insert(QStringLiteral("sys_class_class_x_property_x_value"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                                       {QStringLiteral("SystemId"), system},
                                                                       {QStringLiteral("ClassId"), classId},
                                                                       {QStringLiteral("PropertyId"), propertyId},
                                                                       {QStringLiteral("ValueId"), QUuid::createUuid()},
                                                                       {QStringLiteral("Constraint"), true}});
}

// Rules name classes and properties by text, not by row id, so a rule can be written before its
// classes and properties or without them. The source release is given by id; the target release is
// not recorded in the row.
void AttributeSeed::rule(const QUuid &fromSystem, const QString &command, const QString &sourceClass,
                         const QString &sourceIrdi, const QString &targetClass, const QString &targetIrdi)
{
    m_db.insert(QStringLiteral("sys_class_system_tu_pr"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                           {QStringLiteral("FromSystemId"), fromSystem},
                                                           {QStringLiteral("Command"), command},
                                                           {QStringLiteral("CodedNameSourceRelease"), sourceClass},
                                                           {QStringLiteral("IrdiPRSourceRelease"), sourceIrdi},
                                                           {QStringLiteral("CodedNameTargetRelease"), targetClass},
                                                           {QStringLiteral("IrdiPRTargetRelease"), targetIrdi}});
}

// Here the system and the class are texts, not the ids that release() and addClass() return. The
// id that comes back is the one attribute() needs.
QUuid AttributeSeed::classification(const QUuid &articleId, const QString &system, const QString &classCode)
{
    return m_db.addClassification(articleId, system, classCode);
}

// The code goes into AttributeId, while the returned row id is what value() needs as its parent.
// An attribute may be named by a bare property code or by a whole IRDI; the text is stored as
// given.
QUuid AttributeSeed::attribute(const QUuid &classificationId, const QString &code, const QString &description)
{
    const QUuid id = QUuid::createUuid();
    m_db.insert(QStringLiteral("ClassificationAttributes"), {{QStringLiteral("Id"), id},
                                                             {QStringLiteral("InternalClassId"), classificationId},
                                                             {QStringLiteral("AttributeId"), code},
                                                             {QStringLiteral("Description"), description}});
    return id;
}

// Several values of one attribute are told apart by language and sequence, both chosen by the
// caller; nothing here numbers them or looks for duplicates. Numbers are passed as text as well.
void AttributeSeed::value(const QUuid &attributeId, const QString &language, int sequence, const QString &text)
{
    m_db.insert(QStringLiteral("AttributesValues"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                     {QStringLiteral("InternalAttrId"), attributeId},
                                                     {QStringLiteral("Language"), language},
                                                     {QStringLiteral("Sequence"), sequence},
                                                     {QStringLiteral("Value"), text}});
}
