#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Watches, for a dialog that edits a copy of one record, whether the server deletes that record
// (or one of the members the dialog offers) while the dialog is open: the caches announce the
// server's DELETE by their removal signal (`...Deleted(int)`), queued to the GUI thread. A record
// the server deleted is not sent again, or it would be brought back; a deleted member is not
// sent as a member.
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
    }

    // Follows a removal signal of the cache whose records the dialog offers as members.
    template <typename Sender, typename Signal>
    void watchMembers(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, [this](int id) {
            m_deletedMembers.insert(id);
            emit memberDeleted(id);
        });
    }

    int id() const { return m_id; }
    bool deleted() const { return m_deleted; }
    bool memberDeleted(int id) const { return m_deletedMembers.contains(id); }
    const QSet<int>& deletedMembers() const { return m_deletedMembers; }

    // True, after telling the operator deletedText, when the edited record was deleted: the
    // caller sends nothing for it and closes the dialog.
    bool refuseDeleted();

    // "This record was deleted on the server meanwhile. Nothing was sent for it."
    static QString deletedText();
    // "%1 was deleted on the server meanwhile and is left out." with the member's name.
    static QString memberDeletedText(const QString& name);

signals:
    void memberDeleted(int id);

private:
    int m_id;
    bool m_deleted = false;
    QSet<int> m_deletedMembers;
};
