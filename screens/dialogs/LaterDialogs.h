// The dialogs whose screens are not in the game yet. Each is the one place its screen opens from;
// until the screen exists it logs once that it is missing and shows the player nothing.
#pragma once

#include <string>
#include <vector>

namespace LaterDialogs {

void RedeemCodeDialog();
// The link as a QR code.
void QRCodeDialog(const std::string& url);

// What was asked for in this run, in order: the dialog's name and what it was asked to show as text.
struct Request {
    std::string dialog;
    std::string detail;
    // "<dialog>" or "<dialog> <detail>".
    std::string Line() const { return detail.empty() ? dialog : dialog + " " + detail; }
};
std::vector<Request>& Requests();

} // namespace LaterDialogs
