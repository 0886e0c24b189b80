/*
 * Stores and loads device groups, their members and the lists they draw on by building SQL text
 * and reading the rows back into plain records. Loads go through select(), then textAt() and
 * intAt() by column position, so a column list and the code that reads it must change together.
 * Single writes go through run(), while member lists are replaced through replaceRows() in a
 * transaction. The file keeps no state of its own; the shared connection holds it all. A separate
 * part turns a name into its short form: toGbk() converts it, and firstLetters() looks up each
 * two-byte code with pinyinInitial().
 */
#include "model/services/NxGroupDatabase.h"

#include "core/NxStringUtil.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxMySqlConnection.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

NxMySqlConnection *db()
{
    return NxMySqlConnection::instance();
}

// A text literal: the client library's escape of the text, inside single quotes.
std::string quoted(const std::string &text)
{
    return "'" + db()->escapeString(text) + "'";
}

// Integers go into the SQL without quotes or escaping, since their decimal form holds nothing but
// digits and a minus sign.
std::string num(int value)
{
    return std::to_string(value);
}

int run(const std::string &sql, NxMySqlResult &result)
{
    return db()->query(sql.c_str(), result);
}

// For statements whose outcome is enough: the result is dropped, so the insert id and row count
// are lost. Use the other overload when either is needed.
int run(const std::string &sql)
{
    NxMySqlResult result;
    return run(sql, result);
}

// A null cell becomes an empty string, because building a std::string from a null pointer is
// undefined. Callers therefore cannot tell a missing text from an empty one.
std::string textAt(const NxMySqlResult &r, int row, int col)
{
    const char *cell = r.getValue(static_cast<unsigned>(row), static_cast<unsigned>(col));
    return cell ? std::string(cell) : std::string();
}

// A null cell reads as 0, the same as a stored 0.
int intAt(const NxMySqlResult &r, int row, int col)
{
    const char *cell = r.getValue(static_cast<unsigned>(row), static_cast<unsigned>(col));
    return cell ? readInt(cell) : 0;
}

// Runs a select after connecting; -1 when either fails, or when rows are required and none came.
int select(const std::string &sql, NxMySqlResult &result, bool requireRows)
{
    if (!ensureLogDbConnected())
        return -1;
    if (run(sql, result) != 0)
        return -1;
    // With requireRows an empty answer counts as failure: loadServers() gives -1 when no server
    // has the type, while loadGroups() gives 0 and an empty list when there are no groups.
    return requireRows && result.rowCount() == 0 ? -1 : 0;
}

// "(a,b,c), (d,e,f)" from groups of integers.
std::string valueGroups(const std::vector<std::vector<int>> &groups)
{
    std::string out;
    for (const auto &group : groups) {
        // The text is empty only before the first group, so the separator lands between groups and
        // not in front.
        if (!out.empty())
            out += ", ";
        out += '(';
        for (size_t i = 0; i < group.size(); ++i) {
            if (i)
                out += ',';
            out += num(group[i]);
        }
        out += ')';
    }
    return out;
}

// Replaces a group's rows of one member table: the DELETE and the INSERT commit together or
// not at all, so a refused insert leaves the old rows in place.
int replaceRows(const std::string &deleteSql, const std::string &insertHead,
                const std::vector<std::vector<int>> &rows)
{
    // The connection has to be up before the transaction starts, because the statements inside it
    // do not connect by themselves.
    if (!ensureLogDbConnected())
        return -1;
    return db()->transaction([&] {
        if (run(deleteSql) != 0)
            return -1;
        // An empty list is a valid request: the DELETE alone is committed and the group ends up
        // without members in this table.
        if (rows.empty())
            return 0;
        return run(insertHead + valueGroups(rows));
    });
}

} // namespace

int NxGroupDb::loadGroups(std::vector<NxDbGroup> &list)
{
    list.clear();
    NxMySqlResult r;
    if (select("SELECT groups.group_id, groups.name, groups.pinyin FROM groups order by groups.group_id", r,
               false) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row)
        list.push_back({intAt(r, row, 0), textAt(r, row, 1), textAt(r, row, 2)});
    return 0;
}

int NxGroupDb::deleteGroup(int groupId)
{
    if (!ensureLogDbConnected())
        return -1;
    // One statement removes the group and its member rows together. The joins are LEFT joins so
    // that a group with no rows in some table, for example no LEDs, is still matched; an inner
    // join would find nothing and delete nothing. A new member table needs both a join and its
    // name in the list after DELETE.
    return run("DELETE groups, group_player, group_led, group_camera, group_alertchannel, ws_group FROM groups "
               "LEFT JOIN group_player ON groups.group_id = group_player.group_id "
               "LEFT JOIN group_led ON groups.group_id = group_led.group_id "
               "LEFT JOIN group_camera ON groups.group_id = group_camera.group_id "
               "LEFT JOIN group_alertchannel ON groups.group_id = group_alertchannel.group_id "
               "LEFT JOIN ws_group ON groups.group_id = ws_group.group_id WHERE groups.group_id = "
               + num(groupId));
}

