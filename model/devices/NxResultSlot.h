#pragma once

#include "core/NxBaseMgr.h"

#include <mutex>

// The result callback of a protocol manager: set on the GUI thread by a cache,
// called on the receive thread. A null callback leaves the stored one.
class NxResultSlot
{
public:
    void set(const NxResultCallback &callback)
    {
        if (!callback)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        m_callback = callback;
    }
    bool isSet() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<bool>(m_callback);
    }
    // Calls the callback when one is set; the lock is not held during the call.
    void report(unsigned int code, void *record) const
    {
        NxResultCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            callback = m_callback;
        }
        if (callback)
            callback(code, record);
    }

private:
    mutable std::mutex m_lock;
    NxResultCallback m_callback;
};
