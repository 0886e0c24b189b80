#pragma once

#include "model/services/NxLogRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// The log database read by the log pages, the talk-recording page and the CSV export when the
// talk-log server has a port of 1 or more. All calls share NxMySqlConnection::instance().

// Connects to the database "talkbacklog" on host with the port (Setting/MySqlPort, 8666 when
// absent or 0) and the account (Setting/MySqlUser, Setting/MySqlPassword) of ./config.ini.
// Keeps an open connection with the same parameters; reconnects when they changed.
// 0 connected; -1 failed, also when the account is not configured.
int openLogDatabase(const std::string &host);
// Reconnects with the last parameters when not connected; never connects before an open.
bool ensureLogDbConnected();

// Row counts (64-bit; a cell that is no count reads as 0); -1 when not connected or the query
// fails.
int64_t getTalkLogCount();
int64_t getTermLogCount();
int64_t getUserLogCount();

// count rows from offset, newest first. The talk page replaces the list; the terminal and user
// pages append to it. 0 done, -1 when not connected or the query fails (list left as it was).
int getTalkLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count);
int getTermLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count);
int getUserLogPage(std::vector<NxLogRecord> &list, int64_t offset, int count);

class NxMySqlResult;
enum class NxLogTable { Talk, Term, User };
// Rows with an id below beforeId (INT_MAX: from the newest), newest first, at most count, as the
// server's cells (the columns of the page statement, id first). The CSV export walks a whole log
// this way and builds no records: an offset would make the server step over every row before
// it, which grows with the square of the log's length. 0 done, -1 when not connected or the
// query fails.
int queryLogRowsBefore(NxLogTable table, NxMySqlResult &result, int beforeId, int count);
// A cell's number as the record readers take it: its leading decimal digits, 0 for SQL NULL
// or a text without any.
int32_t logCellInt(const char *cell);
