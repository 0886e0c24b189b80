#pragma once

#include <string>
#include <vector>

// Device groups kept in the tables of the log database (groups, group_player, group_camera,
// group_led, group_alertchannel, ws_group and the lists they draw on). Every operation runs on
// NxMySqlConnection::instance() after ensureLogDbConnected(): 0 done, -1 when the connection
// cannot be made or a statement fails. Texts are UTF-8; each goes through the client library's
// escape on the open connection (character set utf8) inside single quotes; numbers are
// written as integers. Loaders empty their list first.

struct NxDbGroup
{
    int id = 0;  // 0: not stored yet
    std::string name;
    std::string pinyin;  // the short name
};

struct NxDbPlayer
{
    int playerId = 0;
    std::string name;
    std::string ip;
    int status = 0;
    int serverId = -1;  // -1: this machine
};

struct NxDbServer
{
    int id = 0;
    std::string name;
    std::string comment;
    std::string ip;
    int port = 0;
};

struct NxDbCamera
{
    int cameraId = 0;
    std::string name;
    std::string ip;
};

struct NxDbLed
{
    int ledId = 0;
    std::string name;
    std::string comment;
};

// A row of group_player or group_led: the group, the member (player or LED id), its order.
struct NxDbGroupLink
{
    int groupId = 0;
    int memberId = 0;
    int order = 0;
};

struct NxDbCameraEntry
{
    int cameraId = 0;
    int order = 0;
};

struct NxDbAlertChannel
{
    int id = 0;
    int alertId = 0;
    std::string alertName;
    int channel = 0;
    std::string name;
    std::string comment;
};

struct NxDbTypeEvent
{
    int id = 0;
    std::string code;
    std::string name;
};

namespace NxGroupDb {

int loadGroups(std::vector<NxDbGroup> &list);
// Removes the group with its player, LED, camera, alarm-channel and web-group rows.
int deleteGroup(int groupId);
// Updates a stored group; a new one (id 0) is inserted and gets the insert's own id.
int saveGroup(NxDbGroup &group);
// Each save replaces the group's rows of its table in one transaction: a failure leaves the
// rows as they were.
int saveGroupPlayers(int groupId, const std::vector<NxDbPlayer> &players);
int saveGroupCameras(int groupId, const std::vector<NxDbCameraEntry> &entries);
// kind 0 players, 1 cameras, 2 LED screens, 3 alarm channels; -1 for another kind.
int saveGroupMembers(int groupId, const std::vector<int> &ids, int kind);
// -1 also when no row comes back.
int loadServers(std::vector<NxDbServer> &list, int type);
int loadServerPlayers(std::vector<NxDbPlayer> &list, int serverId);
int loadGroupPlayersOfServer(std::vector<NxDbPlayer> &list, int groupId);
int loadGroupPlayers(std::vector<NxDbGroupLink> &links);
int loadGroupLeds(std::vector<NxDbGroupLink> &links);
int loadGroupCameras(std::vector<NxDbCameraEntry> &entries, int groupId);
int loadGroupAlertChannels(std::vector<int> &ids, int groupId);
// alarm 0: every channel; otherwise the channels of that alarm (their alarm fields not read).
int loadAlertChannels(std::vector<NxDbAlertChannel> &list, int alertId);
// 0 only when exactly one row was inserted.
int insertTypeEvent(const NxDbTypeEvent &event);
int updateTypeEvent(const NxDbTypeEvent &event);

// UTF-8 to GBK with iconv; -1 when the text holds a character GBK lacks.
int utf8ToGbk(const std::string &utf8, std::string &gbk);
// The upper-case pinyin initial of a GB2312 level-1 character code, "*" for none.
const char *pinyinInitial(int code);
// The short name of a UTF-8 name: ASCII letters and digits as they are, the pinyin initial of
// each level-1 Chinese character, everything else dropped.
std::string firstLetters(const std::string &utf8);

} // namespace NxGroupDb
