/*
 * Adds nothing to Qt's sort/filter proxy except a type of its own.
 */
#include "models/OV_SelectFieldsProxyFilterModel.h"

OV_SelectFieldsProxyFilterModel::OV_SelectFieldsProxyFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

OV_SelectFieldsProxyFilterModel::~OV_SelectFieldsProxyFilterModel() = default;
