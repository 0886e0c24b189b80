#include "model/devices/NxJsonRows.h"

#include "core/NxJsonText.h"
#include "core/NxLog.h"
#include "core/NxStringUtil.h"

#include <cstring>
#include <memory>

namespace NxJson {

namespace {

// One reader per thread, made once: building a reader (its settings are themselves a JSON
// object) cost more than reading a short body. A reader resets itself at every parse.
Json::CharReader &threadReader()
{
    thread_local const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    return *reader;
}

} // namespace

bool parse(const std::string &body, Json::Value &out, std::string *errors)
{
    out = Json::Value();
    // The reader's message is formatted only when someone reads it.
    const bool wantMessage = errors || nxLink().isWarningEnabled();
    std::string message;
    // A bad escape costs only the text it stands in, never the rows around it.
    std::string repaired;
    const std::string &readable = repairJsonEscapes(body, repaired) ? repaired : body;
    const char *begin = readable.data();
    bool ok = false;
    try {
        ok = threadReader().parse(begin, begin + readable.size(), &out, wantMessage ? &message : nullptr);
    } catch (const std::exception &e) {
        message = e.what();
        ok = false;
    }
    if (!ok) {
        out = Json::Value();
        logUnreadableBody("JSON body", body.size(), message);
        if (errors)
            *errors = message;
    }
    return ok;
}

bool parseArray(const std::string &body, Json::Value &out)
{
    return parse(body, out) && out.isArray();
}

const Json::Value *member(const Json::Value &row, const char *key)
{
    return row.isObject() ? row.find(key, key + strlen(key)) : nullptr;
}

std::string text(const Json::Value &row, const char *key)
{
    const Json::Value *value = member(row, key);
    if (!value)
        return std::string();
    switch (value->type()) {
    case Json::stringValue:
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        return value->asString();
    default:
        return std::string();
    }
}

int toInt(const Json::Value &row, const char *key)
{
    return readInt(text(row, key));
}

int toInt(const Json::Value &row, const char *key, int lo, int hi)
{
    return readBounded(text(row, key), lo, hi);
}

int volume(const Json::Value &row, const char *key)
{
    return toInt(row, key, 0, 100);
}

bool readId(const Json::Value &row, const char *key, int &out)
{
    return ::readId(text(row, key), out);
}

std::string write(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

} // namespace NxJson
