#pragma once

class NxMic;
class QLineEdit;
class QSlider;
class QSpinBox;

// The name and the four volume rows (capture, talk, ring, broadcast) that the call- and
// LED-microphone dialogs share: each slider and its spin box follow each other, and the values
// come from and go back to the record.
class NxMicBasicFields
{
public:
    enum { Capture, Talk, Ring, Broadcast, VolumeCount };

    NxMicBasicFields(QLineEdit* name, QSlider* const (&sliders)[VolumeCount],
                     QSpinBox* const (&spins)[VolumeCount]);

    // Keeps every slider and its spin box equal, both ways.
    void connectPairs();
    void show(const NxMic& mic);
    bool nameEmpty() const;
    // The name (local 8-bit) and the spin-box values.
    void save(NxMic& mic) const;

private:
    QLineEdit* name;
    QSlider* sliders[VolumeCount];
    QSpinBox* spins[VolumeCount];
};
