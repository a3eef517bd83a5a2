#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <utility>
#include <vector>

namespace platform::testing {

// Records every dialog and answers from a queue of prepared answers; with none queued it
// presses the first button. Installs itself for its lifetime.
class FakeDialogs final : public DialogService {
public:
    FakeDialogs() { SetDialogService(this); }
    ~FakeDialogs() override { SetDialogService(nullptr); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    DialogAnswer Run(const DialogRequest& request) override;

    // The answer to the next dialog: the button with this command (or the window closed,
    // for the request's close command) and the state of its check box.
    void AnswerNext(int command, bool checked = false) { itsAnswers.push_back({command, checked}); }
    std::vector<DialogRequest> shown;

    // Forms: each is recorded and answered from its own queue; with none queued the
    // default button is pressed on the fields as they stand.
    FormAnswer RunForm(const FormRequest& request) override;
    void AnswerNextForm(FormAnswer answer) { itsFormAnswers.push_back(std::move(answer)); }
    std::vector<FormRequest> forms;

private:
    std::deque<DialogAnswer> itsAnswers;
    std::deque<FormAnswer> itsFormAnswers;
};

} // namespace platform::testing
