#pragma once

// The system-parameter page's tests: the simulated installation with its file service for
// backups and restores, and the helpers the page's tests share.

#include "common/SimInstallFixture.h"
#include "common/NxFileTestSupport.h"
#include "common/UiTestSupport.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/TcpSocketClient.h"
#include "sim/SimFileService.h"
#include "sim/SimKinds.h"
#include "ui/app/NxStartup.h"
#include "ui/system/NxSystemSettingForm.h"

#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList g_logged;

void captureMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_logged << text;
}

template <typename W>
W* child(QWidget& page, const char* name)
{
    W* w = page.findChild<W*>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

QString backupName()
{
    return "Kvo_" + QDate::currentDate().toString("yyyy-MM-dd") + ".backup";
}

} // namespace

class SystemPageFixture
{
protected:
    QTemporaryDir work;
    QTemporaryDir served;
    SimInstallFixture fixture;
    SimFileService files;

    std::unique_ptr<NxSystemSettingForm> openPage()
    {
        auto page = std::make_unique<NxSystemSettingForm>();
        if (!QTest::qWaitFor([&] { return child<QLineEdit>(*page, "fVadlineEdit")->text() == "30"; }, 5000))
            return nullptr;
        return page;
    }

    std::string body(const char* packetType) { return fixture.lastBody("POST", packetType); }

    int posts(const char* packetType) { return int(fixture.sim.received("POST", packetType).size()); }

    // Ticks the group and clicks its button.
    static void setIn(QWidget& page, const char* group, const char* button)
    {
        child<QGroupBox>(page, group)->setChecked(true);
        child<QPushButton>(page, button)->click();
    }

    std::size_t listReads() { return fixture.sim.received("GET", "SqlConfig").size(); }

    // Waits until the late answers of the row have come (no more late entries than `before`, the
    // count when the row began; an earlier row may leave a request nobody answers); true when
    // they did.
    bool lateAnswersCame(int before)
    {
        // Answers still held are late by now: they come.
        fixture.sim.releaseHeld();
        return QTest::qWaitFor([this, before] { return fixture.center->lateCount() <= before; }, 20000);
    }

    // lateAnswersCame, and then a request's own wait delivers what the page was sent meanwhile.
    bool lateAnswersHandled(int before)
    {
        return lateAnswersCame(before) && NxServerConfigMgr::instance()->requestSystemParameter() == 0;
    }

    void setParameter(const std::string& name, const std::string& value)
    {
        std::lock_guard<std::recursive_mutex> guard(fixture.installation->lock());
        Json::Value& rows = fixture.installation->table("parameter")->rows();
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& row : rows) {
            if (SimInstallation::text(row, "name") != name)
                kept.append(row);
        }
        rows = kept;
        if (!value.empty()) {
            Json::Value row(Json::objectValue);
            row["parameterId"] = "99";
            row["name"] = name;
            row["value"] = value;
            rows.append(row);
        }
    }

    // No fault left, and the parameters the settings tests change as the other tests expect them.
    void putBackParameters()
    {
        fixture.clearFaults();
        setParameter("Vad_Ptt_Time_Out", "30");
        setParameter("System_Name", "Campus broadcast centre");
        setParameter("Record_Server", "127.0.0.1:8906");
        setParameter("Talk_Log_Server", "127.0.0.1:0");
    }


    // For initTestCase: the installation, its file service and the file client aimed at it.
    bool startInstallation()
    {
        nxInitResources();
        applyStyleSheet();
        if (!QDir::setCurrent(work.path()) || !fixture.start() || !files.start(served.path())
            || !simSetBackupFolder(*fixture.installation, served.path().toStdString()))
            return false;
        nxAimFileWorker(TcpSocketClient::instance(), files.port());
        TcpSocketClient::instance()->start();
        return true;
    }

    // For init: no fault, nothing received, backup answers as the server makes them.
    void resetInstallation()
    {
        fixture.clearFaults();
        fixture.sim.clearReceived();
        simSetBackupAnswer(*fixture.installation, "lower", "");
    }
};
