#include "ui/tasks/QtSchemePropertyDialog.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxSchemeListMgr.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/QtSchemeInfo.h"
#include "ui_SchemePropertyDialog.h"

namespace {

NxSchemeListMgr* schemeCache()
{
    return NxViewCtrCenter::instance() ? NxSchemeListMgr::instance() : nullptr;
}

// A copy of the held list of that kind; empty while the cache has none.
QList<NxScheme> schemesOf(NxSchemeListMgr* cache, int kind)
{
    QList<NxScheme> list;
    // Copied under the lock; nothing of the cache's list is used after unlock().
    if (QList<NxScheme>* held = cache ? cache->getSchemeList(kind) : nullptr) {
        list = *held;
        cache->unlock();
    }
    return list;
}

} // namespace

QtSchemePropertyDialog::QtSchemePropertyDialog(QtSchemeInfo* parent)
    : ShadowWidget<QDialog>(parent)
    , ui(new Ui::SchemePropertyDialog)
    , drag(this)
{
    ui->setupUi(this);
    connect(ui->fOkButton, &QPushButton::clicked, this, &QtSchemePropertyDialog::accept);
    connect(ui->fCancelButton, &QPushButton::clicked, this, &QtSchemePropertyDialog::reject);
    connect(ui->fCloseBtn, &QPushButton::clicked, this, &QtSchemePropertyDialog::reject);
    ui->fSchemeNameLe->setMaxLength(32);
    ui->fSchemeCommentLe->setMaxLength(64);
}

QtSchemePropertyDialog::~QtSchemePropertyDialog() = default;

void QtSchemePropertyDialog::initNew()
{
}

void QtSchemePropertyDialog::setSchemeText(const QString& name, const QString& comment)
{
    if (!name.isEmpty())
        ui->fSchemeNameLe->setText(name);
    if (!comment.isEmpty())
        ui->fSchemeCommentLe->setText(comment);
}

std::string QtSchemePropertyDialog::getSchemeName() const
{
    return ui->fSchemeNameLe->text().toLocal8Bit().toStdString();
}

std::string QtSchemePropertyDialog::getSchemeComment() const
{
    return ui->fSchemeCommentLe->text().toLocal8Bit().toStdString();
}

void QtSchemePropertyDialog::submit_btn_click()
{
    accept();
}

void QtSchemePropertyDialog::accept()
{
    if (ui->fSchemeNameLe->text().isEmpty()) {
        NxModal::message(QStringLiteral("方案名称不可以空!"), 1, NxTipsInfo::tipsText());
        return;
    }
    if (m_commit && !m_commit())
        return;
    QDialog::accept();
}

void QtSchemePropertyDialog::reject()
{
    QDialog::reject();
}

void QtSchemePropertyDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void QtSchemePropertyDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void QtSchemePropertyDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}

void QtSchemePropertyDialog::stateFields(NxRecordEdit<NxScheme>& edit)
{
    edit.field(tr("Name"), &NxScheme::name);
    edit.field(tr("Comment"), &NxScheme::comment);
    edit.setName([](const NxScheme& s) { return QString::fromLocal8Bit(s.name.c_str()); });
}

NxScheme QtSchemePropertyDialog::typed(const NxScheme& base) const
{
    NxScheme mine = base;
    mine.name = getSchemeName();
    mine.comment = getSchemeComment();
    return mine;
}

void QtSchemePropertyDialog::readAgainFrom(NxRecordEdit<NxScheme>& edit, int kind, const std::function<int()>& reread)
{
    // No notice of another console's change of a scheme reaches this console: the list is read
    // again before the merge. A read that fails (refused, late, an answer that is no list) gives
    // the scheme the console holds, which the edit sends over only on the operator's word.
    edit.setReadAgain([kind, reread](NxScheme& out) {
        NxSchemeListMgr* cache = schemeCache();
        if (!cache)
            return NxEdit::Unread;
        const unsigned listsBefore = cache->listsRead();
        const int read = reread();
        NxScheme held;
        const bool found = cache->findScheme(out.id, kind, held);
        if (found)
            out = held;
        // An answer that is no list of schemes leaves the cache as it was: no read either.
        if (read != 0 || cache->listsRead() == listsBefore)
            return NxEdit::Unread;
        return found ? NxEdit::Holds : NxEdit::Deleted;
    });
    edit.setCurrent([kind](NxScheme& out) {
        NxSchemeListMgr* cache = schemeCache();
        NxScheme held;
        if (!cache)
            return NxEdit::Unread;
        if (!cache->findScheme(out.id, kind, held))
            return NxEdit::Deleted;
        out = held;
        return NxEdit::Holds;
    });
}

