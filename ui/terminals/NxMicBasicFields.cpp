#include "ui/terminals/NxMicBasicFields.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxMic.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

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
