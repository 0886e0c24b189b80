#pragma once

#include <QColor>
#include <QString>

class QTableWidget;

// What the call- and LED-microphone pages show alike: the state texts (each page translates them
// in its own context) and the state colour, red for an emergency broadcast and black otherwise.
namespace NxMicPageCells {

enum { EmergencyState = 7 };

// The state text of a status, translated in `context`; a status outside 0..7 reads as 0.
QString stateText(const char* context, int status);
// Whether the status is drawn with the text of status 0: 0 and every status outside 0..7.
bool drawnOffLine(int status);
// The process-wide colours of the state cell.
const QColor& stateColor(int status);
// Gives the state cell at (row, col), when there is one, the colour of the status.
void colorStateCell(QTableWidget* table, int row, int col, int status);

} // namespace NxMicPageCells
