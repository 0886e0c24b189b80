#include "ui/tasks/NxTimerTaskMgrForm.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxSchemeListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/QtSchemeInfo.h"
#include "ui_fTaskInfoForm.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Scheme kind of the timer tasks' schemes.
const int playSchemeKind = 0;

bool findPlayScheme(int id, NxScheme& out)
{
    return NxViewCtrCenter::instance() && NxSchemeListMgr::instance()->findScheme(id, playSchemeKind, out);
}

} // namespace

NxTimerTaskMgrForm::NxTimerTaskMgrForm(int taskType)
    : NxBaseTaskMgrForm(nullptr)
{
    setObjectName(QStringLiteral("NxTimerTaskMgrForm"));
    m_pageKind = taskType;
    initSchemePane();
    connectSignals();
    slot_showTaskList();
    ui->fTaskTableWidget->hideColumn(ColNumber);
}

NxTimerTaskMgrForm::~NxTimerTaskMgrForm() = default;

void NxTimerTaskMgrForm::initSchemePane()
{
    m_schemePane = new QtSchemeInfo(this, playSchemeKind);
    ui->fSchemeLayout->addWidget(m_schemePane);
    setupTexts();
    // The constructor fills the table for this scheme once the signals are connected.
    m_schemeId = 1;
    showSchemeName(1);
}

void NxTimerTaskMgrForm::connectSignals()
{
    connectPageSignals(true);
    connect(m_schemePane, &QtSchemeInfo::showTaskInfo, this,
            static_cast<void (NxTimerTaskMgrForm::*)(int)>(&NxTimerTaskMgrForm::slot_showTaskList));
    if (m_pageKind != 4)
        connectRowClicks();
    // A rename shows at once; a scheme that goes takes the page's list, label and New with it
    // until the operator chooses another scheme in the pane.
    NxQtViewCtrl* ctrl = NxViewCtrCenter::instance() ? NxSchemeListMgr::instance()->getViewCtrl(playSchemeKind) : nullptr;
    if (NxQtViewSignal* sig = ctrl ? ctrl->signalObject() : nullptr) {
        connect(sig, &NxQtViewSignal::updateTerminal, this, [this](int id) {
            if (id == m_schemeId)
                showSchemeName(id);
        });
        connect(sig, &NxQtViewSignal::delTerminal, this, [this](int id) {
            if (id == m_schemeId)
                leaveGoneScheme();
        });
        // A list read again that keeps the listed scheme announces nothing: its name may have
        // changed all the same.
        connect(sig, &NxQtViewSignal::haveTerminals, this, [this] {
            showSchemeName(m_schemeId);
            updateNewButton();
        });
    }
    updateNewButton();
}

void NxTimerTaskMgrForm::setupTexts()
{
    if (m_pageKind == 4)
        showAsOutsideTaskPage();
}

void NxTimerTaskMgrForm::setSchemeLabel(const QString& name)
{
    // The form's label ignores its text's size and takes the room it has up to its maximum
    // width, so the buttons after it stay where they are whatever the name says; a longer name
    // is elided.
    QLabel* label = ui->fSchemeNameText;
    const int width = label->maximumWidth();
    NxPeerText::setElided(label, name);
    label->setMaximumWidth(width);
}

bool NxTimerTaskMgrForm::showSchemeName(int id)
{
    NxScheme scheme;
    if (!findPlayScheme(id, scheme))
        return false;
    setSchemeLabel(QString::fromLocal8Bit(scheme.name.c_str()));
    return true;
}

bool NxTimerTaskMgrForm::updateNewButton()
{
    NxScheme scheme;
    const bool held = findPlayScheme(m_schemeId, scheme);
    ui->fNewBtn->setEnabled(held);
    return held;
}

void NxTimerTaskMgrForm::leaveGoneScheme()
{
    if (updateNewButton())
        return;
    // No scheme followed the one the page lists: it is neither named nor listed any more.
    setSchemeLabel(QString());
    clearTable();
}

void NxTimerTaskMgrForm::slot_showTaskList()
{
    if (m_schemeId == -1)
        return;
    fillTable([this] { ui->fTaskTableWidget->sortItems(ColStart, Qt::AscendingOrder); });
}

void NxTimerTaskMgrForm::slot_showTaskList(int sch_id)
{
    // The pane sends -1 when it has no scheme: the table and the label stay as they are.
    m_schemeId = sch_id;
    slot_showTaskList();
    showSchemeName(sch_id);
    updateNewButton();
}

void NxTimerTaskMgrForm::slot_addClicked()
{
    // A task goes only into a scheme the server holds.
    NxScheme scheme;
    if (findPlayScheme(m_schemeId, scheme))
        addInTimerEditor(tr("Add Error!"));
}

void NxTimerTaskMgrForm::slot_editClicked()
{
    editInTimerEditor(tr("Task is runnig, it is not editable!"), tr("Edit Error!"));
}

void NxTimerTaskMgrForm::slot_startTaskClicked()
{
    NxScheme scheme;
    if (!findPlayScheme(m_schemeId, scheme))
        return;
    if (scheme.enable == 0) {
        NxModal::message(QStringLiteral("方案已禁用!"), 1, NxTipsInfo::tipsText());
        return;
    }
    startOrStopTask(true);
}
