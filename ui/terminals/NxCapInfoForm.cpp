#include "ui/terminals/NxCapInfoForm.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxCapListMgr.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/terminals/NxTermMerge.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxSetCapDialog.h"
#include "ui/terminals/NxTerminalPageSupport.h"

#include "ui_fCommonTableForm.h"

#include <cstdio>

namespace {

const char* const Context = "NxCapInfoForm";

const char* const StateTexts[] = {
    QT_TRANSLATE_NOOP("NxCapInfoForm", "Off Line"),
    QT_TRANSLATE_NOOP("NxCapInfoForm", "Idle"),
    QT_TRANSLATE_NOOP("NxCapInfoForm", "Broadcasting"),
};

NxManageCenter* manageCenter()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    return view ? view->manageCenter() : nullptr;
}

} // namespace

NxCapInfoForm::NxCapInfoForm()
    : QWidget(nullptr)
    , ui(new Ui_fCommonTableForm)
    , m_table(*this, *ui)
{
    setObjectName(QStringLiteral("NxCapInfoForm"));
    ui->setupUi(this);

    NxCommonTableLook look;
    look.title = tr("CaptureList");
    look.headers = QStringList{NxTipsInfo::idText(), NxTipsInfo::nameText(), tr("CapVol"), tr("Samplerate"),
                               NxTipsInfo::statusText(), NxTipsInfo::ipText()};
    look.configText = tr("Call Config");
    look.editText = tr("Attributes");
    m_table.applyLook(look);
    // Enabled while a local unit is selected.
    ui->fEditBtn->setEnabled(false);

    NxCapListMgr* cache = NxCapListMgr::instance();
    m_table.readFrom(cache);
    m_table.cells = [](const NxCap& cap) {
        return QStringList{QString::number(cap.terminalId), localToQString(cap.name.c_str()),
                           QString::number(cap.capVol), sampleRateText(cap.capSamplerate),
                           stateText(cap.status), QString::fromStdString(cap.ip)};
    };
    // Column 0 is the id: the name is column 1.
    m_table.nameColumn = 1;
    m_table.remove = [cache](const NxCap& cap) { return cache->delCap(manageCenter(), cap); };
    m_table.removeRowWhenDone = true;
    m_table.reread = [cache] { cache->requestList(); };
    m_table.offLine = [](const NxCap& cap) { return nxDrawnOffLine(&stateText, cap.status); };
    m_table.deleteErrorText = tr("Delete Error!");

    registerView();
    connect(ui->fCommonTableWidget, &QTableWidget::itemSelectionChanged, this, &NxCapInfoForm::capTableSelected);
    connect(ui->fCommonTableWidget, &QTableWidget::cellDoubleClicked, this, &NxCapInfoForm::slot_setNameClicked);
    connect(ui->fEditBtn, &QPushButton::clicked, this, &NxCapInfoForm::slot_setNameClicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxCapInfoForm::delClicked);

    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    if (view && !cache->hasList())
        view->requestCapList();
    visitList(*cache, [cache] { cache->requestList(); },
              tr("The capture unit list could not be read from the server!"));
    showCaps();
}

NxCapInfoForm::~NxCapInfoForm() = default;

// Kind 1 (unit added) is not registered: a new unit comes as a change of an id without a row.
void NxCapInfoForm::registerView()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    NxViewConnector* connector = view ? view->viewConnector() : nullptr;
    if (!connector)
        return;
    const std::pair<int, const char*> texts[] = {
        {0, "1showCaps()"}, {2, "1delCap(int )"}, {3, "1updateCap(int )"}};
    for (const auto& slot : texts) {
        NxViewConnectRequest request;
        request.kind = slot.first;
        request.receiver = this;
        snprintf(request.slot, sizeof request.slot, "%s", slot.second);
        connector->connectView(request);
    }
}

QWidget* NxCapInfoForm::widget()
{
    return this;
}

QTableWidget* NxCapInfoForm::tableWidget()
{
    return ui->fCommonTableWidget;
}

QString NxCapInfoForm::sampleRateText(int rate)
{
    switch (rate) {
    case 24000:
        return tr("Medium ");
    case 32000:
        return tr("Advanced");
    default:
        return tr("General");
    }
}

QString NxCapInfoForm::stateText(int state)
{
    return nxLookupText(Context, StateTexts, state, StateTexts[0]);
}

void NxCapInfoForm::showCaps()
{
    m_table.refill();
}

void NxCapInfoForm::delCap(int id)
{
    m_table.removal(id);
}

void NxCapInfoForm::updateCap(int id)
{
    m_table.change(id);
}

void NxCapInfoForm::updateRow(int row, int id)
{
    m_table.updateRow(row, id);
}

void NxCapInfoForm::capTableSelected()
{
    // Off while no row is selected: a removal or a refill leaves a current row nobody chose.
    const int id = m_table.selectedId();
    ui->fEditBtn->setEnabled(id != -1 && isLocalTerminalId(id));
}

void NxCapInfoForm::slot_setNameClicked()
{
    const int id = m_table.selectedId();
    NxCap cap;
    if (id == -1 || !NxCapListMgr::instance()->getCap(id, cap))
        return;
    NxSetCapDialog dialog;
    dialog.setCap(&cap);
    NxCapListMgr* cache = NxCapListMgr::instance();
    auto* watch = new NxDeletedWatch(&dialog, id);
    // The capture cache announces a removal through its view signals.
    if (NxQtViewSignal* signal = cache->viewCtrl() ? cache->viewCtrl()->signalObject() : nullptr)
        watch->watchRecord(signal, &NxQtViewSignal::delTerminal);
    // The typed values go onto the unit as the server holds it when the OK sends; a value the
    // dialog cannot show (a sample rate it offers no button for) reads the same at opening and
    // at OK and keeps the server's. A refused change leaves the row as it was and keeps the
    // dialog open as it was typed.
    const NxCap opening = cap;
    NxRecordEdit<NxCap> edit(opening);
    NxTermMerge::fields(edit);
    edit.setWatch(watch);
    edit.setCurrentHeld([cache, id](NxCap& out) { return cache->getCap(id, out); });
    edit.setSend([cache](NxCap& sent, int* cseq) { return cache->modCap(manageCenter(), sent, cseq); });
    edit.followAnswers();
    edit.setRefusedText(tr("Setting Error!"));
    edit.setReread([cache] { cache->requestCapList(); });
    edit.setName([](const NxCap& c) { return localToQString(c.name.c_str()); });
    // What the dialog's widgets show, read as its OK reads them into the record it was given.
    const auto shown = [&] {
        cap = opening;
        dialog.readInto();
        return cap;
    };
    edit.opened(shown());
    dialog.setCommit([&] { return edit.commit(dialog, shown()); });
    if (NxModal::exec(dialog))
        updateRowById(id);
}

void NxCapInfoForm::delClicked()
{
    m_table.deleteSelected();
}

void NxCapInfoForm::tcpModeClicked()
{
}
