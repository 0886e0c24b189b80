#pragma once

#include "ui/base/NxEdit.h"
#include "ui/base/NxMemberMerge.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// One edit of one record, from the dialog's opening (or a row action's click) to the last answer
// of what it sent; the rules are NxEdit's. Every dialog and row action uses it in one shape
// (docs/edits.md, "How to add a dialog"): it states its fields, where the server's record comes
// from, its request and its texts, and hands its OK to commit() (a row action to act()):
//
//   NxRecordEdit<NxTts> edit(tts);                    // the record as the dialog opens it
//   NxTermMerge::fields(edit);                        // field / fieldBy / members
//   edit.setWatch(watch);                             // the record's removal notice
//   edit.setCurrentHeld([](NxTts& out) { ... });      // or setReadAgain, no notice keeps it
//   edit.setSend([](NxTts& sent, int* cseq) { ... });
//   edit.setRefusedText(tr("Setting Error!"));
//   edit.setName([](const NxTts& t) { ... });         // names the record given, never the cache's
//   edit.opened(shown());                             // what the widgets show, read as the OK reads
//   dialog.setCommit([&] { return edit.commit(dialog, shown()); });
template <typename Record>
class NxRecordEdit : public NxEdit
{
public:
    // Takes the server's record as it stands; see NxEdit::Read. For Unread, `out` holds what the
    // console holds (or stays the base).
    using Take = std::function<Read(Record& out)>;
    // Sends `sent` (a request may fill what the server assigns, such as a new id); returns the
    // request result and, where known, the request's CSeq.
    using Send = std::function<int(Record& sent, int* cseq)>;
    // After an add whose answer has not come or came late: whether the server shows the record
    // it made, then in `made`.
    using Made = std::function<bool(const Record& sent, Record& made)>;

    // `base` is the record as the dialog opened it; `adding` for a new record.
    explicit NxRecordEdit(const Record& base, bool adding = false, QObject* parent = nullptr)
        : NxEdit(parent)
        , m_base(base)
        , m_shown(base)
        , m_adding(adding)
    {
    }

    // A field held in one member of the record, shown by show(value) in a question.
    template <typename T, typename Show>
    void field(const QString& label, T Record::*member, Show show)
    {
        m_fields.push_back({label,
                            [member](const Record& a, const Record& b) { return a.*member == b.*member; },
                            [member](Record& to, const Record& from) { to.*member = from.*member; },
                            [member, show](const Record& r) { return QString(show(r.*member)); },
                            {},
                            {},
                            [member](const Record& held, const Record& sent) {
                                return storedSame(held.*member, sent.*member);
                            }});
    }
    template <typename T>
    void field(const QString& label, T Record::*member)
    {
        field(label, member, [](const T& value) { return valueText(value); });
    }

    // A field read through get(record) (a comparable value), written with set(record, value)
    // and shown by show(value): a value held in several members, or in part of one.
    template <typename Get, typename Set, typename Show>
    void fieldBy(const QString& label, Get get, Set set, Show show)
    {
        m_fields.push_back({label, [get](const Record& a, const Record& b) { return get(a) == get(b); },
                            [get, set](Record& to, const Record& from) { set(to, get(from)); },
                            [get, show](const Record& r) { return QString(show(get(r))); }, {}, {},
                            [get](const Record& held, const Record& sent) { return storedSame(get(held), get(sent)); }});
    }

    // A member list read through get(record) (a std::vector of ids or texts) and written with
    // set(record, list). Both sides changed: an unordered list (a region's terminals) merges
    // member by member, the operator's additions and removals on the server's list; an ordered
    // one (a book, whose order the operator sets) is asked like any field.
    template <typename Get, typename Set, typename Show>
    void members(const QString& label, Get get, Set set, Show show, bool ordered)
    {
        Field f{label, [get](const Record& a, const Record& b) { return get(a) == get(b); },
                [get, set](Record& to, const Record& from) { set(to, get(from)); },
                [get, show](const Record& r) { return QString(show(get(r))); }, {}, {},
                [get](const Record& held, const Record& sent) { return get(held) == get(sent); }};
        if (!ordered) {
            f.mergeMembers = [get, set](const Record& shown, const Record& mine, Record& out) {
                auto merged = get(out);
                mergeMemberList(get(shown), get(mine), merged);
                set(out, merged);
            };
            // A member the server listed twice is sent once.
            f.once = [get, set](Record& out) {
                const auto list = get(out);
                const auto once = onceInOrder(list);
                if (once.size() != list.size())
                    set(out, once);
            };
            // The server may list a set's members in an order of its own.
            f.stored = [get](const Record& held, const Record& sent) {
                return sortedOnce(get(held)) == sortedOnce(get(sent));
            };
        }
        m_fields.push_back(std::move(f));
    }

