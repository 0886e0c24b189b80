#pragma once

#include "ui/base/NxEdit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

// One edit of one record, from the dialog's opening (or a row action's click) to the last answer
// of what it sent; the rules are NxEdit's. The dialog states its fields once, each with a label
// for the question, how to compare and copy it in a record and how to show a value, and gives
// the edit where to take the server's record from and how to send; its OK reads its widgets into
// a record (`mine`) and calls submit().
//
//   NxRecordEdit<NxTerminal> edit(terminal);
//   edit.field(tr("Name"), &NxTerminal::name);
//   edit.setCurrent([id](NxTerminal& out) { ... });
//   edit.setSend([](NxTerminal& sent, int* cseq) { ... });
//   edit.opened(readWidgets());          // what the widgets showed at opening
//   ...
//   if (edit.submit(readWidgets()) != NxEdit::Kept) accept();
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
                            {}});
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
                            [get, show](const Record& r) { return QString(show(get(r))); }, {}});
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
                [get, show](const Record& r) { return QString(show(get(r))); }, {}};
        if (!ordered) {
            f.mergeMembers = [get, set](const Record& base, const Record& mine, Record& out) {
                auto merged = get(out);
                mergeMemberList(get(base), get(mine), merged);
                set(out, merged);
            };
        }
        m_fields.push_back(std::move(f));
    }

    // Where the server's record is taken from now, without a request (a cache that notices
    // keep current); also after each question.
    void setCurrent(Take take) { m_current = std::move(take); }
    // A read of the record from the server before the OK merges, for a record no notice keeps
    // current; without one, the OK takes setCurrent's.
    void setReadAgain(Take read) { m_readAgain = std::move(read); }
    void setSend(Send send) { m_send = std::move(send); }
    // The text of a prompt refusal (the dialog's error).
    void setRefusedText(const QString& text) { m_refusedText = text; }
    // After a send whose wait ran out: reads again what the page shows, and says so.
    void setReread(std::function<void()> reread) { m_reread = std::move(reread); }
    // The record's name in the texts of a late answer.
    void setName(std::function<QString(const Record&)> name) { m_name = std::move(name); }
    // For an add: how to find the record it made (see Made). Without it an unanswered add is
    // settled by its late answer alone.
    void setMade(Made made) { m_made = std::move(made); }
    // Whether a record of the add's name stands, for the question before a second add.
    void setNameStands(std::function<bool(const Record&)> stands) { m_nameStands = std::move(stands); }

    // What the widgets showed at opening, read as the OK reads them.
    void opened(const Record& shown) { m_shown = shown; }

    // The OK: the operator's record as the widgets show it now.
    Outcome submit(const Record& mine)
    {
        if (watchedDeleted())
            return gone();
        if (unanswered() && !settlePending())
            return Kept;
        if (m_unfound) {
            NxModal::message(madeUnfoundText(nameOf(m_pendingSent)), 1, NxTipsInfo::tipsText());
            return Done;
        }
        Record out = mine;
        if (!m_adding) {
            Record current = m_base;
            const Read read = m_readAgain ? m_readAgain(current) : take(current);
            if (read == Deleted || watchedDeleted())
                return gone();
            m_gone = false;
            if (!merge(mine, current, out))
                return Kept;
            if (m_gone)
                return gone();
            // Nothing the operator changed differs from what the server holds: nothing to send.
            if (holdsAll(current, out)) {
                m_last = current;
                return Done;
            }
        }
        return send(out, mine);
    }

    // What the last send sent (the merged record), or the base before any.
    const Record& sent() const { return m_last; }
    const Record& base() const { return m_base; }
    bool adding() const { return m_adding; }

    // The member merge: the operator's additions and removals (base to mine) applied to the
    // server's current list, in its order, with the operator's additions after it.
    template <typename T>
    static void mergeMemberList(const std::vector<T>& base, const std::vector<T>& mine, std::vector<T>& current)
    {
        if (current == base) {
            current = mine;
            return;
        }
        const std::vector<T> inBase = sorted(base);
        const std::vector<T> inMine = sorted(mine);
        auto holds = [](const std::vector<T>& set, const T& member) {
            return std::binary_search(set.begin(), set.end(), member);
        };
        std::vector<T> merged;
        merged.reserve(current.size() + mine.size());
        // Each member once, also where a list holds one twice.
        std::set<T> taken;
        for (const T& member : current) {
            const bool removedByMe = holds(inBase, member) && !holds(inMine, member);
            if (!removedByMe && taken.insert(member).second)
                merged.push_back(member);
        }
        for (const T& member : mine) {
            if (!holds(inBase, member) && taken.insert(member).second)
                merged.push_back(member);
        }
        current.swap(merged);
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
        // Unordered member lists: the member merge of both sides' changes.
        std::function<void(const Record& base, const Record& mine, Record& out)> mergeMembers;
    };

    template <typename T>
    static std::vector<T> sorted(std::vector<T> list)
    {
        std::sort(list.begin(), list.end());
        return list;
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
        NxModal::message(deletedText(), 1, NxTipsInfo::tipsText());
        return Gone;
    }

    // An OK while a send's answer has not come: the server's record decides where it can. False
    // when the operator declined a second add.
    bool settlePending()
    {
        if (m_adding) {
            Record made;
            if (m_made && m_made(m_pendingSent, made)) {
                adopt(made);
                return true;
            }
            const bool stands = m_nameStands && m_nameStands(m_pendingSent);
            if (NxModal::message(addAgainText(nameOf(m_pendingSent), stands), 3) != 1)
                return false;
            unpend();
            return true;
        }
        Record current = m_base;
        if (take(current) == Holds && holdsAll(current, m_pendingSent))
            adopt(current);
        return true;
    }

    // The unanswered send was made: what it sent is the base of further changes.
    void adopt(const Record& made)
    {
        unpend();
        m_base = made;
        m_shown = m_pendingShown;
        m_adding = false;
        m_last = made;
    }

    void lateMade() override
    {
        if (!m_adding) {
            m_base = m_pendingSent;
            m_shown = m_pendingShown;
            m_last = m_pendingSent;
            return;
        }
        Record made;
        if (m_made && m_made(m_pendingSent, made)) {
            m_base = made;
            m_shown = m_pendingShown;
            m_adding = false;
            m_last = made;
        } else {
            m_unfound = true;
        }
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
                if (f.same(mine, m_shown) || f.same(mine, current))
                    continue;
                if (f.same(current, m_base)) {
                    f.take(out, mine);
                } else if (f.mergeMembers) {
                    f.mergeMembers(m_base, mine, out);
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
            // The questions ran an event loop: the record is taken again as it stands now, and
            // a field that changed under a question is asked again.
            Record now = current;
            const Read read = take(now);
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
        int cseq = -1;
        const int result = m_send ? m_send(out, &cseq) : -1;
        m_last = out;
        if (result == 0) {
            unpend();
            m_base = out;
            m_shown = mine;
            m_adding = false;
            return Done;
        }
        if (result == NxUnanswered::NoAnswer) {
            pend(cseq);
            m_pendingSent = out;
            m_pendingShown = mine;
            NxUnanswered::tell(result, QString(), m_reread);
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
    std::vector<Field> m_fields;
    Take m_current;
    Take m_readAgain;
    Send m_send;
    Made m_made;
    std::function<bool(const Record&)> m_nameStands;
    std::function<QString(const Record&)> m_name;
    std::function<void()> m_reread;
    QString m_refusedText;
};
