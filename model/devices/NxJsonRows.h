#ifndef NXJSONROWS_H
#define NXJSONROWS_H

#include "model/devices/NxRowTally.h"

#include <json/json.h>

#include <string>

// Reading of the JSON list and push bodies. None of these throws, whatever
// shape the peer sent: rows that are not objects are skipped, members that
// are missing, null, arrays or objects read as "".
namespace NxJson {

// Parses the body; false (and out null) when it is not JSON, with one log line naming the
// message and the body's length. A bad escape in a string (a lone surrogate, a "\u" without four
// hexadecimal digits, an unknown escape) is read as U+FFFD instead of refusing the body. On
// failure the reader's message goes to errors when that is given.
bool parse(const std::string &body, Json::Value &out, std::string *errors = nullptr);

// As parse, but true only when the body is a JSON array.
bool parseArray(const std::string &body, Json::Value &out);

// The member, or null when it is missing or row is not an object.
const Json::Value *member(const Json::Value &row, const char *key);

// The member as text: strings as they are, numbers and booleans in their JSON
// spelling, "" for anything else or when row is not an object.
std::string text(const Json::Value &row, const char *key);

// readInt of core/NxStringUtil.h on text(row, key): the number as the C library's decimal
// conversion reads it (blanks, a sign, the leading digits; 0 without any, so also for a missing
// member), the nearer end of the int range for a value beyond it.
int toInt(const Json::Value &row, const char *key);

// toInt kept inside lo..hi, for a value the screens show within a range of their own.
int toInt(const Json::Value &row, const char *key, int lo, int hi);

// A volume: toInt over 0..100.
int volume(const Json::Value &row, const char *key);

// The member as a record id (readId of core/NxStringUtil.h on its text): false for a missing
// member, a text that is not a whole number, or one beyond the int range.
bool readId(const Json::Value &row, const char *key, int &out);

// Calls fn(row) for every element of an array that is an object, in order.
template <typename Fn>
void forEachRow(const Json::Value &array, Fn fn)
{
    if (!array.isArray())
        return;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        const Json::Value &row = array[i];
        if (row.isObject())
            fn(row);
    }
}

// Calls fn(row, id) for every element that is an object whose member idKey is a readable id
// (readId), in order. Any other row is left out, all of them with one log line naming the first
// and their count: a wrapped or invented id would make the console change or remove some other
// record.
template <typename Fn>
void forEachIdRow(const Json::Value &array, const char *list, const char *idKey, Fn fn)
{
    NxLeftOutRows leftOut(list, idKey);
    forEachRow(array, [&](const Json::Value &row) {
        int id = 0;
        if (readId(row, idKey, id))
            fn(row, id);
        else
            leftOut.add(text(row, idKey));
    });
}

// Compact text with the keys in byte order and UTF-8 kept as is, followed by
// one line feed: the form of every JSON request body.
std::string write(const Json::Value &value);

} // namespace NxJson

#endif
