#pragma once

#include "model/devices/NxListCache.h"
#include "model/devices/NxViewCtrl.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <type_traits>

// Watches, for a dialog that edits a copy of one record, whether the server deletes that record
// (or one of the members the dialog offers) while the dialog is open: the caches announce the
// server's DELETE by their removal signal (`...Deleted(int)`), queued to the GUI thread. A record
// the server deleted is not sent again, or it would be brought back; a deleted member is not
// sent as a member.
//
// A record or member may stand again after its DELETE (another console adds it back, a list read
// again holds it): then it counts as standing. A list cache is asked whether it holds the id
// again whenever the dialog asks (deleted, isMemberDeleted, deletedMembers), so a list read again
// counts as well as a single notice; a watch of the view signals hears the record's add or
// update notice. The back signals given to watchMembers make the watch tell at once
// (memberBack) that a member stands again.
class NxDeletedWatch : public QObject
{
    Q_OBJECT
public:
    // `id` is the edited record's id; -1 for a dialog that makes a new record (it watches only
    // members).
    explicit NxDeletedWatch(QObject* parent, int id = -1);

    // Follows a removal signal of the edited record's cache.
    template <typename Sender, typename Signal>
    void watchRecord(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, [this](int id) {
            if (id == m_id && m_id >= 0)
                m_deleted = true;
        });
        m_recordStands = standsIn(sender);
        // The view signals tell of a record that stands again by its add or update notice.
        if constexpr (std::is_base_of<NxQtViewSignal, Sender>::value) {
            const auto back = [this](int id) {
                if (id == m_id)
                    m_deleted = false;
            };
            connect(sender, &NxQtViewSignal::addTerminal, this, back);
            connect(sender, &NxQtViewSignal::updateTerminal, this, back);
        }
    }

    // Follows a removal signal of the cache whose records the dialog offers as members, and
    // signals of that cache that may bring a removed member back (a change or list notice, with
    // or without an id): after each, memberBack tells of every removed member it holds again.
    template <typename Sender, typename Signal, typename... Back>
    void watchMembers(Sender* sender, Signal signal, Back... back)
    {
        const int source = m_memberStands.size();
        m_memberStands.append(standsIn(sender));
        connect(sender, signal, this, [this, source](int id) {
            m_deletedMembers.insert(id, source);
            emit memberDeleted(id);
        });
        (connect(sender, back, this, [this, source] { checkMembersBack(source); }), ...);
    }

    int id() const { return m_id; }
    // Whether the edited record was deleted and does not stand again.
    bool deleted() const;
    // Whether the member was deleted and does not stand again.
    bool isMemberDeleted(int id) const;
    // The members deleted that do not stand again.
    QSet<int> deletedMembers() const;

    // True, after telling the operator deletedText, when the edited record was deleted: the
    // caller sends nothing for it and closes the dialog.
    bool refuseDeleted();

    // "This record was deleted on the server meanwhile. Nothing was sent for it."
    static QString deletedText();
    // "%1 was deleted on the server meanwhile and is left out." with the member's name.
    static QString memberDeletedText(const QString& name);

signals:
    void memberDeleted(int id);
    // A member whose removal memberDeleted told stands again.
    void memberBack(int id);

private:
    using Stands = std::function<bool(int)>;

    // Whether a list cache holds a record of the id now; none for other senders.
    template <typename Record, typename IdOf>
    static Stands standsIn(const NxListCache<Record, IdOf>* cache)
    {
        return [cache](int id) {
            Record record;
            return cache->getRecord(id, record);
        };
    }
    static Stands standsIn(const void*) { return {}; }

    bool memberStands(int id, int source) const;
    void checkMembersBack(int source);

    int m_id;
    bool m_deleted = false;
    Stands m_recordStands;
    QList<Stands> m_memberStands;       // per watchMembers call
    QHash<int, int> m_deletedMembers;   // deleted member id -> the watchMembers call it came from
};
