#include "core/items/OV_ClassSystemCCxPRxVA.h"
