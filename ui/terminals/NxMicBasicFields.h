#pragma once

#include "ui/base/NxRecordEdit.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

class NxDeletedWatch;
class NxMic;
class NxMicKindCache;
class QLineEdit;
class QSlider;
class QSpinBox;

// The name and the four volume rows (capture, talk, ring, broadcast) that the call- and
// LED-microphone dialogs share: each slider and its spin box follow each other, and the values
// come from and go back to the record.
class NxMicBasicFields
{
    Q_DECLARE_TR_FUNCTIONS(NxMicBasicFields)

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

    // States the name and the four volumes on a microphone's edit, with their labels in a
    // question; the server microphone adds its push-to-talk mode (pttField).
    static void fields(NxRecordEdit<NxMic>& edit);
    static void pttField(NxRecordEdit<NxMic>& edit);
    // The broadcast volume alone (the LED microphone page's volume bar).
    static void volumeField(NxRecordEdit<NxMic>& edit);
    // The LED microphone's display: colour, move mode, switch time and text.
    static void ledFields(NxRecordEdit<NxMic>& edit);

    // The edit of a call or LED microphone's settings from its page: the server's record from
    // the kind's cache (its notices keep it current), `send` the request, `refusedText` its
    // refusal; after a send whose wait ran out the page's list is read again. `send` fills
    // `*cseq` with the request's CSeq, for an edit that follows the late answers.
    static std::unique_ptr<NxRecordEdit<NxMic>> kindEdit(NxMicKindCache& cache, const NxMic& base,
                                                         NxDeletedWatch* watch,
                                                         std::function<int(const NxMic& sent, int* cseq)> send,
                                                         const QString& refusedText);

private:
    QLineEdit* name;
    QSlider* sliders[VolumeCount];
    QSpinBox* spins[VolumeCount];
};
