#pragma once

// Makes the zone, room and tag windows available to the main window by class name.
void RegisterZoneWindows();
