/*
 * Keeps the shared messages and labels as one table of English source texts and translates an
 * entry each time its accessor is called. A language change therefore shows at the next call,
 * while texts fetched earlier stay as they were. Accessors reach their entry by a fixed index, so
 * the order of the table and the numbers below must change together.
 */
#include "ui/base/NxTipsInfo.h"

// QT_TRANSLATE_NOOP leaves the string as it is and only marks it for lupdate, which cannot see the
// texts behind tr(sourceTexts[n]). Its context must stay the class name, under which tr() looks
// the text up. An entry inserted at the front would move "Connection timeout!" from 3 to 4, and
// deleteFailedText would answer it. Too many entries for TipCount do not compile, but too few
// leave null pointers at the end without an error.
const char* const NxTipsInfo::sourceTexts[NxTipsInfo::TipCount] = {
    QT_TRANSLATE_NOOP("NxTipsInfo", "Tips"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Delete current record?"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Current user does not have permission to edit!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Connection timeout!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Delete failed"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "NULL Username!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Incorrect username or password!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Terminal can not be removed without offline!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Terminal offline,any operation is not allowed !"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Enter DIR failed, DIR does not exist,or contains illegal characters!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Delete chosen media?"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Name contains illegal characters!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Can't check speaker when terminal not idle!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Task code is conflict!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Group is full!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Automatically remove the mic has been added to other group"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Password will be Reset to 480917,are you sure?"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "This Group have LowerGroup,can not be delete!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Slave has been defined!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Please select a master terminal on your right widget!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Please select a slave terminal on your left widget!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Please select one or more speakcheck!"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "ID"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Name"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Status"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "IP"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Code"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Is PPT"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Is AEC"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Off Line"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Idle"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Working"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Attribute"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Set Name"),
    QT_TRANSLATE_NOOP("NxTipsInfo", "Edit"),
};

QString NxTipsInfo::tipsText() { return tr(sourceTexts[0]); }
QString NxTipsInfo::deleteRecordText() { return tr(sourceTexts[1]); }
QString NxTipsInfo::noPermissionText() { return tr(sourceTexts[2]); }
// Index 3, the timeout text, has no accessor here but still holds its place.
QString NxTipsInfo::deleteFailedText() { return tr(sourceTexts[4]); }
QString NxTipsInfo::removeOfflineOnlyText() { return tr(sourceTexts[7]); }
QString NxTipsInfo::deleteMediaText() { return tr(sourceTexts[10]); }
QString NxTipsInfo::illegalNameText() { return tr(sourceTexts[11]); }
QString NxTipsInfo::speakerCheckBusyText() { return tr(sourceTexts[12]); }
QString NxTipsInfo::idText() { return tr(sourceTexts[22]); }
QString NxTipsInfo::nameText() { return tr(sourceTexts[23]); }
QString NxTipsInfo::statusText() { return tr(sourceTexts[24]); }
QString NxTipsInfo::ipText() { return tr(sourceTexts[25]); }
QString NxTipsInfo::codeText() { return tr(sourceTexts[26]); }
QString NxTipsInfo::isPptText() { return tr(sourceTexts[27]); }
QString NxTipsInfo::isAecText() { return tr(sourceTexts[28]); }
// The entries 29 to 32 have no accessor either; taking them out would move this text from 33 to
// 29.
QString NxTipsInfo::setNameText() { return tr(sourceTexts[33]); }
