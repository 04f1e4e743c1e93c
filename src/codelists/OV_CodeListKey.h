#pragma once
// The key texts of code-list documents ("key", "GroupId", "CodelistId").

#include <QString>
#include <QUuid>

namespace OV_CodeListKey {

// The written form: the UUID as 36 lower-case characters in groups of
// 8-4-4-4-12, no braces, followed by two U+0000 characters.
QString text(const QUuid &key);
// The UUID of the first 36 characters after an optional opening brace;
// what follows does not count. The null UUID for a text that is none.
QUuid read(const QString &text);

} // namespace OV_CodeListKey
