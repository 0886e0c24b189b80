#pragma once

#include "common/MicScreenSupport.h"
#include "common/ModalScript.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxMicKindCache.h"
#include "sim/SimMessage.h"
#include "ui/base/NxSlicedFill.h"
#include "sim/SimTalkTerminals.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// A call- or LED-microphone page on the simulated installation, and what its tests share: cells
// and rows found by record id, the requests the page sent, and the checks of the flows both pages
// run through the shared row table (a change notice of a new record, the delete flow). A test
// class derives from it beside QObject and builds the page in initTestCase with start().
template <class Page>
class MicPageFixture
{
public:
    SimInstallFixture fx;
    std::unique_ptr<Page> page;

    // Logs in, fills the caches the dialogs read and builds the page.
    bool start()
    {
        if (!startMicScreens(fx))
            return false;
        page = std::make_unique<Page>(nullptr);
        return true;
    }

    QTableWidget* table() const { return page->tableWidget(); }

    // The text of the cell in column col of the record's row; "<none>" without row or cell.
    QString cell(int id, int col) const
    {
        const int row = page->findRowById(id);
        const QTableWidgetItem* item = row < 0 ? nullptr : table()->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // Makes the record's row current.
    void select(int id)
    {
        const int row = page->findRowById(id);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("row of %1 present").arg(id)));
        table()->setCurrentCell(row, 0);
    }

    // Makes the record's row current and reports the click as the table does.
    void click(int id)
    {
        select(id);
        const int row = page->findRowById(id);
        if (row >= 0)
            emit table()->itemClicked(table()->item(row, 0));
    }

    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < table()->columnCount(); ++c)
            out << table()->horizontalHeaderItem(c)->text();
        return out;
    }

    size_t sent(const char* type) { return fx.sim.received("POST", type).size(); }

    // One member of the body of the last POST of that type, as text.
    QString sentField(const char* type, const char* key)
    {
        const QByteArray body = QByteArray::fromStdString(fx.lastBody("POST", type));
        return QJsonDocument::fromJson(body).object().value(QLatin1String(key)).toString();
    }

    // The Packet-Types of the POSTs received, in order.
    QStringList postTypes()
    {
        QStringList out;
        for (const SimRequest& r : fx.sim.received("POST"))
            out << QString::fromStdString(r.packetType());
        return out;
    }

    void clickButton(const char* name) { child<QPushButton>(page.get(), name)->click(); }

    // Stores the key rows of the microphone in the installation's key table, as another console
    // does (the server sends no notice of key rows); each row "start|stop|dsk61|group".
    void setKeys(const char* tableName, int owner, const QStringList& rows)
    {
        Json::Value keys(Json::arrayValue);
        for (const QString& text : rows) {
            const QStringList part = text.split('|');
            Json::Value row(Json::objectValue);
            row["startCall"] = part.value(0).toStdString();
            row["stopCall"] = part.value(1).toStdString();
            row["dsk61Id"] = part.value(2).toStdString();
            row["groupId"] = part.value(3).toStdString();
            keys.append(row);
        }
        std::lock_guard<std::recursive_mutex> guard(fx.installation->lock());
        SimTalk::replaceRowsOf(*fx.installation->table(tableName), owner, keys);
    }

    // The key rows the installation holds for the microphone, each "start|dsk61|group", sorted.
    QStringList storedKeys(const char* tableName, int owner)
    {
        QStringList out;
        for (const Json::Value& r : fx.installation->rowsCopy(tableName)) {
            if (r["terminalId"].asString() == std::to_string(owner))
                out << QString::fromStdString(r["startCall"].asString() + "|" + r["dsk61Id"].asString() + "|"
                                              + r["groupId"].asString());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The server's notices of an earlier test may still be on their way on a slow machine, and
    // would overwrite what a test's dialog stores. A marker in the record's field (ledTxt or name),
    // pushed through the server, comes after them; once the cache holds it, and then the
    // server's own value again, they have all been applied.
    bool settleNotices(NxListCache<NxMic>* cache, const char* tableName, int id, const char* field)
    {
        auto cached = [&] {
            NxMic held;
            cache->getRecord(id, held);
            return std::string(field) == "ledTxt" ? held.ledTxt : held.name;
        };
        const std::string before = fx.installation->rowCopy(tableName, id)[field].asString();
        return fx.installation->setValue(tableName, id, field, "flush marker")
               && QTest::qWaitFor([&] { return cached() == "flush marker"; }, 20000)
               && fx.installation->setValue(tableName, id, field, before)
               && QTest::qWaitFor([&] { return cached() == before; }, 20000);
    }

    // A changed notice of a record the table does not show adds it as the top row, drawn whole
    // with its state colour (an emergency broadcast, status 7, in red); the deleted notice takes
    // it out again. `update` and `drop` are the cache's own steps of a server change and a server
    // removal.
    void checkNewRecordAddedOnTopThenRemoved(NxMic mic, int stateColumn, const std::function<void(const NxMic&)>& update,
                                             const std::function<void(int)>& drop)
    {
        mic.status = 7;
        const int rows = table()->rowCount();
        QCOMPARE(page->findRowById(mic.terminalId), -1);
        update(mic);
        QTRY_COMPARE(table()->rowCount(), rows + 1);
        QCOMPARE(page->itemId(0, 0), mic.terminalId);
        QCOMPARE(cell(mic.terminalId, 0), QString::fromStdString(mic.name));
        QCOMPARE(cell(mic.terminalId, 1), QString::number(mic.terminalId));
        QCOMPARE(cell(mic.terminalId, stateColumn), QStringLiteral("EmergencyBroadcast"));
        QCOMPARE(table()->item(0, stateColumn)->foreground().color(), QColor(255, 0, 0));
        drop(mic.terminalId);
        QTRY_COMPARE(table()->rowCount(), rows);
        QCOMPARE(page->findRowById(mic.terminalId), -1);
    }

    // One push of many new microphones is drawn by one refill: no row is inserted at the top
    // one by one (each would move every row below it), and the last pushed one ends on top.
    // The list read again afterwards drops them (the simulated server never held them).
    void checkPushOfManyDrawnByARefill(NxMicKindCache* cache, const char* tableName)
    {
        const int rows = table()->rowCount();
        int topInserts = 0;
        const auto counting = QObject::connect(table()->model(), &QAbstractItemModel::rowsInserted, table(),
                                               [this, &topInserts](const QModelIndex&, int first, int last) {
                                                   if (first == 0 && table()->rowCount() > last + 1)
                                                       ++topInserts;
                                               });
        bool reread = false;
        const auto restore = qScopeGuard([&] {
            QObject::disconnect(counting);
            if (!reread)
                cache->requestList();
        });
        const int pushed = 300;
        const int firstId = 96001;
        Json::Value pushRows(Json::arrayValue);
        Json::Value row = fx.installation->rowsCopy(tableName)[0];
        for (int i = 0; i < pushed; ++i) {
            row["terminalId"] = std::to_string(firstId + i);
            row["name"] = "Pushed " + std::to_string(i);
            pushRows.append(row);
        }
        fx.sim.push(SimText::push("SqlConfig", tableName, SimInstallation::rowsText(pushRows)));
        QTRY_VERIFY_WITH_TIMEOUT(table()->rowCount() == rows + pushed && page->itemId(0, 0) == firstId + pushed - 1,
                                 60000);
        QCOMPARE(topInserts, 0);
        QCOMPARE(cell(firstId, 0), QStringLiteral("Pushed 0"));
        // The next test starts on the page as the list read again leaves it, its refill done.
        bool refilled = false;
        QTableWidget* shown = table();
        NxSlicedFill::setWatcher([&refilled, shown](NxSlicedFill::Step step, const QTableWidget* filled) {
            refilled = refilled || (filled == shown && step == NxSlicedFill::Step::Finished);
        });
        const auto unwatch = qScopeGuard([] { NxSlicedFill::setWatcher({}); });
        reread = true;
        cache->requestList();
        QTRY_VERIFY_WITH_TIMEOUT(refilled && table()->rowCount() == rows, 60000);
    }

    // The delete flow: a microphone on line is refused with its message and no request; a refused
    // removal shows "Delete Error!" and keeps row and record; Cancel sends nothing; OK sends the
    // removal with the record's type text, and the cache's notice takes the row out.
    void checkDeleteFlow(NxListCache<NxMic>* cache, int onlineId, int offlineId, const std::string& typeText)
    {
        ModalScript script;
        select(onlineId);
        clickButton("fDelBtn");
        QCOMPARE(script.texts(), (QStringList{"Delete current record?", "Terminal can not be removed without offline!"}));
        QCOMPARE(sent("RemoveDevice"), size_t(0));

        script.boxes.clear();
        fx.refuse("RemoveDevice");
        select(offlineId);
        clickButton("fDelBtn");
        QCOMPARE(script.texts(), (QStringList{"Delete current record?", "Delete Error!"}));
        QVERIFY(page->findRowById(offlineId) >= 0);
        NxMic mic;
        QVERIFY(cache->getRecord(offlineId, mic));

        fx.clearFaults();
        script.boxes.clear();
        script.boxAnswers = {0};
        clickButton("fDelBtn");
        QCOMPARE(sent("RemoveDevice"), size_t(1)); // Cancel sent nothing more
        clickButton("fDelBtn");
        QCOMPARE(fx.lastBody("POST", "RemoveDevice"),
                 "{\"Id\":\"" + std::to_string(offlineId) + "\",\"Type\":\"" + typeText + "\"}\n");
        QTRY_COMPARE(page->findRowById(offlineId), -1);
        QVERIFY(!cache->getRecord(offlineId, mic));
    }
};