    // Where the server's record is taken from now, without a request (a cache that notices
    // keep current); also after each question.
    void setCurrent(Take take) { m_current = std::move(take); }
    // setCurrent from a cache that applies the server's removals, for a record it held when the
    // edit opened: a record it no longer holds was deleted. The cache drops the record on the
    // receive thread before its removal notice reaches the dialog's watch, so an OK in between
    // tells the deletion and sends nothing (a send would be refused for a record that is gone).
    void setCurrentHeld(std::function<bool(Record& out)> held)
    {
        setCurrent([held = std::move(held)](Record& out) { return held(out) ? Holds : Deleted; });
    }
    // A read of the record from the server before the OK merges, for a record no notice keeps
    // current; without one, the OK takes setCurrent's.
    void setReadAgain(Take read) { m_readAgain = std::move(read); }
    void setSend(Send send) { m_send = std::move(send); }
    // The text of a prompt refusal (the dialog's error).
    void setRefusedText(const QString& text) { m_refusedText = text; }
    // The text that tells the record's deletion, where the dialog edits several records and
    // names the one that went; by default NxEdit::deletedText.
    void setDeletedText(const QString& text) { m_deletedText = text; }
    // After a send whose wait ran out: reads again what the page shows, and says so. Without
    // one (no page shows the record) the time-out is told as a change that may have been made.
    void setReread(std::function<void()> reread) { m_reread = std::move(reread); }
    // The record's name in the texts of a late answer.
    void setName(std::function<QString(const Record&)> name) { m_name = std::move(name); }
    // For an add: how to find the record it made (see Made). Without it an unanswered add is
    // settled by its late answer alone.
    void setMade(Made made) { m_made = std::move(made); }
    // Whether a record of the add's name stands, for the question before a second add.
    void setNameStands(std::function<bool(const Record&)> stands) { m_nameStands = std::move(stands); }

    // For a record the dialog's flow sends on its OK whether or not the operator changed it:
    // until this edit has sent it once, an OK that changes nothing sends the record while the
    // server holds it as it was at opening (read, not Unread); otherwise nothing is sent.
    void setSendUnchanged(bool on) { m_sendUnchanged = on; }

