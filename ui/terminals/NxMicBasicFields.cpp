/*
 * Carries a microphone's name and four volumes between its record and the form's widgets, and
 * states record fields to an NxRecordEdit. Each volume has a slider and a spin box that follow
 * each other once connectPairs has run; show fills both, while save reads the spin boxes. kindEdit
 * builds an edit bound to a cache and a send function, and the field methods add to an edit what
 * it should cover.
 */
#include "ui/terminals/NxMicBasicFields.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxMic.h"
#include "model/devices/NxMicKindCache.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

// Both lists have to follow the order of the volume constants, as show fills by position and save
// reads by constant. Taking the arrays by reference makes a list of another length fail to
// compile.
NxMicBasicFields::NxMicBasicFields(QLineEdit* name, QSlider* const (&sliderList)[VolumeCount],
                                   QSpinBox* const (&spinList)[VolumeCount])
    : name(name)
{
    for (int i = 0; i < VolumeCount; ++i) {
        sliders[i] = sliderList[i];
        spins[i] = spinList[i];
    }
}

void NxMicBasicFields::connectPairs()
{
    for (int i = 0; i < VolumeCount; ++i) {
        // The two connections do not loop, since setValue signals only a real change: a slider
        // moved to 30 sets the spin box to 30, whose signal finds the slider already there.
        QObject::connect(sliders[i], &QSlider::valueChanged, spins[i], &QSpinBox::setValue);
        QObject::connect(spins[i], QOverload<int>::of(&QSpinBox::valueChanged), sliders[i],
                         &QSlider::setValue);
    }
}

void NxMicBasicFields::show(const NxMic& mic)
{
    name->setText(localToQString(mic.name.c_str()));
    const int values[VolumeCount] = {mic.capVol, mic.callVol, mic.bellVol, mic.broVol};
    for (int i = 0; i < VolumeCount; ++i) {
        // Qt clamps a value outside the spin box's range, and save then writes the clamped value.
        spins[i]->setValue(values[i]);
        sliders[i]->setValue(values[i]);
    }
}

bool NxMicBasicFields::nameEmpty() const
{
    return name->text().isEmpty();
}

void NxMicBasicFields::save(NxMic& mic) const
{
    mic.name = name->text().toLocal8Bit().toStdString();
    mic.capVol = spins[Capture]->value();
    mic.callVol = spins[Talk]->value();
    mic.bellVol = spins[Ring]->value();
    mic.broVol = spins[Broadcast]->value();
}

namespace {
QString nameText(const std::string& name)
{
    return localToQString(name.c_str());
}
} // namespace

void NxMicBasicFields::fields(NxRecordEdit<NxMic>& edit)
{
    // The cast fixes the pointer's class as NxMic; for a member inherited from a base, the plain
    // expression would have the base's type.
    edit.field(tr("Name"), static_cast<std::string NxMic::*>(&NxMic::name), nameText);
    edit.field(tr("Capture volume"), &NxMic::capVol);
    edit.field(tr("Talk volume"), &NxMic::callVol);
    edit.field(tr("Ring volume"), &NxMic::bellVol);
    volumeField(edit);
}

// Can be used alone for an edit of just this volume, so it sets the name function itself; fields
// gets it through this call.
void NxMicBasicFields::volumeField(NxRecordEdit<NxMic>& edit)
{
    edit.field(tr("Broadcast volume"), &NxMic::broVol);
    edit.setName([](const NxMic& mic) { return nameText(mic.name); });
}

void NxMicBasicFields::pttField(NxRecordEdit<NxMic>& edit)
{
    edit.field(tr("Push-to-talk mode"), &NxMic::pttMode);
}

void NxMicBasicFields::ledFields(NxRecordEdit<NxMic>& edit)
{
    edit.field(tr("LED colour"), &NxMic::ledColor);
    edit.field(tr("LED move mode"), &NxMic::switchMode);
    edit.field(tr("LED switch time"), &NxMic::displayTime);
    // The text is held in local 8-bit like the name, so the same conversion displays it.
    edit.field(tr("LED text"), &NxMic::ledTxt, nameText);
    edit.setName([](const NxMic& mic) { return nameText(mic.name); });
}

// States no fields, so the caller adds them to the returned edit, which it owns. The cache is
// captured by reference and has to outlive the edit.
std::unique_ptr<NxRecordEdit<NxMic>> NxMicBasicFields::kindEdit(NxMicKindCache& cache, const NxMic& base,
                                                                NxDeletedWatch* watch,
                                                                std::function<int(const NxMic& sent, int* cseq)> send,
                                                                const QString& refusedText)
{
    auto edit = std::make_unique<NxRecordEdit<NxMic>>(base);
    // The id is copied, so the lookup does not depend on the base record after this call returns.
    edit->setCurrentHeld([&cache, id = base.terminalId](NxMic& out) { return cache.getRecord(id, out); });
    edit->setSend([send = std::move(send)](NxMic& sent, int* cseq) { return send(sent, cseq); });
    edit->setRefusedText(refusedText);
    edit->setReread([&cache] { cache.requestList(); });
    edit->setWatch(watch);
    return edit;
}
