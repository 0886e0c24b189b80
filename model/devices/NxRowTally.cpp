/*
 * Tallies rows while a list body is read and leaves the log line to the destructors, so a tally
 * has to live until the reading ends. A count of 0 logs nothing.
 */
#include "model/devices/NxRowTally.h"

#include "core/NxLog.h"

#include <utility>

namespace {
// The id text may be anything the peer sent: only its start goes to the log.
constexpr std::size_t ShownText = 32;
} // namespace

NxLeftOutRows::NxLeftOutRows(std::string list, std::string key) : m_list(std::move(list)), m_key(std::move(key)) {}

NxLeftOutRows::~NxLeftOutRows()
{
    if (m_count == 1)
        qCWarning(nxLink, "%s: row left out, %s \"%s\" is no id", m_list.c_str(), m_key.c_str(), m_first.c_str());
    else if (m_count > 1)
        qCWarning(nxLink, "%s: %lld rows left out, their %s is no id (the first \"%s\")", m_list.c_str(), m_count,
                  m_key.c_str(), m_first.c_str());
}

void NxLeftOutRows::add(const std::string &text)
{
    // The count is tested before it is raised, so only the first call stores its text: of "x1",
    // "x2" and "x3" the log shows "x1" with a count of 3.
    if (m_count++ == 0)
        m_first = text.substr(0, ShownText);
}

NxRepeatedIds::~NxRepeatedIds()
{
    if (m_count == 1)
        qCWarning(nxLink, "%s: id %d is listed twice, its last row kept", m_list.c_str(), m_first);
    else if (m_count > 1)
        qCWarning(nxLink, "%s: %lld rows repeat an id held before, the last row of each kept (the first id %d)",
                  m_list.c_str(), m_count, m_first);
}

void NxRepeatedIds::add(int id)
{
    if (m_count++ == 0)
        m_first = id;
}
