#include "model/devices/NxJsonRows.h"

#include "core/NxLog.h"
#include "core/NxStringUtil.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace NxJson {

bool parse(const std::string &body, Json::Value &out, std::string *errors)
{
    out = Json::Value();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string message;
    const char *begin = body.data();
    bool ok = false;
    try {
        ok = reader->parse(begin, begin + body.size(), &out, &message);
    } catch (const std::exception &e) {
        message = e.what();
        ok = false;
    }
    if (!ok) {
        out = Json::Value();
        if (errors)
            *errors = message;
    }
    return ok;
}

bool parseArray(const std::string &body, Json::Value &out)
{
    return parse(body, out) && out.isArray();
}

std::string text(const Json::Value &row, const char *key)
{
    if (!row.isObject())
        return std::string();
    const Json::Value *member = row.find(key, key + strlen(key));
    if (!member)
        return std::string();
    switch (member->type()) {
    case Json::stringValue:
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        return member->asString();
    default:
        return std::string();
    }
}

int toInt(const Json::Value &row, const char *key)
{
    return atoi(text(row, key).c_str());
}

bool readId(const Json::Value &row, const char *key, int &out)
{
    return ::readId(text(row, key), out);
}

void logBadId(const char *list, const char *key, const Json::Value &row)
{
    // The text may be anything the peer sent: only its start goes to the log.
    const std::string value = text(row, key).substr(0, 32);
    qCWarning(nxLink, "%s: row left out, %s \"%s\" is no id", list, key, value.c_str());
}

std::string write(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

} // namespace NxJson
