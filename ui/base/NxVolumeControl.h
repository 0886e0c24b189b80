#pragma once

#include <QObject>

#include <functional>

class QSlider;
class QTimerEvent;

// The volume bar of the play-terminal and LED-microphone pages: a slider between a minus and a
// plus button. The slider only moves while the operator works it; the volume is applied (the
// page's apply function, with the value) at two moments only, so holding a button never sends
// one request per step:
// - a mouse release on the slider applies the value the slider last reported;
// - 500 ms after a button's release the slider's value is applied, unless a button is pressed
//   again before that (which cancels it).
// A button press steps the slider once per 100 ms tick from the second tick on; the release adds
// one more step, so a short click moves it by exactly one. The page's button slots call press()
// and release(); the control filters the slider's mouse releases and runs both timers itself.
class NxVolumeControl : public QObject
{
    Q_OBJECT
public:
    using Apply = std::function<void(int volume)>;

    enum { RepeatMs = 100, SettleMs = 500, StartValue = 75 };

    // Puts the slider at 0..100 and StartValue, remembers its changes and filters its releases.
    NxVolumeControl(QSlider* slider, Apply apply, QObject* parent = nullptr);
    ~NxVolumeControl() override;

    // A volume button went down: cancels a pending apply and starts stepping by step (+1 or -1).
    void press(int step);
    // A volume button came up: stops stepping, adds one step and applies after SettleMs.
    void release();
    // The slider's valueChanged.
    void sliderChanged(int volume) { m_remembered = volume; }
    int rememberedValue() const { return m_remembered; }
    // True between a release and its apply.
    bool settling() const { return m_settleTimer != -1; }
    bool repeating() const { return m_repeatTimer != -1; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void stopRepeat();
    void stopSettle();
    // Both timers stopped, then the slider's value applied.
    void doChangeVol();

    QSlider* m_slider;
    Apply m_apply;
    int m_repeatTimer = -1;
    int m_settleTimer = -1;
    int m_step = 1;
    bool m_skipFirstTick = false;
    int m_remembered = StartValue;
};
