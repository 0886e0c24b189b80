/*
 * Shows short notices stacked upwards from the lower right of a parent widget. MsgTipsGroup
 * creates a fixed set of MsgTips, one per slot; a caller takes one with freeTips() or finds it
 * again by key, fills it and calls showTips(). When its timer runs out or hideTips() is called,
 * the notice emits updateMsgTipsGroup, and the group moves the remaining ones down to close the
 * gap.
 */
#include "ui/base/MsgTips.h"

#include "ui/base/NxPeerText.h"

#include <QDialog>
#include <QLabel>
#include <QTimerEvent>

namespace {
const char* const newBoxStyle =
    "background-color: #f0f9eb; border: 1px solid #3b4b54; border-radius: 6px;";
const char* const state1BoxStyle =
    "background-color: #f0f9eb; border: 1px solid #3b4b54; border-radius: 10px;";
const char* const state2BoxStyle =
    "background-color: #fdf6ec; border: 1px solid #3b4b54; border-radius: 10px;";
// The box styles have no selector, so they reach the label inside as well; the 0px border keeps
// the frame off it.
const char* const labelStyle =
    "color: #000000; font-size: 14px; border: 0px; margin-top: 10px; margin-left: 10px;";
}

MsgTips::MsgTips(QWidget* parent, const QRect& rect)
    : tipBox(new QDialog(parent))
    , label(new QLabel(tipBox))
{
    // No window type among the flags, so the box lies inside the parent as a child widget.
    tipBox->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    tipBox->setWindowOpacity(1.0);
    tipBox->setGeometry(rect);
    tipBox->setStyleSheet(QString::fromLatin1(newBoxStyle));
    label->setStyleSheet(QString::fromLatin1(labelStyle));
    label->setMinimumSize(rect.width() - 20, rect.height() - 20);
    tipBox->hide();
}

MsgTips::~MsgTips()
{
    stopTimer();
    // The parent may have deleted the box first; tipBox is then null and this does nothing. The
    // label is a child of the box, so a test of tipBox covers both.
    delete tipBox.data();
}

void MsgTips::stopTimer()
{
    if (timerId != 0) {
        killTimer(timerId);
        timerId = 0;
    }
}

// A negative time shows the notice without a timer, until hideTips() is called; zero or more is
// kept in timeout for updateText() to reuse.
void MsgTips::showTips(int ms)
{
    stopTimer();
    if (!tipBox)
        return;
    tipBox->show();
    tipBox->raise();
    shown = 1;
    if (ms >= 0) {
        timeout = ms;
        timerId = startTimer(ms);
    }
}

void MsgTips::hideTips()
{
    stopTimer();
    if (tipBox)
        tipBox->hide();
    // Cleared before the signal below, because the group's slot sorts by isShown() and must see
    // this notice as free.
    shown = 0;
    tipKey.clear();
    setState(1);
    emit updateMsgTipsGroup();
}

void MsgTips::timerEvent(QTimerEvent*)
{
    hideTips();
}

void MsgTips::setKey(const QString& key)
{
    tipKey = key;
}

void MsgTips::setText(const QString& text)
{
    if (!tipBox)
        return;
    // Notices show file names from the server: literally, and no more than a box can hold.
    NxPeerText::setPlain(label, NxPeerText::noticeText(text));
}

QString MsgTips::text() const
{
    if (!tipBox)
        return QString();
    return label->text();
}

void MsgTips::setState(int state)
{
    if (!tipBox)
        return;
    if (state == 1)
        tipBox->setStyleSheet(QString::fromLatin1(state1BoxStyle));
    else if (state == 2)
        tipBox->setStyleSheet(QString::fromLatin1(state2BoxStyle));
    else
        return;
    label->setStyleSheet(QString::fromLatin1(labelStyle));
}

void MsgTips::updateText(const QString& text)
{
    // New text restarts the full time: shown for 3000 ms and updated after 2000, the notice hides
    // at 5000. One without a timer stays without.
    if (timerId != 0) {
        killTimer(timerId);
        timerId = startTimer(timeout);
    }
    setText(text);
}

void MsgTips::setGeometry(const QRect& rect)
{
    if (tipBox)
        tipBox->setGeometry(rect);
}

MsgTipsGroup::MsgTipsGroup(QWidget* parent, int width, int height, int rightMargin, int topMargin,
                           int bottomMargin)
{
    const int w = parent->width(), h = parent->height();
    // Each slot takes the height plus a gap of 5, and a part slot is dropped: with h 600, both
    // margins 50 and height 95, 500 / 100 gives 5 slots, the lowest at y 455, the next at 355. A
    // parent too low for one slot gets none, and freeTips() then returns null.
    const int count = (h - topMargin - bottomMargin) / (height + 5);
    for (int i = 0; i < count; ++i) {
        const QRect rect(w - rightMargin - width, h - bottomMargin - height - i * (height + 5), width, height);
        slotRects.append(rect);
        auto* tip = new MsgTips(parent, rect);
        connect(tip, &MsgTips::updateMsgTipsGroup, this, &MsgTipsGroup::slot_updateMsgTipsGroup);
        tips.append(tip);
    }
}

MsgTipsGroup::~MsgTipsGroup()
{
    qDeleteAll(tips);
}

MsgTips* MsgTipsGroup::freeTips() const
{
    for (MsgTips* tip : tips)
        if (tip->isShown() == 0)
            return tip;
    return nullptr;
}

MsgTips* MsgTipsGroup::findTips(const QString& key) const
{
    for (MsgTips* tip : tips)
        if (tip->key() == key)
            return tip;
    return nullptr;
}

void MsgTipsGroup::slot_updateMsgTipsGroup()
{
    // Stable bubble sort: shown notices before free ones, each group in its old order.
    const int count = tips.size();
    // With shown flags 1, 0, 1 the third notice moves to the second slot and the free one to the
    // last.
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count - j - 1; ++i)
            if (tips[i]->isShown() < tips[i + 1]->isShown())
                std::swap(tips[i], tips[i + 1]);
    for (int j = 0; j < count; ++j)
        tips[j]->setGeometry(slotRects[j]);
}