int NxGroupDb::saveGroup(NxDbGroup &group)
{
    if (!ensureLogDbConnected())
        return -1;
    // The id decides between the two statements. An UPDATE whose id matches no row still succeeds,
    // so 0 here does not prove that the group exists.
    if (group.id != 0)
        return run("UPDATE groups SET name = " + quoted(group.name) + ", pinyin = " + quoted(group.pinyin)
                   + " where group_id = " + num(group.id) + ";");
    // The new id is the insert's own, read from the same statement's result: a max() query
    // could return another console's group inserted meanwhile.
    NxMySqlResult r;
    if (run("INSERT INTO groups (name, pinyin) VALUES (" + quoted(group.name) + ", " + quoted(group.pinyin) + ");",
            r)
        != 0)
        return -1;
    // Without a usable id the caller could not save members for the group, so this counts as
    // failure. The caller's record is changed only after this check and keeps id 0 on every
    // failure path above.
    if (r.insertId() <= 0)
        return -1;
    group.id = r.insertId();
    return 0;
}

// The server id is stored beside the player id because loadGroupPlayersOfServer() matches on both;
// a row with the wrong server would not be found again.
int NxGroupDb::saveGroupPlayers(int groupId, const std::vector<NxDbPlayer> &players)
{
    std::vector<std::vector<int>> rows;
    for (const NxDbPlayer &p : players)
        rows.push_back({groupId, p.playerId, p.serverId});
    return replaceRows("DELETE FROM group_player WHERE group_id = " + num(groupId),
                       "INSERT INTO group_player (group_id, player_id, server_id) VALUES ", rows);
}

int NxGroupDb::saveGroupCameras(int groupId, const std::vector<NxDbCameraEntry> &entries)
{
    std::vector<std::vector<int>> rows;
    // The order is saved as the caller gives it, and loadGroupCameras() sorts by it.
    for (const NxDbCameraEntry &e : entries)
        rows.push_back({groupId, e.cameraId, e.order});
    return replaceRows("DELETE FROM group_camera WHERE group_id = " + num(groupId),
                       "INSERT INTO group_camera (group_id, camera_id, order_id) VALUES ", rows);
}

int NxGroupDb::saveGroupMembers(int groupId, const std::vector<int> &ids, int kind)
{
    // Indexed by kind, so the order of the rows is part of the interface. These names go into the
    // SQL unescaped, which works because they are constants from this table and not caller text.
    static const char *const tables[][2] = {
        {"group_player", "player_id"},
        {"group_camera", "camera_id"},
        {"group_led", "led_id"},
        {"group_alertchannel", "alertchannel_id"},
    };
    // Must come before the table is indexed; a new row in the table needs this upper bound raised
    // as well.
    if (kind < 0 || kind > 3)
        return -1;
    const std::string table = tables[kind][0];
    std::vector<std::vector<int>> rows;
    for (int id : ids)
        rows.push_back({groupId, id});
    // Kind 2 with group 7 and ids 3 and 5 gives "INSERT INTO group_led (group_id, led_id) VALUES
    // (7,3), (7,5)". Only these two columns are written, so a server or order number the old rows
    // held is not carried over; use saveGroupPlayers() or saveGroupCameras() to keep those.
    return replaceRows("DELETE FROM " + table + " WHERE group_id = " + num(groupId),
                       "INSERT INTO " + table + " (group_id, " + tables[kind][1] + ") VALUES ", rows);
}

int NxGroupDb::loadServers(std::vector<NxDbServer> &list, int type)
{
    list.clear();
    NxMySqlResult r;
    if (select("select id, ip, port, comment, name from set_server WHERE type = " + num(type) + " order by id", r,
               true) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row) {
        // Filled field by field because the columns come in another order than the members of
        // NxDbServer; a braced list in column order would put the address into the name.
        NxDbServer s;
        s.id = intAt(r, row, 0);
        s.ip = textAt(r, row, 1);
        s.port = intAt(r, row, 2);
        s.comment = textAt(r, row, 3);
        s.name = textAt(r, row, 4);
        list.push_back(s);
    }
    return 0;
}

int NxGroupDb::loadServerPlayers(std::vector<NxDbPlayer> &list, int serverId)
{
    list.clear();
    NxMySqlResult r;
    if (select("select player_id,name,ip,status from info_player where server_id = " + num(serverId)
                   + " order by player_id",
               r, true) != 0)
        return -1;
    // The braces fill NxDbPlayer by position, so the select must keep the member order. The server
    // id is not read back, since the WHERE clause already fixes it to the argument.
    for (int row = 0; row < r.rowCount(); ++row)
        list.push_back({intAt(r, row, 0), textAt(r, row, 1), textAt(r, row, 2), intAt(r, row, 3), serverId});
    return 0;
}

