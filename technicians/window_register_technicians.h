#pragma once

// Makes the technician register windows available to the main window and the goods window.
void RegisterTechnicianWindows();
