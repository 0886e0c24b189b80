/*
 * Two timers move one slider and decide when its value goes out. press() starts the repeat timer,
 * whose ticks step the slider; release() replaces it with the settle timer, whose first expiry
 * applies the value. An id of -1 means that timer is not running.
 */
#include "ui/base/NxVolumeControl.h"

#include <QEvent>
#include <QSlider>
#include <QTimerEvent>

NxVolumeControl::NxVolumeControl(QSlider* slider, Apply apply, QObject* parent)
    : QObject(parent)
    , m_slider(slider)
    , m_apply(std::move(apply))
{
    m_slider->setMaximum(100);
    m_slider->setValue(StartValue);
    // The slider is not connected yet, so its start value is recorded by hand.
    m_remembered = StartValue;
    connect(m_slider, &QSlider::valueChanged, this, &NxVolumeControl::sliderChanged);
    m_slider->installEventFilter(this);
}

NxVolumeControl::~NxVolumeControl() = default;

void NxVolumeControl::press(int step)
{
    stopSettle();
    m_step = step < 0 ? -1 : 1;
    m_skipFirstTick = true;
    stopRepeat();
    m_repeatTimer = startTimer(RepeatMs);
}

void NxVolumeControl::release()
{
    stopRepeat();
    m_slider->setValue(m_slider->value() + m_step);
    stopSettle();
    m_settleTimer = startTimer(SettleMs);
}

bool NxVolumeControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider && event->type() == QEvent::MouseButtonRelease && m_apply)
        m_apply(m_remembered);
    return QObject::eventFilter(watched, event);
}

void NxVolumeControl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_settleTimer) {
        doChangeVol();
        return;
    }
    if (event->timerId() != m_repeatTimer)
        return;
    // Held for 250 ms, a button gets ticks at 100 and 200: the first is skipped, the second steps,
    // and release() adds one, two steps in all.
    if (m_skipFirstTick) {
        m_skipFirstTick = false;
        return;
    }
    m_slider->setValue(m_slider->value() + m_step);
}

void NxVolumeControl::stopRepeat()
{
    if (m_repeatTimer != -1)
        killTimer(m_repeatTimer);
    m_repeatTimer = -1;
}

void NxVolumeControl::stopSettle()
{
    if (m_settleTimer != -1)
        killTimer(m_settleTimer);
    m_settleTimer = -1;
}

void NxVolumeControl::doChangeVol()
{
    stopRepeat();
    stopSettle();
    if (m_apply)
        m_apply(m_slider->value());
}