// Filters by group alone; the players may belong to several servers, and each row brings its own
// server id. The join compares the server as well as the player id, so that a player with the same
// number on another server is not taken for a member.
int NxGroupDb::loadGroupPlayersOfServer(std::vector<NxDbPlayer> &list, int groupId)
{
    list.clear();
    NxMySqlResult r;
    if (select("select info_player.player_id, info_player.name, info_player.ip, info_player.status, "
               "info_player.server_id from info_player inner join group_player on group_player.player_id = "
               "info_player.player_id and group_player.group_id = "
                   + num(groupId)
                   + " and group_player.server_id = info_player.server_id order by info_player.player_id",
               r, true) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row)
        list.push_back({intAt(r, row, 0), textAt(r, row, 1), textAt(r, row, 2), intAt(r, row, 3), intAt(r, row, 4)});
    return 0;
}

namespace {

// Expects the columns group, member, order in that sequence from whatever select it is given. No
// links at all is a success with an empty list.
int loadLinks(const char *sql, std::vector<NxDbGroupLink> &links)
{
    links.clear();
    NxMySqlResult r;
    if (select(sql, r, false) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row)
        links.push_back({intAt(r, row, 0), intAt(r, row, 1), intAt(r, row, 2)});
    return 0;
}

} // namespace

// Sorting by group keeps the links of one group next to each other; their sequence within the
// group is not fixed by this query.
int NxGroupDb::loadGroupPlayers(std::vector<NxDbGroupLink> &links)
{
    return loadLinks("SELECT group_id, player_id, order_id FROM group_player order by group_player.group_id;", links);
}

int NxGroupDb::loadGroupLeds(std::vector<NxDbGroupLink> &links)
{
    return loadLinks("SELECT group_id, led_id, order_id FROM group_led order by group_led.group_id;", links);
}

int NxGroupDb::loadGroupCameras(std::vector<NxDbCameraEntry> &entries, int groupId)
{
    entries.clear();
    NxMySqlResult r;
    if (select("SELECT group_id, camera_id, order_id FROM group_camera where group_id = " + num(groupId)
                   + " order by group_camera.order_id;",
               r, false) != 0)
        return -1;
    // Column 0 is the group the caller asked for, so reading starts at column 1.
    for (int row = 0; row < r.rowCount(); ++row)
        entries.push_back({intAt(r, row, 1), intAt(r, row, 2)});
    return 0;
}

int NxGroupDb::loadGroupAlertChannels(std::vector<int> &ids, int groupId)
{
    ids.clear();
    NxMySqlResult r;
    if (select("SELECT alertchannel_id FROM group_alertchannel where group_id = " + num(groupId)
                   + " order by alertchannel_id",
               r, false) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row)
        ids.push_back(intAt(r, row, 0));
    return 0;
}

int NxGroupDb::loadAlertChannels(std::vector<NxDbAlertChannel> &list, int alertId)
{
    list.clear();
    NxMySqlResult r;
    // The two selects number their columns differently: the channel is column 3 in this one and
    // column 1 in the one below. A change to either list must be followed in its own loop.
    if (alertId == 0) {
        if (select("SELECT alertchannel_id, alert_id, alert_name, alert_channel, name, comment FROM "
                   "info_alertchannel order by alert_channel",
                   r, false) != 0)
            return -1;
        for (int row = 0; row < r.rowCount(); ++row)
            list.push_back({intAt(r, row, 0), intAt(r, row, 1), textAt(r, row, 2), intAt(r, row, 3),
                            textAt(r, row, 4), textAt(r, row, 5)});
        return 0;
    }
    if (select("SELECT alertchannel_id, alert_channel, name, comment FROM info_alertchannel  where alert_id = "
                   + num(alertId) + " order by alert_channel",
               r, false) != 0)
        return -1;
    for (int row = 0; row < r.rowCount(); ++row) {
        NxDbAlertChannel c;
        c.id = intAt(r, row, 0);
        // Taken from the argument because the query does not return it. The alarm's name stays
        // empty on this path.
        c.alertId = alertId;
        c.channel = intAt(r, row, 1);
        c.name = textAt(r, row, 2);
        c.comment = textAt(r, row, 3);
        list.push_back(c);
    }
    return 0;
}

int NxGroupDb::insertTypeEvent(const NxDbTypeEvent &event)
{
    if (!ensureLogDbConnected())
        return -1;
    NxMySqlResult r;
    if (run("INSERT INTO type_event (eventtype_id, event_code, event_name) VALUES ('" + num(event.id) + "', "
                + quoted(event.code) + ", " + quoted(event.name) + " );",
            r)
        != 0)
        return -1;
    // The statement returns no rows of data, so the check relies on rowCount() giving the number
    // of rows inserted.
    return r.rowCount() == 1 ? 0 : -1;
}

