#include "core/items/OV_ViewDefinition.h"

OV_ViewDefinition::~OV_ViewDefinition() = default;
