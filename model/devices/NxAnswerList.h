#pragma once

#include "model/devices/NxListCache.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// A list that holds the answer to the last request for it (the key assignments
// or a book of one terminal). It is emptied before each request, so rows of an
// earlier terminal are never read as the answer for another one, and it records
// whether an answer arrived since.
//
// Lock rule: `mutex` guards the rows and the answered flag.
template <typename Row>
class NxAnswerList
{
public:
    mutable QMutex mutex{QMutex::Recursive};

    // Empties the list and forgets any earlier answer.
    void expect()
    {
        QMutexLocker lock(&mutex);
        m_rows.clear();
        m_answered = false;
    }

    // Replaces the rows with an answer's rows (receive thread).
    template <typename Container>
    void store(const Container &rows)
    {
        QMutexLocker lock(&mutex);
        m_rows.clear();
        for (const Row &r : rows)
            m_rows.append(r);
        m_answered = true;
    }

    bool answered() const
    {
        QMutexLocker lock(&mutex);
        return m_answered;
    }

    QList<Row> copy() const
    {
        QMutexLocker lock(&mutex);
        return m_rows;
    }

    // Empties the list for a request, runs it and reports the outcome: the
    // request result when it is not 0, -1 when it was 0 but no readable answer
    // came, 0 when the rows are fresh.
    template <typename Call>
    int request(Call call)
    {
        expect();
        const int result = call();
        if (result != NxResult::Done)
            return result;
        return answered() ? NxResult::Done : NxResult::NoCentre;
    }

    // The rows with `mutex` held; the caller reads them and unlocks `mutex`.
    QList<Row> *lockRows()
    {
        mutex.lock();
        return &m_rows;
    }

private:
    QList<Row> m_rows;
    bool m_answered = false;
};