void QtSchemePropertyDialog::addScheme(QtSchemeInfo* pane, int kind, const QString& errorText,
                                       const std::function<int()>& reread)
{
    NxSchemeListMgr* cache = schemeCache();
    QtSchemePropertyDialog dialog(pane);
    dialog.initNew();
    NxScheme blank;
    blank.id = -1;
    NxRecordEdit<NxScheme> edit(blank, true);
    stateFields(edit);
    // Once the add is made, further OKs change the scheme it made.
    readAgainFrom(edit, kind, reread);
    edit.setSend([&edit, cache, kind](NxScheme& sent, int* cseq) {
        if (!cache)
            return -1;
        if (!edit.adding())
            return cache->modScheme(sent, kind, cseq);
        NxScheme request = sent;
        return cache->addScheme(request, kind, cseq);
    });
    edit.followAnswers();
    edit.setReread([&reread] { reread(); });
    // The schemes of the kind, among which the edit finds the one an unanswered add made, as
    // the notices of the list bring it.
    edit.setListed([cache, kind] {
        NxRecordEdit<NxScheme>::Listed listed;
        for (const NxScheme& held : schemesOf(cache, kind))
            listed.emplace_back(held.id, held);
        return listed;
    });
    if (NxQtViewCtrl* ctrl = cache ? cache->getViewCtrl(kind) : nullptr) {
        if (NxQtViewSignal* sig = ctrl->signalObject()) {
            edit.lookOn(sig, &NxQtViewSignal::addTerminal);
            edit.lookOn(sig, &NxQtViewSignal::updateTerminal);
            edit.lookOn(sig, &NxQtViewSignal::haveTerminals);
        }
    }
    edit.setRefusedText(errorText);
    const auto shown = [&] { return dialog.typed(edit.base()); };
    edit.opened(shown());
    dialog.setCommit([&] { return edit.commit(dialog, shown()); });
    NxModal::exec(dialog);
}

void QtSchemePropertyDialog::editScheme(QtSchemeInfo* pane, const NxScheme& scheme, int kind, const QString& errorText,
                                        const std::function<int()>& reread)
{
    NxSchemeListMgr* cache = schemeCache();
    if (!cache)
        return;
    QtSchemePropertyDialog dialog(pane);
    dialog.setSchemeText(QString::fromLocal8Bit(scheme.name.c_str()), QString::fromLocal8Bit(scheme.comment.c_str()));
    NxRecordEdit<NxScheme> edit(scheme);
    stateFields(edit);
    // A scheme the server deletes while the dialog is open is not sent again: that would bring
    // it back.
    NxDeletedWatch* deleted = new NxDeletedWatch(&dialog, scheme.id);
    if (NxQtViewCtrl* ctrl = cache->getViewCtrl(kind)) {
        if (NxQtViewSignal* sig = ctrl->signalObject())
            deleted->watchRecord(sig, &NxQtViewSignal::delTerminal);
    }
    edit.setWatch(deleted);
    readAgainFrom(edit, kind, reread);
    edit.setSend([cache, kind](NxScheme& sent, int* cseq) { return cache->modScheme(sent, kind, cseq); });
    edit.followAnswers();
    edit.setReread([&reread] { reread(); });
    edit.setRefusedText(errorText);
    const auto shown = [&] { return dialog.typed(edit.base()); };
    edit.opened(shown());
    dialog.setCommit([&] { return edit.commit(dialog, shown()); });
    NxModal::exec(dialog);
}