int NxGroupDb::updateTypeEvent(const NxDbTypeEvent &event)
{
    if (!ensureLogDbConnected())
        return -1;
    // The row count is not checked here, unlike in insertTypeEvent(): an id that matches no event
    // still gives 0.
    return run("UPDATE type_event SET event_name = " + quoted(event.name) + ", event_code = " + quoted(event.code)
               + " where eventtype_id = " + num(event.id) + ";");
}

namespace {

// Converts as much as it can; a character GBK lacks is skipped (false is returned then).
bool toGbk(const std::string &utf8, std::string &gbk)
{
    gbk.clear();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool complete = true;
    // Every character takes at most two GBK bytes, never more than its UTF-8 form.
    std::string out(utf8.size() + 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *dst = &out[0];
    size_t outLeft = out.size();
    while (inLeft > 0) {
        // iconv() moves both pointers and both counters as far as it gets. Success means the whole
        // input is used up; on an error the input pointer stands at the character that stopped it,
        // so the loop can step over that and go on from there.
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        complete = false;
        // Skip the one UTF-8 character that has no GBK form (or is malformed).
        size_t skip = 1;
        // Continuation bytes have the form 10xxxxxx, so the loop runs to the start of the next
        // character. For the four bytes F0 9F 98 80, an emoji, skip ends at 4. Starting at 1
        // guarantees progress even on a stray byte.
        while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
            ++skip;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    // What is left of the buffer is unused, so the difference is the length written. For "A中", 4
    // bytes of UTF-8, the buffer has 8 bytes, 3 are written and 5 remain, which leaves a size of
    // 3.
    out.resize(out.size() - outLeft);
    gbk = out;
    return complete;
}

} // namespace

int NxGroupDb::utf8ToGbk(const std::string &utf8, std::string &gbk)
{
    // On -1 the output still holds the characters that could be converted, so a caller must check
    // the result and not just whether the text is empty.
    return toGbk(utf8, gbk) ? 0 : -1;
}

const char *NxGroupDb::pinyinInitial(int code)
{
    struct Range
    {
        int first;
        const char *initial;
    };
    // Sorted by first code, and each range runs up to the start of the next one. I, U and V are
    // missing because no pinyin syllable begins with them.
    static const Range ranges[] = {
        {0xB0A1, "A"}, {0xB0C5, "B"}, {0xB2C1, "C"}, {0xB4EE, "D"}, {0xB6EA, "E"}, {0xB7A2, "F"},
        {0xB8C1, "G"}, {0xB9FE, "H"}, {0xBBF7, "J"}, {0xBFA6, "K"}, {0xC0AC, "L"}, {0xC2E8, "M"},
        {0xC4C3, "N"}, {0xC5B6, "O"}, {0xC5BE, "P"}, {0xC6DA, "Q"}, {0xC8BB, "R"}, {0xC8F6, "S"},
        {0xCBFA, "T"}, {0xCDDA, "W"}, {0xCEF4, "X"}, {0xD1B9, "Y"}, {0xD4D1, "Z"},
    };
    if (code < 0xB0A1 || code > 0xD7F9)
        return "*";
    const char *initial = "*";
    for (const Range &r : ranges) {
        // There is no early exit: the last range that starts at or below the code wins, which is
        // why the table must stay in ascending order. 0xB0C4 gives "A", and 0xB0C5 already gives
        // "B".
        if (code >= r.first)
            initial = r.initial;
    }
    return initial;
}

std::string NxGroupDb::firstLetters(const std::string &utf8)
{
    std::string gbk;
    // The result is ignored on purpose of the short name's rule: characters without a GBK form are
    // dropped, and the rest still counts.
    toGbk(utf8, gbk);
    std::string out;
    for (size_t i = 0; i < gbk.size(); ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the
        // ASCII test below.
        const unsigned char b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
                out += static_cast<char>(b);
            continue;
        }
        if (b == 0x80 || i + 1 >= gbk.size())
            continue;  // the one-byte euro sign, or a cut pair
        // Lead byte first: D6 D0, the character "中", gives 0xD6 * 256 + 0xD0 = 0xD6D0, which falls
        // in the last range and yields "Z". The name "LED中3" thus becomes "LEDZ3".
        const int code = b * 256 + static_cast<unsigned char>(gbk[i + 1]);
        // Steps over the second byte of the pair. In GBK that byte can lie in the ASCII range, so
        // without this step it could be read as a letter of its own.
        ++i;
        const char *initial = pinyinInitial(code);
        if (initial[0] != '*')
            out += initial;
    }
    return out;
}
