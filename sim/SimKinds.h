#ifndef SIMKINDS_H
#define SIMKINDS_H

#include "sim/SimInstallation.h"

#include <memory>
#include <vector>

// Every kind of the simulated installation, in the order requests are offered to them.
std::vector<std::unique_ptr<SimKind>> simCreateKinds();

// One maker per kind file.
std::unique_ptr<SimKind> simPlayTerminals();
std::unique_ptr<SimKind> simSsTasks();
std::unique_ptr<SimKind> simCallMics();
std::unique_ptr<SimKind> simLedMics();
std::unique_ptr<SimKind> simMobiles();
std::unique_ptr<SimKind> simServerMics();
std::unique_ptr<SimKind> simServerParams();
std::unique_ptr<SimKind> simServiceLogs();
std::unique_ptr<SimKind> simSchemes();

// Sets the "Talk_Log_Server" parameter ("host:port"); false without the parameter table.
bool simSetTalkLogServer(SimInstallation &installation, const std::string &value);

#endif
