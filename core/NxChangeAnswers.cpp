#include "core/NxChangeAnswers.h"

NxChangeAnswers *NxChangeAnswers::instance()
{
    // Created on first use by any thread and kept until the process ends; its signals cross to
    // the GUI thread queued.
    static NxChangeAnswers *const answers = new NxChangeAnswers;
    return answers;
}
