/*
 * Declares the entry points that let a caller use four device managers knowing only the centre.
 * The setters register who receives the results, and the other calls send a request whose content
 * arrives later through those callbacks.
 */
#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxCapManage.h"
#include "model/devices/NxFAlarmManage.h"
#include "model/devices/NxLevelManage.h"
#include "model/devices/NxTtsManage.h"

#include <string>

// Only pointers to the centre are passed here, so its full header is not needed.
class NxManageCenter;

// Flat calls of the capture, fire-alarm, text-to-speech and level kinds: -1 without a centre
// or manager, else the request result (0 done, 1 refused, 2 busy, 3 no answer, 4 closed).
int centerRemoveDevice(NxManageCenter* centre, int id, const std::string& type);
int centerGetCapList(NxManageCenter* centre);
// A null record gives -1 with nothing sent, as in the other calls that take a record.
int centerModCap(NxManageCenter* centre, const NxCap* cap);
int centerSetCapCallbacks(NxManageCenter* centre, const NxCapListCallback& onList,
                          const NxDeleteCallback& onDeleted, const NxCapChangedCallback& onChanged);
int centerGetFAlarmList(NxManageCenter* centre);
int centerModFAlarm(NxManageCenter* centre, const NxFAlarm* alarm);
int centerSetFAlarmTrigger(NxManageCenter* centre, const NxFAlarmTrigger* trigger);
int centerSetFAlarmCallback(NxManageCenter* centre, const NxResultCallback& callback);
int centerGetTtsList(NxManageCenter* centre);
int centerModTts(NxManageCenter* centre, const NxTts* tts);
int centerSetTtsCallback(NxManageCenter* centre, const NxResultCallback& callback);
// Returns nothing, so a missing centre or manager goes unreported.
void centerSetLevelCallback(NxManageCenter* centre, const NxLevelListCallback& onList,
                            const NxDeleteCallback& onDeleted, const NxResultCallback& spare);