    // The records of this kind as the console holds them now, each with its id: the one finder
    // of the record an unanswered add made. The ids listed when the add is sent are held
    // before it; a record made is one not held before whose stated fields hold what was sent,
    // in the server's form (a text with its ends' blanks trimmed; a set's members in any order).
    // Another console's record that stood before the send is never this add's. The list also
    // tells the question before a second add whether a record of the add's name stands.
    using Listed = std::vector<std::pair<int, Record>>;
    void setListed(std::function<Listed()> list) { m_listed = std::move(list); }
    // Where the console chose the new record's id (idOf the record sent): the record at that id
    // not held before the send is the one the add made, whatever form the server gave its fields.
    void setChosenId(std::function<int(const Record&)> idOf) { m_chosenId = std::move(idOf); }
    // Looks for the record an unanswered add made at each `signal` of `sender` (the cache's
    // change and list notices), so it is known before another console changes it.
    template <typename Sender, typename Signal>
    void lookOn(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, this, [this] { lookForMade(); });
    }

    // The OK of a dialog: true when it may close (sent, or nothing to send). A record the
    // server deleted is told and rejects the dialog (false); a refusal, a time-out or a
    // question declined keeps the dialog open with what was typed (false), and the next OK
    // tries again over the server's record as it stands then.
    bool commit(QDialog& dialog, const Record& mine)
    {
        switch (submit(mine)) {
        case Done:
            return true;
        case Gone:
            dialog.reject();
            return false;
        case Kept:
            break;
        }
        return false;
    }

    // A row action without a dialog: change(record) makes the operator's change on what the
    // widgets showed (opened(), else the base); true when it was sent or nothing was to send.
    bool act(const std::function<void(Record&)>& change)
    {
        Record mine = m_shown;
        change(mine);
        return submit(mine) == Done;
    }

    // What the widgets showed at opening, read as the OK reads them.
    void opened(const Record& shown) { m_shown = shown; }

    // The OK: the operator's record as the widgets show it now.
    Outcome submit(const Record& mine)
    {
        if (watchedDeleted())
            return gone();
        if (unanswered() && m_adding && !settleAdd())
            return Kept;
        if (m_unfound) {
            NxModal::message(madeUnfoundText(nameOf(m_pendingSent)), 1, NxTipsInfo::tipsText());
            return Done;
        }
        Record out = mine;
        if (!m_adding) {
            m_unreadSeen = false;
            Record current;
            const Read read = readNow(current);
            if (read == Deleted || watchedDeleted())
                return gone();
            // An unanswered change the server shows made is not sent again.
            if (unanswered() && read == Holds && showsMade(current))
                adopt(current);
            m_gone = false;
            if (!merge(mine, current, out))
                return Kept;
            if (m_gone)
                return gone();
            // Nothing the operator changed differs from what the server holds: nothing to send.
            const bool sendsUnchanged =
                m_sendUnchanged && !m_sentOnce && read == Holds && holdsAll(current, m_base);
            if (holdsAll(current, out) && !sendsUnchanged) {
                m_last = current;
                return Done;
            }
            // The record could not be read again: what is sent may undo another console's
            // change made since this console last read it, so only on the operator's word.
            if (m_unreadSeen && NxModal::message(unreadText(), 3) != 1)
                return Kept;
        }
        for (const Field& f : m_fields) {
            if (f.once)
                f.once(out);
        }
        return send(out, mine);
    }

    // What the last send sent (the merged record), or the base before any.
    const Record& sent() const { return m_last; }
    const Record& base() const { return m_base; }
    bool adding() const { return m_adding; }

    // The member merge: the operator's additions and removals (what the widgets showed to
    // mine) applied to the server's current list, in its order, with the operator's additions
    // after it, each member once. A member the widgets did not show (one no cache knows, or a
    // text no id reads from) is neither added nor removed by the operator: it stays as the
    // server holds it. Linear in the lists' length for ids, O(n log n) for other members.
    template <typename T>
    static void mergeMemberList(const std::vector<T>& shown, const std::vector<T>& mine, std::vector<T>& current)
    {
        if (current == shown) {
            current = onceInOrder(mine);
            return;
        }
        NxMemberMerge::merge(shown, mine, current);
    }

    // The list with each member once, where it first stands.
    template <typename T>
    static std::vector<T> onceInOrder(const std::vector<T>& list)
    {
        return NxMemberMerge::onceInOrder(list);
    }

    static QString valueText(int value) { return QString::number(value); }
    static QString valueText(unsigned value) { return QString::number(value); }
    static QString valueText(long long value) { return QString::number(value); }
    static QString valueText(bool value) { return value ? yesText() : noText(); }
    static QString valueText(const std::string& value) { return QString::fromLocal8Bit(value.c_str()); }
    static QString valueText(const QString& value) { return value; }
    template <typename T>
    static QString valueText(const std::vector<T>& value)
    {
        QStringList parts;
        for (const T& member : value)
            parts << valueText(member);
        return parts.join(' ');
    }

