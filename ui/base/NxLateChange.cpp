#include "ui/base/NxLateChange.h"

#include "core/NxChangeAnswers.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"

#include <QSet>

namespace {
// The late answers a dialog spoke for: a refusal it told, or an unanswered send it made again
// (its OK then settled the change by a newer send). A page that hears of one tells nothing.
QSet<int>& toldRefusals()
{
    static QSet<int> told;
    return told;
}
} // namespace

NxLateChange::NxLateChange(NxDialogChange* change, QObject* parent)
    : QObject(parent)
    , m_change(change)
{
    // Queued: the answers are reported on the receive thread.
    connect(NxChangeAnswers::instance(), &NxChangeAnswers::answered, this, &NxLateChange::answered,
            Qt::QueuedConnection);
}

void NxLateChange::follow(int cseq, const QString& refusedText)
{
    if (m_cseq >= 0 && m_cseq != cseq)
        toldRefusals().insert(m_cseq);
    m_cseq = m_change && m_change->unanswered() ? cseq : -1;
    m_refusedText = refusedText;
}

void NxLateChange::answered(int cseq, int result)
{
    if (cseq < 0 || cseq != m_cseq)
        return;
    m_cseq = -1;
    m_change->lateAnswer(result);
    // Before the box, whose loop may bring further notices: the dialog takes the answer first.
    emit settled(result);
    if (result != 0) {
        toldRefusals().insert(cseq);
        NxModal::message(m_refusedText, 1, NxTipsInfo::tipsText());
    }
}

bool NxLateChange::takeTold(int cseq)
{
    return toldRefusals().remove(cseq);
}

QString NxLateChange::refusedAddText(const QString& name)
{
    return tr("The server refused to add \"%1\" after all. OK sends it again.").arg(NxPeerText::cellText(name));
}

QString NxLateChange::refusedChangeText(const QString& name)
{
    return tr("The server refused the change of \"%1\" after all. OK sends it again.")
        .arg(NxPeerText::cellText(name));
}
