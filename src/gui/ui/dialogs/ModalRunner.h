#pragma once
// Every modal dialog of the start-up runs through here, so tests can answer it instead of
// a person: a responder gets the dialog, may fill it, and accepts or rejects it.
#include <functional>

class QDialog;

using ModalResponder = std::function<int(QDialog& dialog)>;

// Installs a responder (empty: dialogs run for the user again); returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
int RunModal(QDialog& dialog);
