#pragma once

#include "sim/SimServer.h"

#include <QItemSelectionModel>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <QtGlobal>

// The Id headers of the single-record queries ("GET" with a Data header) for that kind of
// record received since the last clearReceived(), in order.
inline QStringList simDataQueryIds(const SimServer& sim, const char* data)
{
    QStringList ids;
    for (const SimRequest& r : sim.received("GET")) {
        if (r.header("Data") == data)
            ids << QString::fromStdString(r.header("Id"));
    }
    return ids;
}

// Runs the two current-row entries of a page whose settings dialog edits the current record,
// the dialog (slot_editClicked) and the detail request (micTableSelected), with no current row.
inline bool runWithoutCurrentRow(QObject* page, QTableWidget* table)
{
    table->setCurrentCell(-1, -1);
    return QMetaObject::invokeMethod(page, "slot_editClicked") && QMetaObject::invokeMethod(page, "micTableSelected");
}

// Makes `row` the current row with nothing selected, runs the page's detail request and
// returns the rows selected afterwards.
inline QList<int> selectedRowsAfterDetail(QObject* page, QTableWidget* table, int row)
{
    table->setCurrentCell(row, 1);
    table->clearSelection();
    QList<int> rows;
    if (!QMetaObject::invokeMethod(page, "micTableSelected")) {
        qWarning("the page has no micTableSelected()");
        return rows;
    }
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}
