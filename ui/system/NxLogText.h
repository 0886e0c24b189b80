#pragma once

#include <QString>

#include <string>

// Cell texts shared by the log pages, the talk-recording page and the CSV export.

// "yyyy/MM/dd hh:mm:ss" in local time of a text of decimal seconds since 1970 UTC, read as an
// unsigned number from its start (a text without one reads as 0); empty when the time cannot be
// converted.
QString nxLogTimeText(const std::string& seconds);
// The same into out (at least 19 bytes, no terminating zero); the number of bytes, 0 when the
// time cannot be converted.
int nxFormatLogTime(const char* seconds, char* out);

// The leading decimal number of a type text; 0 when the text does not start with one. A value
// beyond the int range gives -1, which no text table holds.
int nxLogTypeNumber(const std::string& text);

// Talk type of the talk log page (tr() in context NxTalkLogInfoForm); numbers outside 0..10 give
// the translated "Unknown".
QString nxTalkTypeText(int type);
// Recording type of the talk-recording page (context NxTalkRecordForm); outside 0..2 "Unknown".
QString nxRecordTypeText(int type);
// Talk type of the CSV file: "对讲" for 1, "广播" for 2, "UNKNOW" otherwise (literal texts).
QString nxCsvTalkTypeText(int type);

// Registers the images of the log pages and the export dialog (resources/logpages.qrc); the
// pages and the dialog call it before they load one. Safe to call again.
void nxInitLogResources();
