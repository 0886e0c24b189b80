#include "ui/app/NxNetLosssHandle.h"

#include "core/NxManageCenter.h"
#include "core/NxStringUtil.h"
#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxModal.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace {
NxNetLosssHandle* handler = nullptr;

struct ConflictTerminal {
    bool readable;  // the id text is a terminal id
    int id;
    QString idText; // the id as the server wrote it
    QString name;
    QString ip;
};
}

NxNetLosssHandle* NxNetLosssHandle::create(NxManageCenter* center, QApplication* application)
{
    if (!handler)
        handler = new NxNetLosssHandle(center, application);
    return handler;
}

NxNetLosssHandle* NxNetLosssHandle::instance()
{
    return handler;
}

void NxNetLosssHandle::destroy()
{
    delete handler;
    handler = nullptr;
}

NxNetLosssHandle::NxNetLosssHandle(NxManageCenter* center, QApplication* application)
    : center(center)
    , application(application)
{
    connect(this, &NxNetLosssHandle::netloss_signal, this, &NxNetLosssHandle::slot_netloss);
    connect(this, &NxNetLosssHandle::device_conflict_signal, this, &NxNetLosssHandle::slot_device_conflict);
    if (!center)
        return;
    // Both callbacks run on the receive thread and only emit; the slots run queued on the GUI thread.
    center->setNetLostCallback([this] { emit netloss_signal(); });
    center->setConflictCallback([this](int, std::string* body) {
        emit device_conflict_signal(body ? QString::fromUtf8(body->c_str()) : QString());
    });
}

void NxNetLosssHandle::slot_netloss()
{
    BaseMessageDialog box(QString::fromUtf8("提示"), QString::fromUtf8("连接超时，请重新登陆!"), 1);
    NxModal::exec(box);
    if (application)
        application->closeAllWindows();
}

QString NxNetLosssHandle::conflictLines(const QString& json)
{
    // A body that is not an array of objects lists nothing; the notice still shows its heading.
    std::vector<ConflictTerminal> terminals;
    const QJsonArray list = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& value : list) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        const QJsonValue idValue = object.value(QStringLiteral("terminalId"));
        // A number is read from its text too: a reader that wraps or cuts it would name another
        // terminal. An id that is not one is shown as the text it is.
        const QString idText = idValue.isString() ? idValue.toString()
                               : idValue.isDouble() ? QString::number(idValue.toDouble(), 'g', 17)
                                                    : QString();
        ConflictTerminal terminal;
        terminal.id = 0;
        terminal.readable = readId(idText.toStdString(), terminal.id);
        terminal.idText = idText;
        terminal.name = object.value(QStringLiteral("name")).toString();
        if (terminal.name.isEmpty())
            terminal.name = idText;
        terminal.ip = object.value(QStringLiteral("ip")).toString();
        terminals.push_back(terminal);
    }
    // Readable ids in ascending order, then the others as they came.
    std::stable_sort(terminals.begin(), terminals.end(), [](const ConflictTerminal& a, const ConflictTerminal& b) {
        return a.readable != b.readable ? a.readable : a.readable && a.id < b.id;
    });
    QString lines = QStringLiteral("\r\n");
    for (const ConflictTerminal& t : terminals)
        lines += QStringLiteral("  ID:") + (t.readable ? QString::number(t.id) : t.idText) + QStringLiteral(" Name:") + t.name
                 + QStringLiteral(" IP:") + t.ip + QStringLiteral("\r\n");
    return lines;
}

void NxNetLosssHandle::slot_device_conflict(QString json_str)
{
    // One notice at a time; conflicts pushed while it is open are dropped.
    if (conflictShown)
        return;
    conflictShown = true;
    BaseMessageDialog box(QString::fromUtf8("提示"),
                          QString::fromUtf8("设备ID冲突，请重新设置!\r\n") + conflictLines(json_str), 1);
    NxModal::exec(box);
    conflictShown = false;
}

void NxDeviceConflictHandle::slot_conflict()
{
    BaseMessageDialog box(QString::fromUtf8("提示"), QString::fromUtf8("终端ID冲突，请重新设置!"), 1);
    NxModal::exec(box);
}
