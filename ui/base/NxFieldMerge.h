#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <json/value.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// A dialog edits a copy of a record taken when it opened, while other consoles may change the
// same record on the server. Its OK sends the operator's changes on top of the record as the
// server holds it now: for each field the dialog edits, the operator's value where it differs
// from the copy taken at opening (the base), the server's current value elsewhere. A field both
// changed, to different values, is named to the operator with the server's value before it is
// replaced. The protocol carries no version the server could check, so this three-way merge is
// the console's guard against undoing another operator's change.
//
// Use: start from the server's current record, state each edited field with its base, the
// operator's value and the current value (which receives the result), then resolve().
class NxFieldMerge
{
    Q_DECLARE_TR_FUNCTIONS(NxFieldMerge)

public:
    // One edited field. `current` is the server's value now; it receives the merged value. The
    // texts show the values in a conflict question.
    template <typename T>
    void field(const QString& label, const T& base, const T& mine, T& current)
    {
        field(label, base, mine, current, [](const T& value) { return text(value); });
    }

    // As above, with the texts of the values in a conflict question given by show(value) (a
    // number that stands for a choice, shown as the choice's text).
    template <typename T, typename Show>
    void field(const QString& label, const T& base, const T& mine, T& current, Show show)
    {
        if (mine == base || mine == current)
            return;
        if (current == base) {
            current = mine;
            return;
        }
        m_conflicts.push_back({label, show(current), show(mine), [&current, mine] { current = mine; }});
    }

    // A field held in several members of a record (a play mode of count and duration, a content
    // with its type): compared and shown as the text `textOf` gives of each side, and taken whole
    // with `take(to, from)` from the operator's record where the operator's side wins.
    template <typename Record, typename TextOf, typename Take>
    void group(const QString& label, const Record& base, const Record& mine, Record& current, TextOf textOf,
               Take take)
    {
        const QString was = textOf(base);
        const QString typed = textOf(mine);
        const QString now = textOf(current);
        if (typed == was || typed == now)
            return;
        if (now == was) {
            take(current, mine);
            return;
        }
        m_conflicts.push_back({label, now, typed, [&current, mine, take] { take(current, mine); }});
    }

    // Every member of a flat JSON object (a change request's body) as a field named by its key;
    // `current` receives the merged body. A key the base lacks counts as an empty string.
    void body(const Json::Value& base, const Json::Value& mine, Json::Value& current);

    // A member list (ids of a region's terminals, a group's members, a book's "type_id" items)
    // merged by member: the operator's additions and removals applied to the server's current
    // list, in its order, with the operator's additions after it. Two sides cannot conflict here.
    template <typename T>
    static void members(const std::vector<T>& base, const std::vector<T>& mine, std::vector<T>& current)
    {
        auto holds = [](const std::vector<T>& list, const T& member) {
            return std::find(list.begin(), list.end(), member) != list.end();
        };
        std::vector<T> merged;
        merged.reserve(current.size() + mine.size());
        for (const T& member : current) {
            const bool removedByMe = holds(base, member) && !holds(mine, member);
            if (!removedByMe && !holds(merged, member))
                merged.push_back(member);
        }
        for (const T& member : mine) {
            if (!holds(base, member) && !holds(merged, member))
                merged.push_back(member);
        }
        current.swap(merged);
    }

    // As members(), except that while the server's list is still the base the operator's list
    // is taken as it stands, in the editor's order.
    template <typename T>
    static void memberList(const std::vector<T>& base, const std::vector<T>& mine, std::vector<T>& current)
    {
        if (current == base)
            current = mine;
        else
            members(base, mine, current);
    }

    // Fields both sides changed to different values, as "label" texts.
    QStringList conflicts() const;

    // Asks, for each conflict, whether to replace the server's value with the operator's
    // ("%1 was changed on the server meanwhile to \"%2\". Replace it with \"%3\"?", OK and
    // Cancel). True when every conflict was answered OK (the values then are the operator's) or
    // there was none; false when the operator cancelled: nothing is to be sent, and the dialog
    // keeps what was typed.
    bool resolve();

    // The question for one conflict, as resolve() shows it.
    static QString conflictText(const QString& label, const QString& theirs, const QString& mine);

    static QString text(int value);
    static QString text(bool value);
    static QString text(const std::string& value);
    static QString text(const QString& value);
    static QString text(const Json::Value& value);
    static QString text(const std::vector<int>& value);

private:
    struct Conflict
    {
        QString label;
        QString theirs;
        QString mine;
        std::function<void()> takeMine;
    };
    std::vector<Conflict> m_conflicts;
};
