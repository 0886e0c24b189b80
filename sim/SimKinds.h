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
// On: the task kind stores a task's name without its trailing blanks (a server that keeps a
// field in its own form); off, the default, stores it as sent. For every installation.
void simStoreTaskNamesTrimmed(bool on);
std::unique_ptr<SimKind> simCaptureUnits();
std::unique_ptr<SimKind> simFireAlarms();
std::unique_ptr<SimKind> simTtsUnits();
std::unique_ptr<SimKind> simLevels();
std::unique_ptr<SimKind> simBroadcastTerminals();

// The SET message (no Packet-Type) that carries the level table as a "LevelList" document; sent
// after every login, and by tests after a change of the table.
std::string simLevelListSet(SimInstallation &installation);
// The SET message that carries the broadcast-terminal table as a "BroadcastList" document.
std::string simBroadcastListSet(SimInstallation &installation);

class TiXmlElement;
// The document of that root element (taken over) with the XML declaration first, as the server
// prints its XML bodies.
std::string simXmlDocument(TiXmlElement *root);

std::unique_ptr<SimKind> simRegions();
std::unique_ptr<SimKind> simMicGroups();
// While on, every server of the process stores the members of a region (a call group) it adds or
// changes in the reverse order of the commit's (off by default).
void simSetRegionMembersReversed(bool on);
void simSetMicGroupMembersReversed(bool on);
std::unique_ptr<SimKind> simCallMics();
std::unique_ptr<SimKind> simLedMics();
std::unique_ptr<SimKind> simMobiles();
std::unique_ptr<SimKind> simServerMics();
std::unique_ptr<SimKind> simServerParams();
std::unique_ptr<SimKind> simServiceLogs();
std::unique_ptr<SimKind> simSchemes();
// On: the scheme kind stores a scheme's name without its trailing blanks; off, the default,
// stores it as sent. For every installation.
void simStoreSchemeNamesTrimmed(bool on);
std::unique_ptr<SimKind> simPlanTasks();

// Row count of a service log served through the server ("userlog", "talklog" or "terminallog");
// false without the "servicelog" table.
bool simSetServiceLogRows(SimInstallation &installation, const std::string &table, int rows);
// What the count answer of that log carries under "count(*)" (any JSON value, such as a text
// that is no count) in place of its row count; null goes back to the row count. The pages keep
// coming from the row count.
bool simSetServiceLogCount(SimInstallation &installation, const std::string &table, const Json::Value *count);

// Sets the "Talk_Log_Server" parameter ("host:port"); false without the parameter table.
bool simSetTalkLogServer(SimInstallation &installation, const std::string &value);

// Backups as files of the file service: with a folder (the file service's "/"), each backup is
// written to <folder>/tmp/databackup/<name>, and a restore needs its file uploaded to
// <folder>/tmp/datarecovery/<name> with the MD5 the request names. Empty: no files (the default).
bool simSetBackupFolder(SimInstallation &installation, const std::string &folder);

// How the backup answer reads: its MD5 "lower" (the default), "upper" or "wrong" (lower-case
// digits of another text); a non-empty name answers that file name instead of the one asked for
// (the file is written under the asked name, so a hostile name fetches nothing).
bool simSetBackupAnswer(SimInstallation &installation, const std::string &md5Form, const std::string &name);

#endif
