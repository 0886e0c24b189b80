#pragma once

#include <QString>

// Process-wide values set at start-up from config.ini and the command line.
extern int g_mySqlPort;        // Setting/MySqlPort, default 8666
extern int g_recordDownPort;   // Setting/RecordDownPort, default 8906
extern int g_windowMode;       // -max, default 1
extern QString g_loginPassword; // -password, empty by default

// Keeps a copy of the command line for commandLineValue.
void storeCommandLine(int argc, char* argv[]);
// Drops the stored copy.
void clearCommandLine();
// The argument after `option` (exact match); an empty text when there is none or it begins with
// a minus sign; null when there is no stored command line, no option or no such argument.
const char* commandLineValue(const char* option);

// Reads the two ports from config.ini in the working directory; absent, non-numeric or 0 keeps
// the default.
void loadPortSettings();
void loadPortSettings(const QString& path);

class NxManageCenter;
// The central protocol object, created at start-up.
extern NxManageCenter* g_manageCenter;
