/*
 * Logs each request before answering it, then hands out prepared answers oldest first, with plain
 * dialogs and forms served from separate queues.
 */
#include "platform/testing/FakeDialogs.h"

namespace platform::testing {

DialogAnswer FakeDialogs::Run(const DialogRequest& request) {
    shown.push_back(request);
    if (!itsAnswers.empty()) {
        DialogAnswer answer = itsAnswers.front();
        itsAnswers.pop_front();
        return answer;
    }
    DialogAnswer answer;
    // A request without buttons has nothing to press, so it is answered with its close command.
    answer.command = request.buttons.empty() ? request.closeCommand : request.buttons[0].command;
    return answer;
}

FormAnswer FakeDialogs::RunForm(const FormRequest& request) {
    forms.push_back(request);
    if (itsFormAnswers.empty())
        return FormAsItStands(request, request.defaultCommand);
    FormAnswer answer = std::move(itsFormAnswers.front());
    itsFormAnswers.pop_front();
    return answer;
}

} // namespace platform::testing
