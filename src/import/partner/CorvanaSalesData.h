#pragma once
// One sales-data record of the partner item being read.

#include <QString>

struct CorvanaSalesData
{
    QString salesOrgId;
    QString minOrderQuantity;
    // The status code the status maps to; empty when none.
    QString mappedStatus;
    // 1 not deliverable, 0 deliverable, -1 the status does not start with "Z".
    int notDeliverable = -1;
    // The first two characters of the status text.
    QString statusCode;
};
