/*
 * Holds process-wide settings and a private copy of the command line. Ports keep their initial
 * values unless loadPortSettings finds usable ones, and commandLineValue finds nothing until
 * storeCommandLine has run.
 */
#include "core/NxProcessSettings.h"

#include <QSettings>

#include <cstring>
#include <string>
#include <vector>

int g_mySqlPort = 8666;
int g_recordDownPort = 8906;
int g_windowMode = 1;
QString g_loginPassword;
NxManageCenter* g_manageCenter = nullptr;

namespace {
std::vector<std::string> storedArgs;
bool haveCommandLine = false;
const char* const emptyText = "";

// A missing, non-numeric or zero entry leaves the port as it was; no range is checked.
void readPort(QSettings& settings, const char* key, int& port)
{
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toInt(&ok);
    if (ok && value != 0)
        port = value;
}
}

void storeCommandLine(int argc, char* argv[])
{
    storedArgs.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        storedArgs.emplace_back(argv[i]);
    haveCommandLine = true;
}

void clearCommandLine()
{
    storedArgs.clear();
    haveCommandLine = false;
}

// Null means the option is absent, empty text that it has no value: "-a -b" gives empty text for
// "-a". A returned value points into storedArgs, so storing or clearing the command line
// invalidates it.
const char* commandLineValue(const char* option)
{
    if (!haveCommandLine || !option)
        return nullptr;
    for (size_t i = 0; i < storedArgs.size(); ++i) {
        if (storedArgs[i] != option)
            continue;
        if (i + 1 >= storedArgs.size() || storedArgs[i + 1].empty() || storedArgs[i + 1][0] == '-')
            return emptyText;
        return storedArgs[i + 1].c_str();
    }
    return nullptr;
}

void loadPortSettings(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    readPort(settings, "Setting/MySqlPort", g_mySqlPort);
    readPort(settings, "Setting/RecordDownPort", g_recordDownPort);
}

void loadPortSettings()
{
    loadPortSettings(QStringLiteral("config.ini"));
}
