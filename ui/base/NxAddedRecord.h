#pragma once

#include <QSet>

// The record an add of a dialog made, where the server numbers what it adds and the add's answer
// carries no id. After an add whose wait ran out, the record it made is the one that appeared
// after the dialog's first send and holds what the add sent; another console's record of the same
// name that holds other fields is not the operator's. Once the record is known, the dialog's
// further OKs change it, measured from what the add sent, instead of adding another.
//
// Record has an int `id`; the lists are copies of a cache's list.
template <typename Record>
class NxAddedRecord
{
public:
    // The records held before the first send; later calls keep the first count.
    template <typename List>
    void countBefore(const List& held)
    {
        if (m_counted)
            return;
        for (const Record& record : held)
            m_before.insert(record.id);
        m_counted = true;
    }

    // What the last add sent; the record it may have made is looked for from now on.
    void sent(const Record& record)
    {
        m_sent = record;
        m_hasSent = true;
        m_known = false;
    }

    // Looks among `held` for the record the last add made: one not held before the first send
    // for which same(held, sent) is true. True when it is known, found now or before.
    template <typename List, typename Same>
    bool find(const List& held, Same same)
    {
        if (m_known || !m_hasSent)
            return m_known;
        for (const Record& record : held) {
            if (!m_before.contains(record.id) && same(record, m_sent)) {
                m_id = record.id;
                m_known = true;
                break;
            }
        }
        return m_known;
    }

    // Whether an add was sent whose record is not known yet.
    bool looking() const { return m_hasSent && !m_known; }

    // The add was refused after all: it made nothing, whatever was found for it.
    void forget() { m_known = false; }

    bool known() const { return m_known; }
    // What the add sent, under the id of the record it made: the base of the operator's further
    // changes.
    Record base() const
    {
        Record record = m_sent;
        record.id = m_id;
        return record;
    }

private:
    QSet<int> m_before;
    bool m_counted = false;
    Record m_sent;
    bool m_hasSent = false;
    bool m_known = false;
    int m_id = 0;
};
