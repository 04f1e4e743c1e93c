#pragma once

#include <QUuid>

// A new UUID on every call. Mode 1 gives a time-based UUID (RFC 4122 version 1
// layout of the current UTC time with a random clock sequence and node, the
// node marked as random); any other mode a random one.
QUuid createUuid(int mode = 0);
