/*
 * Lets OV_SqlDialect::Kind be stored in a QVariant, as test columns require.
 */
#pragma once

#include "db/dialect/OV_SqlDialect.h"

#include <QMetaType>

Q_DECLARE_METATYPE(OV_SqlDialect::Kind)
