#pragma once

#include "model/devices/NxTerminal.h"
#include "ui/base/NxBaseDialog.h"
#include "ui/base/NxTermTbCtrl.h"

#include <QList>
#include <QMap>

#include <functional>

class QTableWidget;

// A dialog that lists play terminals, one row each with the terminal id in the name cell, and
// sends nothing: on OK resultList holds every listed terminal as the cache holds it now with the
// changes the operator made to its row (a value another console set meanwhile stays where
// the operator left the row alone; one both changed is asked), for the page to send.
class NxTermRowsDialog : public NxBaseDialog, public NxTermTbCtrl
{
    Q_OBJECT
public:
    ~NxTermRowsDialog() override;

    QWidget* widget() override { return this; }

    QList<NxTerminal> resultList;

protected:
    NxTermRowsDialog();

    // Once the form is built into contentWidget(): the form's title, its size plus the frame's
    // title bar, the table look, a 100-pixel name column and the controller's column indexes.
    void setupRows(QTableWidget* table, int nameColumn);
    // The terminal as its row was filled from it: the base its row's changes are taken from.
    void keepBase(const NxTerminal& terminal) { m_base.insert(terminal.terminalId, terminal); }
    // Fills resultList from the rows (a row whose terminal left the cache is skipped), `apply`
    // writing a row's values into a copy of its base, and closes the dialog with OK; a question
    // the operator cancels keeps it open as it is.
    void acceptRows(int nameColumn, const std::function<void(int row, NxTerminal& terminal)>& apply);

private:
    QMap<int, NxTerminal> m_base;
};
