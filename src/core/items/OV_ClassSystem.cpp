/*
 * Typed getters convert the base item's stored values on each call; a value that does not convert
 * gives a null UUID or empty text.
 */
#include "core/items/OV_ClassSystem.h"

OV_ClassSystem::~OV_ClassSystem() = default;

QUuid OV_ClassSystem::id() const
{
    return value(FieldId).toUuid();
}

QString OV_ClassSystem::system() const
{
    return value(FieldSystem).toString();
}

QString OV_ClassSystem::name() const
{
    return value(FieldName).toString();
}

QString OV_ClassSystem::version() const
{
    return value(FieldVersion).toString();
}
