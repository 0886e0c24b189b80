#include "ui/tasks/QtSchemePropertyDialog.h"

#include "model/devices/NxViewCtrCenter.h"
#include "model/devices/NxViewCtrl.h"
#include "model/services/NxSchemeListMgr.h"
#include "ui/base/NxAddedRecord.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxFieldMerge.h"
#include "ui/base/NxLateChange.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"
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

void tell(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
}

// True when the send was done; otherwise its result is told (a time-out also reads the list
// again) and the dialog stays open with what was typed.
bool sent(int result, const QString& errorText, const std::function<int()>& reread)
{
    if (result == 0)
        return true;
    NxUnanswered::tell(result, errorText, [&reread] { reread(); });
    return false;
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

bool QtSchemePropertyDialog::sendChange(NxSchemeListMgr* cache, int kind, const NxScheme& base, const NxScheme& mine,
                                        NxDialogChange& change, NxLateChange& late, const QString& errorText,
                                        const std::function<int()>& reread)
{
    // The scheme as the server holds it now: no notice of another console's change reaches this
    // console. Without the list nothing is sent; the dialog keeps what was typed.
    const int read = reread();
    if (read == NxUnanswered::NoAnswer) {
        tell(NxUnanswered::listText());
        return false;
    }
    if (read != 0) {
        tell(QtSchemeInfo::unreadText());
        return false;
    }
    NxScheme merged;
    if (!cache->findScheme(base.id, kind, merged)) {
        tell(NxDeletedWatch::deletedText());
        return true;
    }
    const NxScheme current = merged;
    NxFieldMerge merge;
    merge.field(tr("Name"), base.name, mine.name, merged.name);
    merge.field(tr("Comment"), base.comment, mine.comment, merged.comment);
    if (!merge.resolve())
        return false;
    // The server holds the operator's texts already (an earlier send whose answer did not come,
    // or another console typed the same): nothing more to send.
    if (merged.name == current.name && merged.comment == current.comment)
        return true;
    int cseq = -1;
    const int result = change.run([&] { return cache->modScheme(merged, kind, &cseq); }, {});
    late.follow(cseq, NxLateChange::refusedChangeText(QString::fromLocal8Bit(merged.name.c_str())));
    return sent(result, errorText, reread);
}

void QtSchemePropertyDialog::addScheme(QtSchemeInfo* pane, int kind, const QString& errorText,
                                       const std::function<int()>& reread)
{
    NxSchemeListMgr* cache = schemeCache();
    QtSchemePropertyDialog dialog(pane);
    dialog.initNew();
    // Only a scheme that holds every field the add sent is the one it made: another console's
    // scheme of the same name is not the operator's.
    const auto holdsSent = [](const NxScheme& held, const NxScheme& sent) {
        return held.name == sent.name && held.comment == sent.comment;
    };
    NxAddedRecord<NxScheme> added;
    // The add was made as a late success told: the scheme it made is looked for at once.
    bool madeLate = false;
    // Set once the add is known made: the dialog then changes that scheme.
    bool changesAdded = false;
    NxDialogChange change;
    NxLateChange late(&change, &dialog);
    connect(&late, &NxLateChange::settled, &dialog, [&](int result) {
        if (changesAdded)
            return;
        if (result != 0) {
            added.forget();
            return;
        }
        madeLate = true;
        added.find(schemesOf(cache, kind), holdsSent);
    });
    dialog.setCommit([&] {
        NxScheme typed;
        typed.name = dialog.getSchemeName();
        typed.comment = dialog.getSchemeComment();
        typed.id = -1;
        added.countBefore(schemesOf(cache, kind));
        if (!changesAdded && change.unanswered()) {
            if (added.find(schemesOf(cache, kind), holdsSent)) {
                changesAdded = true;
            } else if (madeLate) {
                // Made, but no scheme holds what it sent: adding it again would make a second one.
                tell(NxDeletedWatch::deletedText());
                return true;
            }
        }
        // The scheme the add made takes the operator's further changes, over what the server
        // holds now.
        if (changesAdded && cache) {
            const NxScheme base = added.base();
            NxScheme mine = base;
            mine.name = typed.name;
            mine.comment = typed.comment;
            // Nothing typed since the add: nothing to send.
            if (mine.name == base.name && mine.comment == base.comment)
                return true;
            return sendChange(cache, kind, base, mine, change, late, errorText, reread);
        }
        int cseq = -1;
        const int result = change.run(
            [&] {
                NxScheme sent = typed;
                added.sent(typed);
                return cache ? cache->addScheme(sent, kind, &cseq) : -1;
            },
            {});
        late.follow(cseq, NxLateChange::refusedAddText(QString::fromLocal8Bit(typed.name.c_str())));
        return sent(result, errorText, reread);
    });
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
    // A scheme the server deletes while the dialog is open is not sent again: that would bring
    // it back.
    NxDeletedWatch* deleted = new NxDeletedWatch(&dialog, scheme.id);
    if (NxQtViewCtrl* ctrl = cache->getViewCtrl(kind)) {
        if (NxQtViewSignal* sig = ctrl->signalObject())
            deleted->watchRecord(sig, &NxQtViewSignal::delTerminal);
    }
    NxDialogChange change;
    NxLateChange late(&change, &dialog);
    dialog.setCommit([&] {
        if (deleted->refuseDeleted())
            return true;
        NxScheme mine = scheme;
        mine.name = dialog.getSchemeName();
        mine.comment = dialog.getSchemeComment();
        // Unchanged texts send nothing.
        if (mine.name == scheme.name && mine.comment == scheme.comment)
            return true;
        return sendChange(cache, kind, scheme, mine, change, late, errorText, reread);
    });
    NxModal::exec(dialog);
}
