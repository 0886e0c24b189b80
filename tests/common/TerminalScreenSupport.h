#pragma once

#include "common/SimInstallFixture.h"
#include "common/UiTestSupport.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/app/NxStartup.h"

#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QTest>

#include <string>
#include <vector>

// What the terminal screens need before a page or dialog is built: resources, the UTF-8 locale
// codec, a login to the simulated installation, and the candidate caches filled.
inline bool startTerminalScreens(SimInstallFixture& fixture)
{
    nxInitResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    applyStyleSheet(); // the renderings look as in the console
    if (!fixture.start())
        return false;
    NxPlayTermListMgr::instance()->requestPlayTermList();
    NxD52ListMgr::instance();
    NxD54ListMgr::instance();
    NxRegionListMgr::instance();
    NxSsTaskDataMgr::instance();
    return QTest::qWaitFor(
        [] {
            return NxPlayTermListMgr::instance()->hasList() && NxD52ListMgr::instance()->hasList()
                   && NxD54ListMgr::instance()->hasList() && NxRegionListMgr::instance()->hasList()
                   && NxSsTaskDataMgr::instance()->hasList();
        },
        10000);
}

// A named child the test cannot go on without: a missing one ends the test run at once.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", name);
    return found;
}

inline void pressOk(QWidget* dialog)
{
    child<QPushButton>(dialog, "fOkBtn")->click();
}

// After a refusal kept the dialog open with what was chosen: once the server takes everything,
// a second OK closes the dialog with no further box (the script saw only the refusal's) and
// sends the refused request once more, with the same body.
template <typename Script>
void secondOkSendsAgain(SimInstallFixture& fixture, QDialog& dialog, const Script& script, const QString& refused)
{
    fixture.clearFaults();
    pressOk(&dialog);
    QCOMPARE(script.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::string type = refused.toStdString();
    QCOMPARE(fixture.sim.received("POST", type).size(), size_t(2));
    QCOMPARE(fixture.sim.received("POST", type).back().body, fixture.sim.received("POST", type).front().body);
}

// One member of a request's JSON body, as text.
inline QString bodyField(const std::string& body, const char* key)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object().value(key).toString();
}

// The bodies of the POSTs of that Packet-Type received since the last clearReceived().
inline QStringList postedField(SimServer& sim, const char* type, const char* key)
{
    QStringList out;
    for (const SimRequest& r : sim.received("POST", type))
        out << bodyField(r.body, key);
    return out;
}

// A click on a row of a check list, as the table reports it.
inline void clickRow(QTableWidget* table, int row)
{
    emit table->itemClicked(table->item(row, 0));
}

inline int rowWithId(const QTableWidget* table, int id)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

// Selects exactly the rows of those ids, every column (hidden ones included), as a click on a
// row of a whole-row table does.
inline void selectIds(QTableWidget* table, const QList<int>& ids)
{
    table->clearSelection();
    for (int id : ids) {
        const int row = rowWithId(table, id);
        if (row >= 0)
            table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1), true);
    }
}

inline QList<int> checkedIds(const QTableWidget* table)
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->checkState() == Qt::Checked)
            ids << table->item(row, 0)->data(Qt::UserRole).toInt();
    }
    return ids;
}

inline QList<int> columnIds(const QTableWidget* table)
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids << table->item(row, 0)->data(Qt::UserRole).toInt();
    return ids;
}

// Saves a rendering of the widget into the build folder as grab-<name>.png.
inline bool saveGrab(QWidget* widget, const QString& name)
{
    widget->ensurePolished();
    widget->resize(widget->size().expandedTo(widget->sizeHint()));
    return nxSaveGrab(widget, name);
}
