#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QObject>
#include <QString>

class NxTerminal;

// Translation context of the amplifier state texts.
class NxTerTableWidgetStr : public QObject {
    Q_OBJECT
public:
    // 0 "close", 1 "open", anything else an empty text.
    QString ampStateText(unsigned state) const;
};

// Table controller of the play-terminal tables: volume and amplifier cells by column index.
class NxTermTbCtrl : public NxTerBaseCtr {
public:
    // Sets volumeColumn and ampColumn before any row is filled.
    virtual void initColumnIndex() = 0;
    // Inserts and fills the row of one play terminal; answers its row.
    virtual int addTerminalRow(NxTerminal* terminal) = 0;

    void initTable() { NxTerBaseCtr::initTable(); }
    // The cell setters change existing cells only: text in decimal, the value in role 256.
    void setVolumeCell(int row, int volume) { setNumberCell(row, volumeColumn, volume); }
    void setNumberCell(int row, int col, int value);
    void setAmpCell(int row, int state);
    // Refills the table with the cached play terminals whose device-kind code equals kind.
    void showTerminalsOfType(int kind);

protected:
    NxTerTableWidgetStr tableTexts;
    int volumeColumn = -1;
    int ampColumn = -1;
};
