#pragma once

#include "model/services/NxSsTask.h"
#include "ui/base/NxDataViewCtrl.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QTableWidget;

// Longest name, in bytes of local 8-bit text, that the dialog writes into an entry.
constexpr int NxExecTimeDialogNameBytes = 31;

// The first maxBytes bytes of a UTF-8 text, shortened further so that no character is cut.
QByteArray nxCutUtf8(const QByteArray& text, int maxBytes);

// The text form of a task's execution times: name, "#$%", seconds in decimal; joined by "!!!".
std::string nxExecTimeText(const std::vector<NxSsExecTime>& list);

// The editor's execution-time table: column 0 the name, column 1 "hh:mm:ss" with the seconds in
// role 256. Rows are kept sorted by column 1, which is the order of the day.
class NxExecTimeViewCtrl : public QObject, public NxDataViewCtrl
{
public:
    explicit NxExecTimeViewCtrl(QTableWidget* table);

    virtual int setExecTimeRow(int row, const NxSsExecTime& entry);
    virtual int getExecTimeRow(int row, NxSsExecTime& entry);

    int addExecTime(const NxSsExecTime& entry);
    // -1 when there is no current row.
    int getCurrentExecTime(NxSsExecTime& entry);
    int setCurrentExecTime(const NxSsExecTime& entry);
    int delCurrentExecTime();
    void setExecTimeList(const std::vector<NxSsExecTime>& list);
    void getExecTimeList(std::vector<NxSsExecTime>& list);

    // The editor's add and change handling: a dialog runs for a fresh entry (add) or for the
    // current row (change; -1 and no dialog without one). 1 when a row was written, else 0.
    int addExecTimeByDialog();
    int editCurrentExecTimeByDialog();
};
