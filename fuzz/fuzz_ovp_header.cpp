// Feeds one message to the header parser and the classifier and checks what must hold for any
// bytes: the body is exactly what follows the first blank line, the kind depends on the first
// line only, and numbers are never negative except the "absent" -1.
#include "core/NxMsgCheck.h"
#include "core/NxNetManage.h"
#include "core/NxServerRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string message(reinterpret_cast<const char *>(data), size);
    NxServerRequest parsed;
    parsed.parse(message);

    const std::size_t end = message.find("\r\n\r\n");
    const std::string body = end == std::string::npos ? std::string() : message.substr(end + 4);
    if (parsed.body() != body || parsed.setBody() != body)
        __builtin_trap();
    if (parsed.headerText() != (end == std::string::npos ? message : message.substr(0, end)))
        __builtin_trap();
    if (parsed.cseq() < -1 || parsed.contentLength() < 0)
        __builtin_trap();
    // Only a whole id may be negative; cut digits never are.
    if (!parsed.idReadable() && parsed.id() < -1)
        __builtin_trap();

    const int kind = NxNetManage::classifyMessage(message);
    if (kind < NxNetManage::KindNone || kind > NxNetManage::KindDelete)
        __builtin_trap();
    // A body, however it looks, never changes the kind.
    const std::size_t eol = message.find("\r\n");
    if (eol != std::string::npos && NxNetManage::classifyMessage(message.substr(0, eol) + "\r\n\r\nOVP/1.0 200 OK") != kind)
        __builtin_trap();

    for (int key = -1; key <= NxServerRequest::KeyCount; ++key) {
        const std::string value = NxServerRequest::headerValue(key, message);
        if (value.size() > message.size())
            __builtin_trap();
    }
    if (NxServerRequest::readDecimal(message) < 0)
        __builtin_trap();
    const int element = NxMsgCheck::elementIndex(body);
    if (element < 0 || element > 52)
        __builtin_trap();
    return 0;
}