private:
    struct Field
    {
        QString label;
        std::function<bool(const Record&, const Record&)> same;
        std::function<void(Record& to, const Record& from)> take;
        std::function<QString(const Record&)> show;
        // Unordered member lists: the member merge of both sides' changes, and each member once.
        std::function<void(const Record& shown, const Record& mine, Record& out)> mergeMembers;
        std::function<void(Record& out)> once;
        // Whether `held` holds what `sent` sent, in the form the server stores it.
        std::function<bool(const Record& held, const Record& sent)> stored;
    };

    template <typename T>
    static bool storedSame(const T& held, const T& sent)
    {
        return held == sent;
    }
    // A server may store a text without the blanks at its ends.
    static bool storedSame(const std::string& held, const std::string& sent)
    {
        return QString::fromLocal8Bit(held.c_str()).trimmed() == QString::fromLocal8Bit(sent.c_str()).trimmed();
    }
    static bool storedSame(const QString& held, const QString& sent) { return held.trimmed() == sent.trimmed(); }

    template <typename T>
    static std::vector<T> sortedOnce(const std::vector<T>& list)
    {
        return NxMemberMerge::sortedOnce(list);
    }

    Read take(Record& out) const
    {
        if (!m_current)
            return Unread;
        return m_current(out);
    }

    QString nameOf(const Record& record) const { return m_name ? m_name(record) : QString(); }

    bool holdsAll(const Record& held, const Record& sent) const
    {
        for (const Field& f : m_fields) {
            if (!f.same(held, sent))
                return false;
        }
        return true;
    }

    Outcome gone()
    {
        noteToldDeleted();
        NxModal::message(m_deletedText.isEmpty() ? deletedText() : m_deletedText, 1, NxTipsInfo::tipsText());
        return Gone;
    }

    // An OK while an add's answer has not come: the record it made, where the server shows it,
    // is the base of further changes; otherwise the operator decides whether it is sent again.
    // False when the operator declined.
    bool settleAdd()
    {
        Record made;
        if (findMade(made)) {
            adopt(made);
            return true;
        }
        if (NxModal::message(addAgainText(nameOf(m_pendingSent), standsNow()), 3) != 1)
            return false;
        unpend();
        m_looking = false;
        return true;
    }

    // Whether `held` shows the unanswered change made: every field the operator changed holds
    // what was sent, in the server's form. The fields the operator left are not looked at:
    // another console may have changed them since.
    bool showsMade(const Record& held) const
    {
        for (const Field& f : m_fields) {
            if (!f.same(m_pendingShown, m_shown) && !f.stored(held, m_pendingSent))
                return false;
        }
        return true;
    }

    // Takes the server's record: read again where no notice keeps it current, else the cache's.
    // A read that fails leaves the copy the console holds: what this edit sent, where that was
    // answered after the last read; and the OK then sends only on the operator's word.
    Read readNow(Record& current)
    {
        Record read = m_base;
        const Read result = m_readAgain ? m_readAgain(read) : take(read);
        if (result == Holds) {
            current = read;
            m_held = read;
            m_heldMine = false;
        } else if (result == Unread) {
            current = m_heldMine ? m_held : read;
            if (m_readAgain)
                m_unreadSeen = true;
        }
        return result;
    }

    // The unanswered send was made: what it sent is the base of further changes.
    void adopt(const Record& made)
    {
        unpend();
        m_base = made;
        m_shown = m_pendingShown;
        m_adding = false;
        m_last = made;
        m_looking = false;
    }

    void lateMade() override
    {
        if (!m_adding) {
            m_base = m_pendingSent;
            m_shown = m_pendingShown;
            m_last = m_pendingSent;
            m_held = m_pendingSent;
            m_heldMine = true;
            return;
        }
        Record made;
        if (findMade(made)) {
            m_base = made;
            m_shown = m_pendingShown;
            m_adding = false;
            m_last = made;
        } else {
            m_unfound = true;
        }
        m_looking = false;
    }
    // A refused add made nothing: a record that comes since is another console's.
    void lateRefused() override { m_looking = false; }

    bool storedAll(const Record& held, const Record& sent) const
    {
        for (const Field& f : m_fields) {
            if (!f.stored(held, sent))
                return false;
        }
        return true;
    }

    // The record the unanswered add made, by the dialog's own finder (setMade) or the listed
    // records (setListed).
    bool findMade(Record& made)
    {
        if (m_made)
            return m_made(m_pendingSent, made);
        if (!m_listed || !m_looking)
            return false;
        if (!m_madeFound) {
            lookForMade();
            if (!m_madeFound)
                return false;
        }
        for (const auto& held : m_listed()) {
            if (held.first == m_madeId) {
                made = held.second;
                return true;
            }
        }
        return false;
    }

    void lookForMade()
    {
        if (!m_looking || m_madeFound || !m_listed)
            return;
        const int chosen = m_chosenId ? m_chosenId(m_pendingSent) : 0;
        for (const auto& held : m_listed()) {
            if (m_heldBefore.contains(held.first))
                continue;
            if (m_chosenId ? held.first == chosen : storedAll(held.second, m_pendingSent)) {
                m_madeFound = true;
                m_madeId = held.first;
                return;
            }
        }
    }

    // What the question before a second add says of a record of the add's name.
    Stands standsNow() const
    {
        if (!m_listed)
            return m_nameStands && m_nameStands(m_pendingSent) ? MayBeMade : NoneStands;
        const QString name = nameOf(m_pendingSent).trimmed();
        Stands stands = NoneStands;
        for (const auto& held : m_listed()) {
            if (nameOf(held.second).trimmed() != name)
                continue;
            if (!storedAll(held.second, m_pendingSent))
                stands = stands == NoneStands ? StandsOther : stands;
            else if (m_heldBefore.contains(held.first))
                return StandsAsSent;
            else
                stands = MayBeMade;
        }
        return stands;
    }

    QString pendingName() const override { return nameOf(m_pendingSent); }
    bool pendingAdd() const override { return m_adding; }

    // Merges the operator's changes (mine against what the widgets showed) over `current`
    // into `out`; false when a question was cancelled. `current` ends as the server's record
    // the merge was made over.
    bool merge(const Record& mine, Record& current, Record& out)
    {
        // The record as it was when each asked field's question was answered OK.
        QHash<int, Record> confirmed;
        for (;;) {
            out = current;
            std::vector<int> asks;
            for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
                const Field& f = m_fields[static_cast<std::size_t>(i)];
                if (f.same(mine, m_shown))
                    continue;
                // Member by member also where the server's list is the base: members the
                // widgets did not show stay.
                if (f.mergeMembers) {
                    f.mergeMembers(m_shown, mine, out);
                    continue;
                }
                if (f.same(mine, current))
                    continue;
                if (f.same(current, m_base)) {
                    f.take(out, mine);
                } else if (confirmed.contains(i) && f.same(confirmed.value(i), current)) {
                    f.take(out, mine);
                } else {
                    asks.push_back(i);
                }
            }
            if (asks.empty())
                return true;
            for (int i : asks) {
                const Field& f = m_fields[static_cast<std::size_t>(i)];
                if (!ask(f.label, f.show(current), f.show(mine)))
                    return false;
                confirmed.insert(i, current);
            }
            // The questions ran an event loop: the record is taken again as it stands now (read
            // again where no notice keeps it current), and a field that changed under a question
            // is asked again. A read that fails keeps the record the questions were about.
            Record now;
            const Read read = readNow(now);
            if (read == Deleted || watchedDeleted()) {
                m_gone = true;
                return true;
            }
            if (read == Holds)
                current = now;
        }
    }

    Outcome send(Record out, const Record& mine)
    {
        if (m_adding && m_listed) {
            // Before the send, whose wait may bring the notices of what it made.
            m_heldBefore.clear();
            for (const auto& held : m_listed())
                m_heldBefore.insert(held.first);
            m_looking = false;
            m_madeFound = false;
        }
        int cseq = -1;
        const int result = m_send ? m_send(out, &cseq) : -1;
        m_last = out;
        m_sentOnce = m_sentOnce || result == 0 || result == NxUnanswered::NoAnswer;
        if (result == 0) {
            unpend();
            m_base = out;
            // No notice may follow: what the server holds now is what was sent.
            m_held = out;
            m_heldMine = true;
            m_shown = mine;
            m_adding = false;
            return Done;
        }
        if (result == NxUnanswered::NoAnswer) {
            pend(cseq);
            m_pendingSent = out;
            m_pendingShown = mine;
            if (m_adding && m_listed) {
                m_looking = true;
                lookForMade();
            }
            if (m_reread)
                NxUnanswered::tell(result, QString(), m_reread);
            else
                NxUnanswered::tellUnknown();
            return Kept;
        }
        if (!m_refusedText.isEmpty())
            NxModal::message(m_refusedText, 1, NxTipsInfo::tipsText());
        return Kept;
    }

    Record m_base;
    Record m_shown;
    Record m_last;
    Record m_pendingSent;
    Record m_pendingShown;
    bool m_adding;
    // A late success of an add whose record is not found.
    bool m_unfound = false;
    // The record was deleted under a question.
    bool m_gone = false;
    bool m_sendUnchanged = false;
    // The server's record as this edit last knew it, and whether that is what it sent (answered
    // after the last read).
    Record m_held;
    bool m_heldMine = false;
    // A read again failed during this OK.
    bool m_unreadSeen = false;
    bool m_sentOnce = false;
    std::vector<Field> m_fields;
    Take m_current;
    Take m_readAgain;
    Send m_send;
    Made m_made;
    std::function<Listed()> m_listed;
    std::function<int(const Record&)> m_chosenId;
    // The ids listed when the last add was sent; whether its record is looked for, and found.
    QSet<int> m_heldBefore;
    bool m_looking = false;
    bool m_madeFound = false;
    int m_madeId = 0;
    std::function<bool(const Record&)> m_nameStands;
    std::function<QString(const Record&)> m_name;
    std::function<void()> m_reread;
    QString m_refusedText;
    QString m_deletedText;
};
