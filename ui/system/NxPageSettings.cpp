/*
 * Each read or change loads the file into its own short-lived NxIniFile, so nothing is cached and
 * a new path applies from the next call.
 */
#include "ui/system/NxPageSettings.h"

#include "core/NxIniFile.h"

namespace NxPageSettings {

QString configPath()
{
    const std::string stored = NxIniStore::instance().path();
    return stored.empty() ? QStringLiteral("config.ini") : QString::fromLocal8Bit(stored.c_str());
}

QString text(const char* section, const char* key)
{
    NxIniFile file;
    file.read(configPath().toLocal8Bit().constData());
    const char* value = file.get(section, key, nullptr);
    // A null result becomes a null QString, while an empty stored value stays non-null; isEmpty()
    // is true for both.
    return value ? QString::fromUtf8(value) : QString();
}

bool setText(const char* section, const char* key, const QString& value)
{
    const QByteArray path = configPath().toLocal8Bit();
    NxIniFile file;
    file.read(path.constData());
    // A failure here returns before the write, so the file on disk stays untouched.
    if (file.setText(section, key, value.toUtf8().constData()) != 0)
        return false;
    return file.write(path.constData()) == 0;
}

} // namespace NxPageSettings
