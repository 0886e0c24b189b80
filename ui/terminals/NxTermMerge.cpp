/*
 * Registers, for each kind of terminal record, the members an edit compares and merges, each with
 * the label the operator sees if a question comes up. The dialog's code creates the edit on its
 * base record and passes it here before submitting or committing. Labels and value texts used in
 * several places come from the small helpers at the top.
 */
#include "ui/terminals/NxTermMerge.h"

#include "model/devices/NxCap.h"
#include "model/devices/NxFAlarm.h"
#include "model/devices/NxTerminal.h"
#include "model/devices/NxTts.h"

#include <string>
#include <utility>

QString NxTermMerge::nameLabel()
{
    return tr("Name");
}

QString NxTermMerge::tcpLabel()
{
    return tr("TCP transport");
}

// Types 1 and 2 have words and any other shows its number, so 3 reads "3".
QString NxTermMerge::triggerTypeText(int type)
{
    if (type == 1)
        return QStringLiteral("常规触发");
    if (type == 2)
        return QStringLiteral("消防触发");
    return QString::number(type);
}

// The prefix goes in front of each label, so "Hall 2: " gives "Hall 2: Name" and a question names
// its terminal.
void NxTermMerge::fields(NxRecordEdit<NxTerminal>& edit, const QString& prefix)
{
    using Edit = NxRecordEdit<NxTerminal>;
    edit.field<std::string>(prefix + nameLabel(), &NxTerminal::name);
    // The volume with the text the server sent for it, which a rename sends back.
    edit.fieldBy(
        prefix + tr("Volume"), [](const NxTerminal& t) { return std::make_pair(t.broVol, t.broVolText); },
        [](NxTerminal& t, const std::pair<int, std::string>& v) {
            // Both halves are written together, so the number and its text come from the same side
            // of a merge. The question shows just the number.
            t.broVol = v.first;
            t.broVolText = v.second;
        },
        [](const std::pair<int, std::string>& v) { return Edit::valueText(v.first); });
    edit.field(prefix + tr("Default volume"), &NxTerminal::defaultVolume);
    edit.field(prefix + tr("Default amplifier power"), &NxTerminal::defaultPower);
    edit.field(prefix + tr("Default setting enabled"), &NxTerminal::defaultFlag);
    edit.field(prefix + tr("Warning temperature"), &NxTerminal::warnTempThreshold);
    edit.field(prefix + tr("Fan temperature"), &NxTerminal::fanTempThreshold);
    edit.field(prefix + tr("Maximum volume"), &NxTerminal::maxVolume);
    // The text depends only on whether the mode is 1, so modes 0 and 2 read alike.
    edit.field(prefix + tcpLabel(), &NxTerminal::tcpTransport, [](int mode) { return Edit::valueText(mode == 1); });
}

void NxTermMerge::fields(NxRecordEdit<NxCap>& edit, const QString& prefix)
{
    edit.field<std::string>(prefix + nameLabel(), &NxCap::name);
    edit.field(prefix + tr("Capture volume"), &NxCap::capVol);
    edit.field(prefix + tr("Sample rate"), &NxCap::capSamplerate);
}

void NxTermMerge::fields(NxRecordEdit<NxTts>& edit, const QString& prefix)
{
    edit.field<std::string>(prefix + nameLabel(), &NxTts::name);
}

void NxTermMerge::fields(NxRecordEdit<NxFAlarm>& edit, const QString& prefix)
{
    edit.field<std::string>(prefix + nameLabel(), &NxFAlarm::name);
    // The text function makes a question show the type in words where it has them.
    edit.field(prefix + tr("Trigger type"), &NxFAlarm::triggerType, &NxTermMerge::triggerTypeText);
}

