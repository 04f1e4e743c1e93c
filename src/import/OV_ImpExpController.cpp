/*
 * Hands the parent to QObject and defaults the destructor out of line.
 */
#include "import/OV_ImpExpController.h"

OV_ImpExpController::OV_ImpExpController(QObject *parent)
    : QObject(parent)
{
}

OV_ImpExpController::~OV_ImpExpController() = default;
