#ifndef NXTABLEBENCHSUPPORT_H
#define NXTABLEBENCHSUPPORT_H

// The baseline of the page benchmarks: a bare table filled with the texts a page shows.

#include "NxBenchSupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

namespace NxBench {

// The same texts in a bare table: every cell set in one go, no page and no cache behind it, and
// the event-loop turn that draws it.
inline double bareFillMs(const QTableWidget* model)
{
    QTableWidget bare(0, model->columnCount());
    bare.resize(model->size());
    bare.show();
    QVector<QStringList> texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model->columnCount(); ++col)
            cells << (model->item(row, col) ? model->item(row, col)->text() : QString());
        texts << cells;
    }
    const double t0 = NxBench::nowMs();
    bare.setRowCount(texts.size());
    for (int row = 0; row < texts.size(); ++row)
        for (int col = 0; col < texts.at(row).size(); ++col)
            bare.setItem(row, col, new QTableWidgetItem(texts.at(row).at(col)));
    QCoreApplication::processEvents();
    return NxBench::nowMs() - t0;
}

} // namespace NxBench

#endif
