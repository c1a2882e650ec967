#pragma once
// The application's side of the main window's services.
class CFrameServices;

// The one instance, installed by the application object.
CFrameServices* AppFrameServices();
