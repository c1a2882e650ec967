#pragma once
// The window behind ShowMessageBox: a standard message box with the button texts of the
// user-interface language. Installed by main() before the start-up.
void InstallMessageBoxWindow();
