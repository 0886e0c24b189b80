#pragma once

#include "common/ModalScript.h"
#include "common/UiTestSupport.h"
#include "sim/SimHandler.h"
#include "ui/app/NxStartup.h"
#include "ui/base/BaseSetNameDialog.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <vector>

// Helpers of the terminal page tests.
namespace TerminalPage {

// The application's resources and style sheet, so grabs look as the console does.
inline void useConsoleLook()
{
    nxInitResources();
    applyStyleSheet();
}

// Saves a rendering of the widget as grab-<name>.png in the build folder.
inline bool saveGrab(QWidget* widget, const QString& name)
{
    if (!widget->isVisible())
        widget->resize(widget->size());
    return nxSaveGrab(widget, name);
}

// The JSON object of a request body; empty when it is none.
inline QJsonObject body(const SimRequest& request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

inline QList<QJsonObject> bodies(const std::vector<SimRequest>& requests, size_t from = 0)
{
    QList<QJsonObject> out;
    for (size_t i = from; i < requests.size(); ++i)
        out << body(requests[i]);
    return out;
}

// The role-256 ids of one column, from the top row down.
inline QList<int> columnIds(const QTableWidget* table, int col = 0)
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, col);
        ids << (item ? item->data(Qt::UserRole).toInt() : -1);
    }
    return ids;
}

inline int rowOf(const QTableWidget* table, int id, int col = 0)
{
    return columnIds(table, col).indexOf(id);
}

// Selects the whole rows of these ids (added to the selection), in this order; the first one
// becomes the current row.
inline void selectIds(QTableWidget* table, const QList<int>& ids, int col = 0)
{
    table->clearSelection();
    bool first = true;
    for (int id : ids) {
        const int row = rowOf(table, id, col);
        if (row < 0)
            continue;
        if (first)
            table->setCurrentCell(row, 0);
        table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1), true);
        first = false;
    }
}

// Answers the name dialog with `typed` and OK. A refused rename keeps the dialog open: then it
// notes that (`keptOpen`) and what the dialog shows (`shown`), and cancels.
struct RenameThenCancel
{
    explicit RenameThenCancel(ModalScript& modal, const QString& typed)
    {
        modal.onDialog<BaseSetNameDialog>([this, typed](BaseSetNameDialog* d) {
            ++opened;
            d->findChild<QLineEdit*>("fNameEdit")->setText(typed);
            d->accept();
            keptOpen = d->result() != QDialog::Accepted;
            if (!keptOpen)
                return;
            shown = d->findChild<QLineEdit*>("fNameEdit")->text();
            d->reject();
        });
    }
    int opened = 0;
    bool keptOpen = false;
    QString shown;
};

} // namespace TerminalPage
