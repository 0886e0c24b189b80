/*
 * Turns a microphone's status number into the text and colour of its state cell. The text table
 * sets the valid range for both stateText and drawnOffLine, while the colour depends on
 * EmergencyState alone, which must stay the index of the emergency text.
 */
#include "ui/terminals/NxMicPageCells.h"

#include "ui/base/NxCommonTableCtrl.h"

#include <QTableWidget>

namespace {
// Marked in both page contexts; the text is looked up in the caller's.
const char* const stateTexts[] = {
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Login Out"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Idle"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Sound Source Broadcast"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Mic Broadcast"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Ring By Call"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Talking"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "Monitor"),
    QT_TRANSLATE_NOOP("NxD52InfoForm", "EmergencyBroadcast"),
};

// stateColor returns references to these, so they must live as long as the process.
const QColor emergencyColor(255, 0, 0);
const QColor normalColor(0, 0, 0);
} // namespace

namespace NxMicPageCells {

QString stateText(const char* context, int status)
{
    return nxLookupText(context, stateTexts, status, stateTexts[0]);
}

bool drawnOffLine(int status)
{
    // Status 7 gives false; 8 and -1 give true.
    return status <= 0 || status >= int(sizeof stateTexts / sizeof stateTexts[0]);
}

const QColor& stateColor(int status)
{
    return status == EmergencyState ? emergencyColor : normalColor;
}

void colorStateCell(QTableWidget* table, int row, int col, int status)
{
    // Black is set as well as red, so a cell loses its red when the emergency ends.
    if (QTableWidgetItem* item = table->item(row, col))
        item->setForeground(stateColor(status));
}

} // namespace NxMicPageCells
