#pragma once

#include <QString>

// Values the media page keeps in config.ini. Each change reads the file afresh and rewrites only
// that value (the line-preserving settings store), so comments, other keys and the changes of
// other writers stay as they are.
namespace NxPageSettings {

// The file: the one the login settings were read from, else config.ini in the working folder.
QString configPath();
QString text(const char* section, const char* key);
// False when the file cannot be written.
bool setText(const char* section, const char* key, const QString& value);

} // namespace NxPageSettings
