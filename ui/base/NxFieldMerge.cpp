/*
 * Merges JSON bodies key by key and settles the conflicts that field() and group() queue. A queued
 * conflict refers to the caller's current value, so that value must stay alive and in place until
 * resolve() has run. Fields without a conflict are already merged by then.
 */
#include "ui/base/NxFieldMerge.h"

#include "core/NxStringUtil.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

void NxFieldMerge::body(const Json::Value& base, const Json::Value& mine, Json::Value& current)
{
    if (!mine.isObject())
        return;
    if (!current.isObject())
        current = Json::Value(Json::objectValue);
    for (const std::string& key : mine.getMemberNames()) {
        const Json::Value empty("");
        const Json::Value& was = base.isObject() && base.isMember(key) ? base[key] : empty;
        // Seeding an absent key with the base value makes it count as unchanged on the server:
        // base "1" and mine "2" give "2" without a question.
        if (!current.isMember(key))
            current[key] = was;
        field(QString::fromStdString(key), was, mine[key], current[key]);
    }
}

QStringList NxFieldMerge::conflicts() const
{
    QStringList out;
    for (const Conflict& c : m_conflicts)
        out << c.label;
    return out;
}

bool NxFieldMerge::resolve()
{
    // All questions come before any write, so a Cancel at the second of three leaves all three
    // server values in place and the conflicts queued.
    for (const Conflict& c : m_conflicts) {
        if (NxModal::message(conflictText(c.label, c.theirs, c.mine), 3) != 1)
            return false;
    }
    for (const Conflict& c : m_conflicts)
        c.takeMine();
    m_conflicts.clear();
    return true;
}

QString NxFieldMerge::conflictText(const QString& label, const QString& theirs, const QString& mine)
{
    // The server's value is a peer's text: shown plain and cut like every other.
    return tr("%1 was changed on the server meanwhile to \"%2\". Replace it with \"%3\"?")
        .arg(label, NxPeerText::cellText(theirs), NxPeerText::cellText(mine));
}

QString NxFieldMerge::text(int value)
{
    return QString::number(value);
}

QString NxFieldMerge::text(bool value)
{
    return value ? tr("Yes") : tr("No");
}

QString NxFieldMerge::text(const std::string& value)
{
    return localToQString(value.c_str());
}

QString NxFieldMerge::text(const QString& value)
{
    return value;
}

QString NxFieldMerge::text(const Json::Value& value)
{
    if (value.isString())
        return localToQString(value.asCString());
    if (value.isIntegral())
        return QString::number(value.asLargestInt());
    // Null, arrays and objects show as empty text; the merge itself still compares the full
    // values.
    return QString();
}

QString NxFieldMerge::text(const std::vector<int>& value)
{
    QStringList parts;
    for (int id : value)
        parts << QString::number(id);
    return parts.join(' ');
}
