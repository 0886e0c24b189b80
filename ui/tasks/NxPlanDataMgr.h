#pragma once

#include <QCoreApplication>
#include <QString>

class OVPTask;

// Texts of plan-task records, translated in this class's context.
class NxPlanDataMgr
{
    Q_DECLARE_TR_FUNCTIONS(NxPlanDataMgr)
public:
    // What the task plays: "Tts" when it has a text to speak, else "Captrue" for the capture
    // source type (2), else "Media File".
    static QString sourceKindText(const OVPTask& task);
};
