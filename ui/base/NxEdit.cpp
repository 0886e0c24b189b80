#include "ui/base/NxEdit.h"

#include "core/NxChangeAnswers.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"

#include <QSet>

namespace {
// The late answers a dialog spoke for: a refusal it told, or an unanswered send it made again
// (its OK then settled the change by a newer send). A page that hears of one tells nothing.
QSet<int>& toldAnswers()
{
    static QSet<int> told;
    return told;
}
} // namespace

NxEdit::NxEdit(QObject* parent)
    : QObject(parent)
{
}

NxEdit::~NxEdit() = default;

void NxEdit::followAnswers()
{
    if (m_following)
        return;
    m_following = true;
    // Queued: the answers are reported on the receive thread.
    connect(NxChangeAnswers::instance(), &NxChangeAnswers::answered, this, &NxEdit::lateAnswer,
            Qt::QueuedConnection);
}

void NxEdit::pend(int cseq)
{
    unpend();
    m_pending = true;
    m_cseq = cseq;
}

void NxEdit::unpend()
{
    // An older send's answer, when it comes, is this dialog's to speak for: it sent again since.
    if (m_pending && m_cseq >= 0)
        toldAnswers().insert(m_cseq);
    m_pending = false;
    m_cseq = -1;
}

void NxEdit::lateAnswer(int cseq, int result)
{
    if (!m_pending || (cseq != -1 && (cseq < 0 || cseq != m_cseq)))
        return;
    const QString name = pendingName();
    const bool add = pendingAdd();
    const int answered = m_cseq;
    m_pending = false;
    m_cseq = -1;
    // Before the box, whose loop may bring further notices: the edit takes the answer first.
    if (result == 0)
        lateMade();
    else
        lateRefused();
    emit settled(result == 0 ? 0 : 1);
    if (result != 0) {
        if (answered >= 0)
            toldAnswers().insert(answered);
        NxModal::message(add ? refusedAddText(name) : refusedChangeText(name), 1, NxTipsInfo::tipsText());
    }
}

bool NxEdit::ask(const QString& label, const QString& theirs, const QString& mine)
{
    return NxModal::message(conflictText(label, theirs, mine), 3) == 1;
}

bool NxEdit::watchedDeleted() const
{
    return m_watch && m_watch->deleted();
}

bool NxEdit::takeTold(int cseq)
{
    return toldAnswers().remove(cseq);
}

QString NxEdit::conflictText(const QString& label, const QString& theirs, const QString& mine)
{
    // The server's value is a peer's text: shown plain and cut like every other.
    return tr("%1 was changed on the server meanwhile to \"%2\". Replace it with \"%3\"?")
        .arg(label, NxPeerText::cellText(theirs), NxPeerText::cellText(mine));
}

QString NxEdit::unreadText()
{
    return tr("The server's record could not be read again: changes another console made since this console last "
              "read it would be replaced. Send anyway?");
}

QString NxEdit::deletedText()
{
    return NxDeletedWatch::deletedText();
}

QString NxEdit::refusedAddText(const QString& name)
{
    return tr("The server refused to add \"%1\" after all. OK sends it again.").arg(NxPeerText::cellText(name));
}

QString NxEdit::refusedChangeText(const QString& name)
{
    return tr("The server refused the change of \"%1\" after all. OK sends it again.")
        .arg(NxPeerText::cellText(name));
}

QString NxEdit::addAgainText(const QString& name, bool nameStands)
{
    return addAgainText(name, nameStands ? MayBeMade : NoneStands);
}

QString NxEdit::addAgainText(const QString& name, Stands stands)
{
    QString known;
    switch (stands) {
    case NoneStands:
        known = tr("The server holds no record of that name.");
        break;
    case StandsAsSent:
        known = tr("The server holds a record of that name with the values sent, which stood before this add was sent.");
        break;
    case StandsOther:
        known = tr("The server holds a record of that name with other values than were sent.");
        break;
    case MayBeMade:
        known = tr("The server now holds a record of that name, which may be the one it made.");
        break;
    }
    return tr("No answer has come yet to the add of \"%1\". %2 Add it again?").arg(NxPeerText::cellText(name), known);
}

QString NxEdit::madeUnfoundText(const QString& name)
{
    return tr("The server added \"%1\", but this console does not find the record it made, so nothing further was sent.")
        .arg(NxPeerText::cellText(name));
}

QString NxEdit::yesText()
{
    return tr("Yes");
}

QString NxEdit::noText()
{
    return tr("No");
}
