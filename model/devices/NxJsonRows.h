#ifndef NXJSONROWS_H
#define NXJSONROWS_H

#include <json/json.h>

#include <string>

// Reading of the JSON list and push bodies. None of these throws, whatever
// shape the peer sent: rows that are not objects are skipped, members that
// are missing, null, arrays or objects read as "".
namespace NxJson {

// Parses the body; false (and out null) when it is not JSON. On failure the
// reader's message goes to errors when that is given.
bool parse(const std::string &body, Json::Value &out, std::string *errors = nullptr);

// As parse, but true only when the body is a JSON array.
bool parseArray(const std::string &body, Json::Value &out);

// The member as text: strings as they are, numbers and booleans in their JSON
// spelling, "" for anything else or when row is not an object.
std::string text(const Json::Value &row, const char *key);

// atoi of text(row, key): leading decimal digits, 0 when there are none.
int toInt(const Json::Value &row, const char *key);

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

// Compact text with the keys in byte order and UTF-8 kept as is, followed by
// one line feed: the form of every JSON request body.
std::string write(const Json::Value &value);

} // namespace NxJson

#endif
