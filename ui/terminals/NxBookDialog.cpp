#include "ui/terminals/NxBookDialog.h"

#include "core/NxRequestParam.h"
#include "model/devices/NxBookItem.h"
#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"
#include "ui/terminals/NxTerminalPageSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

NxBookDialog::NxBookDialog(int terminalId, const QString& unreadTip)
    : drag(this)
    , terminalId(terminalId)
    , unreadTip(unreadTip)
    , watch(new NxDeletedWatch(this, terminalId))
{
}

bool NxBookDialog::refuseDeleted()
{
    if (!watch->refuseDeleted())
        return false;
    reject();
    return true;
}

NxBookDialog::~NxBookDialog() = default;

void NxBookDialog::initHead(QLabel* icon, QLabel* caption, const QString& title)
{
    setMouseTracking(true);
    icon->setPixmap(QPixmap(":/images/edit20x20.png"));
    setWindowIcon(QIcon(":/images/edit20x20.png"));
    setWindowTitle(title);
    caption->setText(title);
}

void NxBookDialog::connectCloseButtons(QPushButton* cancel, QPushButton* close)
{
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

bool NxBookDialog::readBook(int code, QWidget* page)
{
    NxRequestParam param;
    param.code = code;
    param.id = terminalId;
    if (requestBook(param) == 0)
        return true;
    page->setEnabled(false);
    page->setToolTip(unreadTip);
    return false;
}

bool NxBookDialog::storeBook(int code, const std::string& text, const QString& error)
{
    NxRequestParam param;
    param.code = code;
    param.id = terminalId;
    param.text = text;
    const int result = sendBook(param);
    if (result == NxUnanswered::NoAnswer) {
        // Nothing of the dialog is read again: the change is only said to be unknown.
        NxUnanswered::tellUnknown();
        return false;
    }
    if (result != 0) {
        NxModal::message(error, 1, NxTipsInfo::tipsText());
        return false;
    }
    return true;
}

void NxBookDialog::forEachMicCandidate(std::optional<int> exceptMic,
                                       const std::function<void(const NxBaseTerminal&)>& add)
{
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        add(m);
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        add(m);
    NxMicListMgr* mics = NxMicListMgr::instance();
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& m : *list) {
            if (m.terminalId != exceptMic)
                add(m);
        }
        mics->unlock();
    }
}

QList<NxSsTask> NxBookDialog::soundSourceTasks()
{
    QList<NxSsTask> tasks;
    for (const NxSsTask& task : NxSsTaskDataMgr::instance()->getTaskList()) {
        if (task.kind == 1)
            tasks << task;
    }
    return tasks;
}

Qt::CheckState NxBookDialog::bookState(const QList<NxBookItem>& book, int id)
{
    return nxBookHolds(book, id) ? Qt::Checked : Qt::Unchecked;
}

std::string NxBookDialog::checkedItemsText(const QTableWidget* table, int typeColumn,
                                           const std::function<std::string(const std::string&)>& typePart)
{
    QList<std::string> items;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* name = table->item(row, 0);
        if (!name || name->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* type = table->item(row, typeColumn);
        const std::string typeText = type ? type->text().toStdString() : std::string();
        items << typePart(typeText) + "_" + std::to_string(name->data(Qt::UserRole).toInt());
    }
    return nxJoinItems(items);
}

std::string NxBookDialog::checkedIdsText(const QTableWidget* table)
{
    QList<std::string> items;
    for (int id : nxCheckedIds(table))
        items << std::to_string(id);
    return nxJoinItems(items);
}

void NxBookDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxBookDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxBookDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
