#include "ui/terminals/NxTermMerge.h"

#include "model/devices/NxCap.h"
#include "model/devices/NxD62.h"
#include "model/devices/NxFAlarm.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxTerminal.h"
#include "model/devices/NxTts.h"

QString NxTermMerge::nameLabel()
{
    return tr("Name");
}

QString NxTermMerge::tcpLabel()
{
    return tr("TCP transport");
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxTerminal& base, const NxTerminal& mine, NxTerminal& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
    merge.field(prefix + tr("Volume"), base.broVol, mine.broVol, current.broVol);
    merge.field(prefix + tr("Default volume"), base.defaultVolume, mine.defaultVolume, current.defaultVolume);
    merge.field(prefix + tr("Default amplifier power"), base.defaultPower, mine.defaultPower, current.defaultPower);
    merge.field(prefix + tr("Default setting enabled"), base.defaultFlag, mine.defaultFlag, current.defaultFlag);
    merge.field(prefix + tr("Warning temperature"), base.warnTempThreshold, mine.warnTempThreshold,
                current.warnTempThreshold);
    merge.field(prefix + tr("Fan temperature"), base.fanTempThreshold, mine.fanTempThreshold,
                current.fanTempThreshold);
    merge.field(prefix + tr("Maximum volume"), base.maxVolume, mine.maxVolume, current.maxVolume);
    merge.field(prefix + tcpLabel(), base.tcpTransport, mine.tcpTransport, current.tcpTransport);
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxMic& base, const NxMic& mine, NxMic& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
    merge.field(prefix + tr("Capture volume"), base.capVol, mine.capVol, current.capVol);
    merge.field(prefix + tr("Talk volume"), base.callVol, mine.callVol, current.callVol);
    merge.field(prefix + tr("Ring volume"), base.bellVol, mine.bellVol, current.bellVol);
    merge.field(prefix + tr("Broadcast volume"), base.broVol, mine.broVol, current.broVol);
    merge.field(prefix + tr("Push-to-talk mode"), base.pttMode, mine.pttMode, current.pttMode);
    merge.field(prefix + tr("LED colour"), base.ledColor, mine.ledColor, current.ledColor);
    merge.field(prefix + tr("LED move mode"), base.switchMode, mine.switchMode, current.switchMode);
    merge.field(prefix + tr("LED switch time"), base.displayTime, mine.displayTime, current.displayTime);
    merge.field(prefix + tr("LED text"), base.ledTxt, mine.ledTxt, current.ledTxt);
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxCap& base, const NxCap& mine, NxCap& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
    merge.field(prefix + tr("Capture volume"), base.capVol, mine.capVol, current.capVol);
    merge.field(prefix + tr("Sample rate"), base.capSamplerate, mine.capSamplerate, current.capSamplerate);
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxTts& base, const NxTts& mine, NxTts& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxD62& base, const NxD62& mine, NxD62& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
}

void NxTermMerge::fields(NxFieldMerge& merge, const NxFAlarm& base, const NxFAlarm& mine, NxFAlarm& current,
                         const QString& prefix)
{
    merge.field(prefix + nameLabel(), base.name, mine.name, current.name);
    merge.field(prefix + tr("Trigger type"), base.triggerType, mine.triggerType, current.triggerType);
}
