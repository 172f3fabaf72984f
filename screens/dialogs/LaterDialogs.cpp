/*
 * Answers requests for dialogs that have no screen: each one logs the dialog's name and is
 * appended to a single list that lasts for the run.
 */
#include "screens/dialogs/LaterDialogs.h"

#include "game/ports/Port.h"

#include <utility>

namespace LaterDialogs {

namespace {
void Ask(const char* dialog, std::string detail = {}) {
    ports::LogMissingOnce(dialog);
    Requests().push_back({dialog, std::move(detail)});
}
} // namespace

std::vector<Request>& Requests() {
    static std::vector<Request> requests;
    return requests;
}

void RedeemCodeDialog() { Ask("RedeemCodeDialog"); }
void QRCodeDialog(const std::string&) { Ask("QRCodeDialog"); }

} // namespace LaterDialogs
