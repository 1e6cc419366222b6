#pragma once

// Makes the time-charge scheme, package and payment type windows available by class name.
void RegisterSchemeWindows();
