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

#endif
