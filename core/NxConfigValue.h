#pragma once

#include <QString>

// Writes single settings of config.ini for the screens (the window title, the last folders).
// Every write goes through the line-preserving store (NxIniStore), never through QSettings,
// which would rewrite the whole file and drop the operator's comments and ordering. The value is
// written in the Qt settings writer's own escaping, so QSettings (which the screens and the login
// dialog read single keys with) reads back exactly the text given.
namespace NxConfigValue {

// "Group/Key", or "Key" for an ungrouped key (the Qt settings writer's group "General").
// Writes only when the stored text differs. 1 unchanged, 0 written, -1 not written.
int write(const QString& key, const QString& value, const QString& path = QStringLiteral("config.ini"));

// The text QSettings (Qt 5, INI format, no codec) writes for a string value.
QByteArray iniEscaped(const QString& value);

} // namespace NxConfigValue
