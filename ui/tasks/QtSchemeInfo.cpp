#include "ui/tasks/QtSchemeInfo.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxSchemeListMgr.h"
#include "ui/base/NxEdit.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxLateTell.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"
#include "ui/tasks/QtSchemePropertyDialog.h"
#include "ui_QtSchemeInfo.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

namespace {

const char* const kindTips[] = {
    QT_TRANSLATE_NOOP("QtSchemeInfo", "Play Task"),
    QT_TRANSLATE_NOOP("QtSchemeInfo", "Amp Task"),
    QT_TRANSLATE_NOOP("QtSchemeInfo", "Power Task"),
    QT_TRANSLATE_NOOP("QtSchemeInfo", "Volume Task"),
};

// The scheme cache, or null while no view centre exists (then the pane sends nothing).
NxSchemeListMgr* schemeCache()
{
    return NxViewCtrCenter::instance() ? NxSchemeListMgr::instance() : nullptr;
}

void message(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
}

void message(const char* text)
{
    message(QString::fromUtf8(text));
}

} // namespace

NxSchemeViewCtrl::NxSchemeViewCtrl(QTableWidget* table)
    : QObject(nullptr)
    , NxDataViewCtrl(table)
{
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void NxSchemeViewCtrl::showSchemeList(const QList<NxScheme>& list)
{
    m_table.clear();
    for (const NxScheme& scheme : list)
        addSchemeRow(scheme);
    if (m_table.table->rowCount() > 0)
        m_table.table->selectRow(0);
}

void NxSchemeViewCtrl::addSchemeRow(const NxScheme& scheme)
{
    m_table.appendRow();
    setSchemeRow(m_table.table->rowCount() - 1, scheme);
}

void NxSchemeViewCtrl::updateSchemeRow(const NxScheme& scheme)
{
    const int row = rowOfId(scheme.id);
    if (row >= 0)
        setSchemeRow(row, scheme);
}

void NxSchemeViewCtrl::delSchemeRow(int id)
{
    const int row = rowOfId(id);
    if (row >= 0)
        m_table.removeRow(row);
}

void NxSchemeViewCtrl::setSchemeRow(int row, const NxScheme& scheme)
{
    m_table.setItemText(row, 0, QString::fromLocal8Bit(scheme.name.c_str()));
    setRowId(row, scheme.id);
    m_table.setItemText(row, 1, scheme.enable == 1 ? QStringLiteral("启用") : QStringLiteral("禁用"));
    m_table.setItemText(row, 2, QString::fromLocal8Bit(scheme.comment.c_str()));
}

QtSchemeInfo::QtSchemeInfo(QWidget* parent, int kind)
    : QWidget(parent)
    , ui(new Ui::QtSchemeInfo)
    , m_kind(kind)
{
    ui->setupUi(this);
    ui->fLblSchemeTip->setText(kindTipText(kind));
    ui->fLblSchemeTip->hide();
    m_view.reset(new NxSchemeViewCtrl(ui->fTblSchemeList));
    connectSignals();

    NxSchemeListMgr* cache = schemeCache();
    if (!cache)
        return;
    // Without a list the cache asks the server, whose answer draws the table. A list that is
    // already held is drawn at once, or the pane would stay empty until the next list.
    if (cache->getSchemeList(kind)) {
        cache->unlock();
        showScheme();
    }
    nxOnVisit(this, [this] { visit(); });
    // A late refusal is told once, whichever pane hears it.
    static QPointer<QObject> lateTeller;
    nxConnectOnce(lateTeller, [cache](QObject* context) {
        connect(
            cache->lateSignal(), &NxSchemeLateSignal::refusedLate, context,
            [](int, int refused, const QString& name, int cseq) {
                // A dialog that kept the change has told it already, with what its OK does now.
                if (!NxEdit::takeTold(cseq))
                    message(lateRefusalText(refused, name));
            },
            Qt::QueuedConnection);
    });
}

void QtSchemeInfo::visit()
{
    NxSchemeListMgr* cache = schemeCache();
    NxListAskState* asked = cache ? cache->askState(m_kind) : nullptr;
    if (asked)
        nxVisitReadingList(*asked, [this] { readSchemesAgain(); }, unreadText());
}

QString QtSchemeInfo::lateRefusalText(int refused, const QString& name)
{
    switch (refused) {
    case NxSchemeLateSignal::RefusedAdd:
        return tr("The late answer has come: the server refused to add the scheme \"%1\".").arg(name);
    case NxSchemeLateSignal::RefusedEnable:
        return tr("The late answer has come: the server refused to enable the scheme \"%1\".").arg(name);
    case NxSchemeLateSignal::RefusedDisable:
        return tr("The late answer has come: the server refused to disable the scheme \"%1\".").arg(name);
    case NxSchemeLateSignal::RefusedDelete:
        return tr("The late answer has come: the server refused to delete the scheme \"%1\".").arg(name);
    default:
        return tr("The late answer has come: the server refused the change of the scheme \"%1\".").arg(name);
    }
}

QString QtSchemeInfo::unreadText()
{
    return tr("The scheme list could not be read from the server!");
}

QtSchemeInfo::~QtSchemeInfo() = default;

QString QtSchemeInfo::kindTipText(int kind)
{
    return tr(kind >= 0 && kind <= 3 ? kindTips[kind] : kindTips[0]);
}

void QtSchemeInfo::connectSignals()
{
    if (NxSchemeListMgr* cache = schemeCache()) {
        NxQtViewCtrl* ctrl = cache->getViewCtrl(m_kind);
        if (NxQtViewSignal* sig = ctrl ? ctrl->signalObject() : nullptr) {
            connect(sig, &NxQtViewSignal::haveTerminals, this, &QtSchemeInfo::showScheme);
            connect(sig, &NxQtViewSignal::addTerminal, this, &QtSchemeInfo::addScheme);
            connect(sig, &NxQtViewSignal::delTerminal, this, &QtSchemeInfo::deleteScheme);
            connect(sig, &NxQtViewSignal::updateTerminal, this, &QtSchemeInfo::updateScheme);
        }
    }
    connect(ui->fSchNewBtn, &QPushButton::clicked, this, &QtSchemeInfo::addSchemeClicked);
    connect(ui->fSchDelBtn, &QPushButton::clicked, this, &QtSchemeInfo::delSchemeClicked);
    connect(ui->fSchEditBtn, &QPushButton::clicked, this, &QtSchemeInfo::editSchemeClicked);
    connect(ui->fSchEnableBtn, &QPushButton::clicked, this, &QtSchemeInfo::startOrStopSchemeClicked);
    connect(ui->fTblSchemeList, &QTableWidget::cellDoubleClicked, this, &QtSchemeInfo::editSchemeClicked);
    connect(ui->fTblSchemeList, &QTableWidget::cellClicked, this, &QtSchemeInfo::showTask);
}

int QtSchemeInfo::currentSchemeId()
{
    const int row = NxTableHelper::selectedCurrentRow(ui->fTblSchemeList);
    return row < 0 ? -1 : m_view->idAtRow(row);
}

bool QtSchemeInfo::currentScheme(NxScheme& out)
{
    NxSchemeListMgr* cache = schemeCache();
    const int id = currentSchemeId();
    return cache && id != -1 && cache->findScheme(id, m_kind, out);
}

void QtSchemeInfo::showScheme()
{
    NxSchemeListMgr* cache = schemeCache();
    QList<NxScheme> list;
    bool held = false;
    if (cache) {
        // Copied under the lock; nothing of the cache's list is used after unlock().
        if (QList<NxScheme>* locked = cache->getSchemeList(m_kind)) {
            list = *locked;
            held = true;
            cache->unlock();
        }
    }
    // A list read again keeps the scheme the operator has chosen (by now: a click while the list
    // was on its way counts); any list that comes ends the keeping.
    const int chosen = currentSchemeId();
    const int kept = m_keepId < 0 ? -1 : chosen >= 0 ? chosen : m_keepId;
    // Each read asked again brings one list; the keeping ends with the last of them.
    if (m_keepReads > 1) {
        --m_keepReads;
        m_keepId = kept;
    } else {
        m_keepReads = 0;
        m_keepId = -1;
    }
    if (!held || list.isEmpty()) {
        announce(-1);
        return;
    }
    m_view->showSchemeList(list);
    const int keptRow = kept >= 0 ? m_view->rowOfId(kept) : -1;
    if (keptRow >= 0) {
        ui->fTblSchemeList->setCurrentCell(keptRow, 0);
        ui->fTblSchemeList->selectRow(keptRow);
        // The owner already shows the kept scheme when it was the last one announced.
        if (kept != m_announced)
            announce(kept);
        return;
    }
    announce(list.first().id);
    ui->fTblSchemeList->selectRow(0);
}

void QtSchemeInfo::announce(int id)
{
    m_announced = id;
    emit showTaskInfo(id);
}

void QtSchemeInfo::showTask()
{
    announce(currentSchemeId());
}

void QtSchemeInfo::addScheme(int id)
{
    NxSchemeListMgr* cache = schemeCache();
    NxScheme scheme;
    if (!cache || !cache->findScheme(id, m_kind, scheme))
        return;
    // The add answer and a change notice may both report a new scheme: draw it once.
    if (m_view->rowOfId(id) >= 0)
        m_view->updateSchemeRow(scheme);
    else
        m_view->addSchemeRow(scheme);
}

void QtSchemeInfo::updateScheme(int id)
{
    NxSchemeListMgr* cache = schemeCache();
    NxScheme scheme;
    if (cache && cache->findScheme(id, m_kind, scheme))
        m_view->updateSchemeRow(scheme);
}

void QtSchemeInfo::deleteScheme(int id)
{
    // No other scheme becomes selected or announced: the operator chooses the next one.
    m_view->delSchemeRow(id);
}

int QtSchemeInfo::readSchemesAgain()
{
    NxSchemeListMgr* cache = schemeCache();
    if (!cache)
        return -1;
    m_keepId = currentSchemeId();
    // Counted before the ask: its list may be drawn inside the ask's wait. Only an answered read
    // is sure to redraw the pane; an unanswered one keeps the choice for its late list, if any.
    ++m_keepReads;
    const int result = cache->requestSchemeList(m_kind);
    if (result != 0 && m_keepReads > 0)
        --m_keepReads;
    return result;
}

void QtSchemeInfo::addSchemeClicked()
{
    QtSchemePropertyDialog::addScheme(this, m_kind, QStringLiteral("方案添加失败!"), [this] { return readSchemesAgain(); });
}

void QtSchemeInfo::editSchemeClicked()
{
    NxScheme scheme;
    if (currentScheme(scheme))
        QtSchemePropertyDialog::editScheme(this, scheme, m_kind, tr("Setting Error!"), [this] { return readSchemesAgain(); });
}

void QtSchemeInfo::delSchemeClicked()
{
    NxSchemeListMgr* cache = schemeCache();
    NxScheme scheme;
    if (!currentScheme(scheme))
        return;
    const int id = scheme.id;
    // The default scheme cannot be deleted.
    if (id == 1) {
        message("默认方案不可以删除！");
        return;
    }
    if (NxModal::message(QStringLiteral("确认删除方案？"), 1, NxTipsInfo::tipsText()) != 1)
        return;
    switch (cache->delScheme(scheme, m_kind)) {
    case 0:
        cache->onSchemeDeleted(id, m_kind);
        m_view->delSchemeRow(id);
        break;
    case 1:
        message("删除方案失败，如有任务请先删除!");
        break;
    case NxUnanswered::NoAnswer:
        // The delete may have been made: the list is read again.
        message("等待超时!");
        readSchemesAgain();
        break;
    default:
        break;
    }
}

void QtSchemeInfo::startOrStopSchemeClicked()
{
    NxSchemeListMgr* cache = schemeCache();
    NxScheme shown;
    if (!currentScheme(shown))
        return;
    const int kind = m_kind;
    // The toggle sends the whole scheme: the flag over the scheme as the server holds it now,
    // read again (no notice tells this console of another console's rename).
    NxRecordEdit<NxScheme> edit(shown);
    edit.field(tr("State"), &NxScheme::enable, [](int enable) {
        return enable == 1 ? QStringLiteral("启用") : QStringLiteral("禁用");
    });
    edit.setName([](const NxScheme& s) { return QString::fromLocal8Bit(s.name.c_str()); });
    QtSchemePropertyDialog::readAgainFrom(edit, kind, [this] { return readSchemesAgain(); });
    // The cache sends the record with its flag inverted and stores the new flag only once the
    // server has agreed; a refusal leaves the cached scheme as it was.
    edit.setSend([cache, kind](NxScheme& sent, int*) {
        NxScheme request = sent;
        request.enable = sent.enable == 1 ? 0 : 1;
        return cache->switchScheme(request, kind);
    });
    edit.setRefusedText(tr("Setting Error!"));
    edit.setReread([this] { readSchemesAgain(); });
    edit.opened(shown);
    edit.act([](NxScheme& scheme) { scheme.enable = scheme.enable == 1 ? 0 : 1; });
}
