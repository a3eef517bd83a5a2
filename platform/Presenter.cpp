/*
 * Holds one unowned pointer to the presenter in use, with no locking.
 */
#include "platform/Presenter.h"

namespace platform {
namespace {
Presenter* s_presenter = nullptr;
}

Presenter* ThePresenter() {
    return s_presenter;
}

void SetPresenter(Presenter* presenter) {
    s_presenter = presenter;
}

} // namespace platform
